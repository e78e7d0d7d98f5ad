#include "OrvathScoring.h"

#include <gtest/gtest.h>

using namespace orvath;

namespace {

using Six = std::array<int, kScaleCount>;

Answers every(quint8 code) {
    Answers a;
    a.fill(code);
    return a;
}

}  // namespace

TEST(OrvathKey, EveryItemOnExactlyOneScale) {
    std::array<int, kItemCount + 1> seen{};
    for (const ScaleKey& key : ScaleKeyTable())
        for (const KeySlot& slot : key)
            if (slot.item != 0) ++seen[slot.item];
    for (int n = 1; n <= kItemCount; ++n) EXPECT_EQ(seen[n], 1) << "item " << n;
    const Six max = {35, 35, 35, 35, 30, 30};
    for (int s = 1; s <= kScaleCount; ++s) EXPECT_EQ(ScaleMax(s), max[s - 1]) << s;
}

// The same answer to every statement: raw scores, answered items, and the grades of both sexes,
// which for the all-"Да" scores of 31 and 35 must come from the top of the table.
TEST(OrvathScales, UniformAnswers) {
    struct Case {
        const char* name;
        quint8 code;
        Six raw;
        int answered;
        Six menGrades, womenGrades;
    };
    const Case cases[] = {
        {"all Да",
         kYes,
         {31, 35, 21, 35, 27, 4},
         200,
         {10, 10, 8, 10, 10, 2},
         {10, 10, 7, 10, 10, 2}},
        {"all Нет", kNo, {4, 0, 14, 0, 3, 26}, 200, {3, 1, 6, 1, 2, 9}, {2, 1, 5, 1, 2, 10}},
        {"all Не могу выбрать", kCannotChoose, {}, 200, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
        {"nothing answered", kNoAnswer, {}, 0, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
        {"code 0", 0, {}, 0, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OrvathScores s = CalcOrvathScales(every(c.code));
        EXPECT_EQ(s.raw, c.raw);
        EXPECT_EQ(s.answeredCount, c.answered);
        EXPECT_EQ(s.answered[0], c.answered ? 35 : 0);
        EXPECT_EQ(s.answered[5], c.answered ? 30 : 0);
        EXPECT_EQ(CalcScaleLevels(s, 0).grade, c.menGrades);
        EXPECT_EQ(CalcScaleLevels(s, 1).grade, c.womenGrades);
    }
}

TEST(OrvathNorms, GradesLevelsAndPhrases) {
    struct Case {
        int sex, scale, raw, grade, level;
    };
    const Case cases[] = {
        {0, 1, 12, 6, 1},   // a man with Сем 12
        {1, 2, 20, 10, 2},  // a woman with Здо 20
        {0, 1, 0, 1, 0},   {1, 1, 0, 1, 0},  {0, 1, 3, 3, 0},   {0, 1, 6, 4, 1},
        {0, 1, 17, 7, 1},  {0, 1, 18, 8, 2}, {0, 1, 29, 10, 2}, {1, 3, 28, 9, 2},
        {1, 3, 29, 10, 2}, {0, 6, 11, 2, 0}, {1, 6, 11, 6, 1},  {0, 1, -1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sex << " scale " << c.scale << " raw " << c.raw);
        EXPECT_EQ(NormGrade(c.sex, c.scale, c.raw), c.grade);
        EXPECT_EQ(gradeLevel(c.grade), c.level);
    }
    // Raw scores of 30 to 35, reached by all-"Да" testings, take grade 10 on every scale.
    for (int sex : {0, 1})
        for (int s = 1; s <= kScaleCount; ++s)
            for (int raw = 30; raw <= 35; ++raw) EXPECT_EQ(NormGrade(sex, s, raw), 10);

    EXPECT_EQ(levelName(1), QStringLiteral("Средний "));
    EXPECT_EQ(levelTextField(1), QStringLiteral("middle"));
    EXPECT_EQ(ScalePhrase(1, 1), QStringLiteral("Удолетворительные семейные отношения"));
    EXPECT_EQ(ScalePhrase(2, 0).at(0), QLatin1Char('C'));  // Latin, as stored
}

// Raw scores worked by hand from the printed key for answers "Да" exactly where bit b of the
// item number is set and "Нет" elsewhere: a wrong item or key in a slot changes a raw score in
// at least one pattern.
TEST(OrvathScales, BitPatternsPinEveryKeyEntry) {
    const struct {
        int bit;
        Six raw;
    } cases[] = {
        {0, {19, 18, 17, 14, 15, 12}},
        {1, {19, 23, 18, 12, 13, 14}},
        {2, {18, 15, 13, 20, 18, 17}},
        {3, {21, 14, 21, 17, 12, 13}},
        {4, {17, 13, 19, 16, 15, 13}},
        {5, {16, 19, 18, 16, 18, 14}},
        {6, {15, 11, 16, 17, 13, 18}},
        {7, {8, 14, 21, 13, 11, 21}},
    };
    for (const auto& c : cases) {
        Answers a = blankAnswers();
        for (int item = 1; item <= kItemCount; ++item) a[item - 1] = (item >> c.bit) & 1 ? kYes : kNo;
        const OrvathScores s = CalcOrvathScales(a);
        EXPECT_EQ(s.raw, c.raw) << "bit " << c.bit;
        EXPECT_EQ(s.answeredCount, kItemCount);
    }
}

// The printed grade of every raw score below 30, per sex and scale.
TEST(OrvathNorms, EveryGradeOfThePrintedTable) {
    const struct {
        int sex, scale;
        std::array<int, 30> grade;
    } rows[] = {
        {0, 1, {1, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 9, 9, 9, 10, 10, 10, 10, 10, 10, 10}},  // м Сем
        {0, 2, {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},  // м Здо
        {0, 3, {1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 10}},  // м Суб
        {0, 4, {1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 10}},  // м Эмо
        {0, 5, {1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 6, 6, 7, 7, 8, 8, 8, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10}},  // м Вра
        {0, 6, {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 10, 10}},  // м Муж
        {1, 1, {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 10}},  // ж Сем
        {1, 2, {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},  // ж Здо
        {1, 3, {1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 9, 9, 9, 10}},  // ж Суб
        {1, 4, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10}},  // ж Эмо
        {1, 5, {1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7, 7, 8, 8, 9, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10}},  // ж Вра
        {1, 6, {1, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},  // ж Муж
    };
    for (const auto& r : rows)
        for (int raw = 0; raw < 30; ++raw)
            EXPECT_EQ(NormGrade(r.sex, r.scale, raw), r.grade[raw])
                << "sex " << r.sex << " scale " << r.scale << " raw " << raw;
}

TEST(OrvathResp, PairCodes) {
    EXPECT_EQ(DecodeResp(blankResp()), blankAnswers());
    struct Case {
        char c;
        quint8 first, second;
    };
    const Case cases[] = {
        {'a', kYes, kYes},
        {'b', kYes, kNo},
        {'e', kNo, kYes},
        {'j', kCannotChoose, kNo},
        {'p', kNoAnswer, kNoAnswer},
        {'D' + 1, kNoAnswer, kNoAnswer},  // 69..96 code no answer
        {'`', kNoAnswer, kNoAnswer},
        {'q', kNoAnswer, kNoAnswer},      // past the last pair: damaged, nothing read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        bool older = true;
        const Answers a = DecodeResp(QByteArray(1, c.c) + QByteArray(99, 'a'), &older);
        EXPECT_FALSE(older);
        EXPECT_EQ(a[0], c.first);
        EXPECT_EQ(a[1], c.second);
        EXPECT_EQ(a[2], kYes);
    }
    Answers a = blankAnswers();
    for (int i = 0; i < kItemCount; ++i) a[i] = quint8(i % 4 + 1);
    EXPECT_EQ(DecodeResp(EncodeResp(a)), a);
    EXPECT_EQ(EncodeResp(every(0)), blankResp());
}

// A short, damaged or older Resp: what it does not code reads as unanswered.
TEST(OrvathResp, ShortDamagedAndOlderRows) {
    struct Case {
        const char* name;
        QByteArray resp;
        bool older;
        std::array<quint8, 4> first;  // items 1..4
        int answered;
    };
    const Case cases[] = {
        {"empty", {}, false, {4, 4, 4, 4}, 0},
        {"short", "ab", false, {1, 1, 1, 2}, 4},
        {"cut to 100", QByteArray(120, 'a'), false, {1, 1, 1, 1}, 200},
        {"older form", QByteArray("\x12\x33") + QByteArray(98, '\x21'), true, {1, 2, 3, 3}, 200},
        {"older form, bad halves", QByteArray("\x04\x51"), true, {4, 4, 4, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool older = !c.older;
        const Answers a = DecodeResp(c.resp, &older);
        EXPECT_EQ(older, c.older);
        EXPECT_EQ((std::array<quint8, 4>{a[0], a[1], a[2], a[3]}), c.first);
        EXPECT_EQ(countAnswered(a), c.answered);
    }
}
