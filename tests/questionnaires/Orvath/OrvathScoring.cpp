/*
 * Turns the answers to the 200 items into raw scores, norm grades and levels for six scales, and
 * into the contents of a result row. One table holds the keys, norms and phrases of the scales;
 * the key table used for scoring is derived from it. Answers pass through CalcOrvathScales to raw
 * scores, then through CalcScaleLevels to grades and levels. Scales are numbered from 1 in
 * function arguments but from 0 in the arrays, while levels count from 0.
 */
#include "OrvathScoring.h"

#include <algorithm>
#include <vector>

#include "framework/core/ScaleKeys.h"

namespace orvath {

namespace {

// One scale's complete definition. The order of the definitions is the scale number, which also
// fixes the position in the raw scores and in the stored words, so reordering them would change
// the meaning of saved rows.
struct ScaleDef {
    const char* abbr;
    const char* name;
    // Item numbers, counted from 1, that score a point for "yes"; keyedNo holds those that score
    // for "no". An item belongs in one list of one scale only, since the count of answered items
    // relies on it.
    std::vector<int> keyedYes;
    std::vector<int> keyedNo;
    // Grades of raw scores 0..29, men then women.
    std::array<std::array<quint8, 30>, 2> grades;
    // Indexed by level, from the lowest to the highest.
    std::array<const char*, kLevelCount> phrases;
};

const std::vector<ScaleDef>& scaleDefs() {
    static const std::vector<ScaleDef> defs = {
        {"Сем",
         "Семья",
         {8,  12, 22,  26,  31,  37,  46,  49,  52,  57,  63,  67,  72,  80,  87, 90,
          93, 96, 103, 110, 111, 121, 127, 138, 139, 146, 150, 156, 163, 168, 173},
         {182, 184, 188, 194},
         {{{1, 2, 2, 3, 3, 3, 4, 4, 4,  5,  5,  5,  6,  6,  6,
            7, 7, 7, 8, 8, 9, 9, 9, 10, 10, 10, 10, 10, 10, 10},
           {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5,  5,  5,  6,
            6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 10}}},
         {"Благоприятные семейные отношения", "Удолетворительные семейные отношения",
          "Неблагоприятные семейные отношения"}},
        {"Здо",
         "Здоровье",
         {2,   7,   14,  18,  30,  33,  38,  40,  45,  50,  58,  65,  70,  73,  79,  83,  97, 102,
          105, 115, 122, 129, 132, 142, 148, 155, 161, 162, 166, 171, 179, 181, 186, 191, 199},
         {},
         {{{1, 2, 2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,
            9, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
           {1, 1, 1, 2, 2, 3,  3,  4,  4,  5,  5,  6,  6,  7,  7,
            8, 8, 9, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}}},
         // The first letter is a Latin C, as stored.
         {"Cо здоровьем все в порядке", "Если и есть проблемы со здоровьем, то они не очевидны",
          "Серьезные проблемы со здоровьем"}},
        {"Суб",
         "Субмиссивность",
         {17,  27,  32,  54,  56,  59,  75,  82,  95,  108, 128,
          137, 141, 151, 158, 165, 170, 177, 187, 198, 200},
         {6, 11, 21, 24, 39, 47, 66, 88, 101, 119, 133, 144, 149, 174},
         {{{1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4, 4,  5,  5,  6,
            6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 10},
           {1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5,
            6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 9, 9, 9, 10}}},
         {"Полная уверенность в себе и своих силах", "Уверенность в себе и своих силах",
          "Зависимость и пассивность в контактах"}},
        {"Эмо",
         "Эмоциональность",
         {1,   5,   13,  28,  41,  53,  60,  64,  71,  74,  78,  81,  86,  89,  94,  100, 104, 109,
          114, 118, 120, 126, 131, 134, 143, 152, 157, 164, 169, 172, 176, 178, 180, 193, 196},
         {},
         {{{1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4, 4,  5,  5,  6,
            6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 10},
           {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5,  5,
            5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10}}},
         {"Эмоциональная стабильность", "Иногда подводят нервы",
          "Чрезвычайная эмоциональная нестабильность"}},
        {"Вра",
         "Враждебность",
         {4,   15,  20,  25,  34,  36,  42,  51,  61,  68,  84,  91,  98, 106,
          112, 117, 124, 125, 135, 140, 147, 167, 175, 189, 190, 192, 197},
         {10, 76, 159},
         {{{1, 1, 1, 2, 2, 3, 3, 3,  4,  4,  5,  5,  6,  6,  6,
            7, 7, 8, 8, 8, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10},
           {1, 1, 2, 2, 2, 3, 3, 4,  4,  4,  5,  5,  6,  6,  7,
            7, 7, 8, 8, 9, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10}}},
         {"Приветливость и понимание окружающих", "Возможны враждебность и критичность к другим",
          "Враждебность и критичность к окруждающим"}},
        {"Муж",
         "Мужественность",
         {19, 69, 145, 160},
         {3,  9,  16,  23,  29,  35,  43,  44,  48,  55,  62,  77,  85,
          92, 99, 107, 113, 116, 123, 130, 136, 153, 154, 183, 185, 195},
         {{{1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3,  3,
            4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 10, 10},
           {1, 1, 1, 2,  2,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,
            8, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}}},
         {"Предпочтение женских интересов и обязанностей", "Нет ярко выраженных склонностей",
          "Ярко выраженное мужское начало"}},
    };
    return defs;
}

// Takes scales 1 to 6; at() throws std::out_of_range for any other number, 0 included.
const ScaleDef& def(int scale) { return scaleDefs().at(scale - 1); }

}  // namespace

Answers blankAnswers() {
    Answers a;
    a.fill(kNoAnswer);
    return a;
}

int countAnswered(const Answers& answers) {
    return int(std::count_if(answers.begin(), answers.end(), isAnswered));
}

// Built from the two item lists on first use and then shared. Rows have a fixed number of slots,
// and a slot with item 0 is unused, so loops over a row must skip it.
const std::array<ScaleKey, kScaleCount>& ScaleKeyTable() {
    static const auto table = UnitC0mm0n::KeyTableOf<KeySlot, kScaleSlots, kScaleCount>(
        scaleDefs(), &ScaleDef::keyedYes, &ScaleDef::keyedNo);
    return table;
}

// Key 0 scores for "yes" and key 1 for "no". Any other answer value scores nothing under either
// key.
int KeyPoint(int key, quint8 answer) {
    if (answer == kYes) return key == 0 ? 1 : 0;
    if (answer == kNo) return key == 1 ? 1 : 0;
    return 0;
}

// Adds the better of the two answers for each used slot. Scale 1 has 31 items keyed "yes" and 4
// keyed "no", so its maximum is 35.
int ScaleMax(int scale) {
    int max = 0;
    for (const KeySlot& slot : ScaleKeyTable()[scale - 1])
        if (slot.item != 0) max += std::max(KeyPoint(slot.key, kYes), KeyPoint(slot.key, kNo));
    return max;
}

QString scaleAbbr(int scale) { return QString::fromUtf8(def(scale).abbr); }
QString scaleName(int scale) { return QString::fromUtf8(def(scale).name); }

OrvathScores CalcOrvathScales(const Answers& answers) {
    OrvathScores s;
    const auto& keys = ScaleKeyTable();
    for (int i = 0; i < kScaleCount; ++i) {
        for (const KeySlot& slot : keys[i]) {
            if (slot.item == 0) continue;
            // Items count from 1, answers from 0. The check for item 0 above must come first, or
            // this index would be -1.
            const quint8 a = answers[slot.item - 1];
            // Unanswered items are left out of the answered count too, which lets callers tell a
            // raw score of 0 from a scale nobody answered.
            if (!isAnswered(a)) continue;
            s.raw[i] += KeyPoint(slot.key, a);
            ++s.answered[i];
        }
    }
    // Every item is keyed on exactly one scale.
    for (int n : s.answered) s.answeredCount += n;
    return s;
}

// Looks the raw score up in the norms for the sex: code 1 takes the women's row, any other code
// the men's. Raw 12 on scale 1 gives grade 6 for men and 5 for women.
int NormGrade(int sexCode, int scale, int raw) {
    const auto& grades = def(scale).grades[sexCode == 1 ? 1 : 0];
    // The norms end at raw 29 while a scale can reach 35, so higher scores get the top grade.
    if (raw >= int(grades.size())) return 10;
    return grades[std::max(raw, 0)];
}

// Counts the thresholds the grade exceeds: 3 gives level 0, 4 and 7 give 1, 8 gives 2. Grades stop
// at 10, so 100 is never passed and the result stays a valid index into the three-entry level
// arrays.
int gradeLevel(int grade) {
    int level = 0;
    for (int threshold : {3, 7, 100})
        if (grade > threshold) ++level;
    return level;
}

// The names end in a space, so text can be appended directly. The level must be 0 to 2, as it is
// not checked.
QString levelName(int level) {
    static const char* const names[kLevelCount] = {"Низкий ", "Средний ", "Высокий "};
    return QString::fromUtf8(names[level]);
}

// These are column names of the scale text table, not display text; ReadScaleTexts reads the
// column returned here.
QString levelTextField(int level) {
    static const char* const fields[kLevelCount] = {"small", "middle", "big"};
    return QString::fromLatin1(fields[level]);
}

QString ScalePhrase(int scale, int level) { return QString::fromUtf8(def(scale).phrases[level]); }

// Works from raw scores alone: a scale without answers has raw 0 and so gets grade 1 and level 0.
// Callers that must tell the difference have to look at the answered counts.
ScaleLevels CalcScaleLevels(const OrvathScores& scores, int sexCode) {
    ScaleLevels l;
    for (int i = 0; i < kScaleCount; ++i) {
        l.grade[i] = NormGrade(sexCode, i + 1, scores.raw[i]);
        l.level[i] = gradeLevel(l.grade[i]);
    }
    return l;
}

namespace {

// A single coder serves encoding, decoding and the row shape, so the stored form and its
// description cannot drift apart.
const quest::PairCodedResp<kItemCount>& resp() {
    static const quest::PairCodedResp<kItemCount> r(kNoTest, {4, 68});
    return r;
}

}  // namespace

QByteArray EncodeResp(const Answers& answers) { return resp().encode(answers); }
QByteArray blankResp() { return rowShape().blankResp; }
Answers DecodeResp(const QByteArray& r, bool* olderForm) { return resp().decode(r, olderForm); }
const quest::PairCoding& respCoding() { return resp().coding(); }
const quest::RowShape& rowShape() { return resp().shape(); }

quest::ScalesWords scalesWords(const OrvathScores& scores) {
    // Scale s goes into word s. Word 0 and the words after the sixth scale stay zero.
    quest::ScalesWords w{};
    for (int i = 0; i < kScaleCount; ++i) w[i + 1] = qint16(scores.raw[i]);
    return w;
}

// The encoded answers, the answered count and the scale words all come from the same answers, so
// the fields of a saved row agree with each other.
quest::RowContent rowContent(const Answers& answers) {
    const OrvathScores s = CalcOrvathScales(answers);
    return {EncodeResp(answers), s.answeredCount, scalesWords(s)};
}

}  // namespace orvath
