/*
 * Keeps the scale keys of both sub-tests, turns 76 answer codes into raw scores, indices and
 * levels, and packs the outcome for a stored row. The item lists in scaleDefs are merged once into
 * fixed-size slot arrays, which ScaleKeyTable hands to the scoring loop. CalcRawScores walks those
 * slots, CalcIndices adds up its output, and the level functions compare an index with bounds
 * multiplied by the number of results. The only shared state is in function-local statics, built
 * on first use and constant afterwards.
 */
#include "WexlinScoring.h"

#include <algorithm>
#include <vector>

namespace wexlin {

namespace {

struct ScaleDef {
    const char* abbr;
    const char* name;
    // Item numbers are 1-based here and in KeySlot; CalcRawScores subtracts one when it indexes
    // the answers.
    std::vector<int> keyedYes;
    std::vector<int> keyedNo;
};

const std::array<std::array<ScaleDef, kScaleCount>, kSubTests>& scaleDefs() {
    static const std::array<std::array<ScaleDef, kScaleCount>, kSubTests> defs = {{
        {{
            {"ФА", "Физическая агрессия", {1, 25, 33, 48, 55, 62, 68}, {9, 17, 41}},
            {"КА", "Косвенная агрессия", {2, 18, 34, 42, 56, 63}, {10, 26, 49}},
            {"СкР", "Склонность к раздражению", {3, 19, 27, 43, 50, 57, 64, 72}, {11, 35, 69}},
            {"Нег", "Негативизм", {4, 12, 20, 23}, {36}},
            {"Оби", "Обида", {5, 13, 21, 29, 37, 51, 58}, {44}},
            {"Пз", "Подозрительность", {6, 14, 22, 30, 38, 45, 52, 59}, {65, 70}},
            {"ВА", "Вербальная агрессия", {7, 15, 28, 31, 46, 53, 60, 71, 73}, {39, 66, 74, 75}},
            {"ЧВ", "Чувство вины", {8, 16, 24, 32, 40, 47, 54, 61, 67}, {}},
        }},
        {{
            {"ОТ",
             "Общая тревожность",
             {2, 4, 7, 12, 16, 21, 23, 26, 28, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58},
             {}},
            {"ПСС", "Переживание соц. стресса", {5, 10, 15, 33, 42}, {20, 24, 30, 36, 39, 44}},
            {"ФДУ", "Фрустрация дост. успеха", {1, 3, 6, 17, 19, 29, 32}, {11, 25, 35, 38, 41, 43}},
            {"ССВ", "Страх самовыражения", {27, 31, 34, 37, 40, 45}, {}},
            {"СПЗ", "Страх проверки знаний", {2, 7, 12, 16, 21, 26}, {}},
            {"СНО", "Страх не отвечать ожиданиям", {3, 8, 13, 17}, {22}},
            {"НСС", "Низкая сопр. стрессу", {9, 18, 23, 28, 34}, {}},
            // The first letter is a Latin C, as the name is stored.
            {"ПСУ", "Cтрахи перед учителем", {2, 6, 32, 47}, {11, 35, 41, 44}},
        }},
    }};
    return defs;
}

// Precondition: sub is 0..1 and scale 1..8, as neither index is clamped here, unlike the one in
// subTest.
const ScaleDef& def(int sub, int scale) { return scaleDefs()[size_t(sub)][size_t(scale - 1)]; }

std::array<std::array<ScaleKey, kScaleCount>, kSubTests> buildKeys() {
    std::array<std::array<ScaleKey, kScaleCount>, kSubTests> keys{};
    for (int sub = 0; sub < kSubTests; ++sub)
        for (int s = 1; s <= kScaleCount; ++s) {
            // Ascending item order, the "Нет" items among the "Да" items by number.
            std::vector<KeySlot> used;
            for (int i : def(sub, s).keyedYes) used.push_back({i, 0});
            for (int i : def(sub, s).keyedNo) used.push_back({i, 1});
            std::sort(used.begin(), used.end(),
                      [](const KeySlot& a, const KeySlot& b) { return a.item < b.item; });
            // The copy has no bounds check, so a scale may list at most kKeySlots items. Scale 1
            // of sub-test 1 fills all 22: nine up to item 28 and thirteen from 46 to 58. Shorter
            // lists leave zeroed slots behind them, and item 0 is what readers take as empty.
            std::copy(used.begin(), used.end(), keys[size_t(sub)][size_t(s - 1)].begin());
        }
    return keys;
}

}  // namespace

std::optional<int> SubTestOfTest(int noTest) {
    if (noTest == 19) return 0;
    if (noTest == 20) return 1;
    return std::nullopt;
}

const SubTestDef& subTest(int index) {
    static const std::array<SubTestDef, kSubTests> defs = {{
        {19, QStringLiteral("Опросник Басса-Дарки"), 75, QStringLiteral("BssDrcRslt"), 1,
         QStringLiteral("Басс-Дарки"), QStringLiteral("  Вопросы опросника Басса-Дарки "),
         QStringLiteral("Wexlin/Bass_Darki")},
        {20, QStringLiteral("Тест Филлипса"), 58, QStringLiteral("PhllRslt"), 76,
         QStringLiteral("Филлипс"), QStringLiteral("  Вопросы теста Филлипса "),
         QStringLiteral("Wexlin/Phillips")},
    }};
    return defs[size_t(std::clamp(index, 0, kSubTests - 1))];
}

Answers blankAnswers() {
    Answers a;
    a.fill(kNone);
    return a;
}

const std::array<ScaleKey, kScaleCount>& ScaleKeyTable(int sub) {
    static const auto keys = buildKeys();
    return keys[size_t(std::clamp(sub, 0, kSubTests - 1))];
}

int KeyPoint(int key, quint8 answer) {
    // Without this test kNone would earn a point under key 1, since the comparison below only asks
    // whether the answer is kYes.
    if (!isAnswered(answer)) return 0;
    return (key == 0) == (answer == kYes) ? 1 : 0;
}

std::array<int, kScaleCount + 1> ScaleItemCount(int sub) {
    std::array<int, kScaleCount + 1> n{};
    const auto& keys = ScaleKeyTable(sub);
    for (int s = 1; s <= kScaleCount; ++s) {
        for (const KeySlot& k : keys[size_t(s - 1)])
            if (k.item > 0) ++n[size_t(s)];
        n[0] = std::max(n[0], n[size_t(s)]);
    }
    return n;
}

QString scaleAbbr(int sub, int scale) { return QString::fromUtf8(def(sub, scale).abbr); }
QString scaleName(int sub, int scale) { return QString::fromUtf8(def(sub, scale).name); }

Scores CalcRawScores(int sub, const Answers& answers) {
    Scores s;
    const int items = subTest(sub).itemCount;
    std::array<bool, kSlots> keyed{};
    const auto& keys = ScaleKeyTable(sub);
    for (int k = 0; k < kScaleCount; ++k)
        for (const KeySlot& slot : keys[size_t(k)]) {
            // Empty slots carry item 0, which would index the answers at -1.
            if (slot.item < 1 || slot.item > items) continue;
            const int p = KeyPoint(slot.key, answers[size_t(slot.item - 1)]);
            s.raw[size_t(k)] += p;
            // A flag per item, not a counter, keeps an item of several scales from counting twice.
            // "Да" on item 2 of sub-test 1 adds a point to scales 1, 5 and 8 but sets one flag, so
            // keyedItems grows by 1.
            if (p > 0) keyed[size_t(slot.item - 1)] = true;
        }
    // Stopping at the item count means codes beyond it never reach answered, which therefore
    // cannot exceed what isComplete compares it with.
    for (int i = 0; i < items; ++i) {
        if (isAnswered(answers[size_t(i)])) ++s.answered;
        if (keyed[size_t(i)]) ++s.keyedItems;
    }
    return s;
}

bool isComplete(int sub, int answered) { return answered == subTest(sub).itemCount; }

Indices CalcIndices(int sub, const Scores& s) {
    Indices x;
    if (sub == 0) {
        // raw is 0-based, so raw[6] is scale 7. Scales 4 and 8 enter neither index.
        x.agr = s.raw[0] + s.raw[1] + s.raw[2] + s.raw[6];
        x.host = s.raw[4] + s.raw[5];
    } else {
        x.anx = s.keyedItems;
    }
    return x;
}

// Multiplying the bounds by n avoids dividing the sum: for n = 2 a sum of 33 is below 34 and gives
// 0, while 34 gives 1.
int AgrLevel(int sum, int n) { return sum < 17 * n ? 0 : sum < 26 * n ? 1 : 2; }
int HostLevel(int sum, int n) { return sum < 4 * n ? 0 : sum < 11 * n ? 1 : 2; }

// Upper bounds are inclusive here, unlike in AgrLevel and HostLevel. With 58 items and n = 1, a
// sum of 29 gives 2900 <= 2900 and level 0; 30 gives 3000, which is over 2900 but within 4350, so
// level 1.
int AnxLevel(int sum, int items, int n) {
    const qint64 v = 100 * qint64(sum);
    if (v <= 50 * qint64(items) * n) return 0;
    if (v <= 75 * qint64(items) * n) return 1;
    return 2;
}

qint64 RoundDiv(qint64 num, qint64 den) {
    qint64 q = num / den, r = num % den;
    // Division truncates toward zero, so a negative remainder is moved to the floor form, which
    // lets one rounding test serve both signs. For -5 / 2, q = -2 and r = -1 become -3 and 1; the
    // tie with odd q then rounds up to -2.
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && (q & 1))) ++q;
    return q;
}

int Percent(int score, int items) {
    // No items gives 0 instead of a division by zero. 3 of 8 is 300 / 8 = 37 remainder 4, a tie on
    // an odd quotient, hence 38.
    return items <= 0 ? 0 : int(RoundDiv(100 * qint64(score), items));
}

QString levelWord(int sub, int level) {
    static const char* const words[kSubTests][3] = {{"ниже нормы", "норма", "выше нормы"},
                                                    {"в норме", "повышенная", "высокая"}};
    return QString::fromUtf8(words[std::clamp(sub, 0, 1)][std::clamp(level, 0, 2)]);
}

qint64 levelColor(int sub, int level) {
    // Red is the low byte, so 0x0000FF is red and 0x800000 a dark blue.
    static const qint64 colors[kSubTests][3] = {{0x800000, 0x008000, 0x0000FF},
                                                {0x008000, 0x000080, 0x0000FF}};
    return colors[std::clamp(sub, 0, 1)][std::clamp(level, 0, 2)];
}

namespace {

const quest::PairCodedResp<kSlots>& resp() {
    static const quest::PairCodedResp<kSlots> r(0, {3, 51});
    return r;
}

}  // namespace

const quest::PairCoding& respCoding() { return resp().coding(); }
QByteArray EncodeResp(const Answers& answers) { return resp().encode(answers); }
QByteArray blankResp() { return resp().shape().blankResp; }

Answers DecodeResp(int sub, const QByteArray& r, bool* olderForm) {
    Answers a = resp().decode(r, olderForm);
    // For sub-test 1 this blanks the last 18 of the 76 slots, so stray codes stored there cannot
    // show up as answers.
    std::fill(a.begin() + subTest(sub).itemCount, a.end(), kNone);
    return a;
}

quest::RowShape rowShape(int sub) {
    return {subTest(sub).noTest, subTest(sub).itemCount, blankResp()};
}

quest::ScalesWords scalesWords(const Scores& scores) {
    quest::ScalesWords w{};
    // The narrowing loses nothing, since a raw score is at most the 22 slots of a scale.
    for (int i = 0; i < kScaleCount; ++i) w[size_t(i + 1)] = qint16(scores.raw[size_t(i)]);
    return w;
}

quest::RowContent rowContent(int sub, const Answers& answers) {
    Answers a = answers;
    // Scoring ignores the tail anyway, but encoding takes the whole array, so it is blanked in a
    // copy first and the caller's answers stay as they were.
    std::fill(a.begin() + subTest(sub).itemCount, a.end(), kNone);
    const Scores s = CalcRawScores(sub, a);
    return {EncodeResp(a), s.answered, scalesWords(s)};
}

}  // namespace wexlin
