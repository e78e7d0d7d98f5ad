#include "WexlinScoring.h"

#include <gtest/gtest.h>

#include <set>

using namespace wexlin;

namespace {

Answers allAnswered(int sub, quint8 code) {
    Answers a = blankAnswers();
    std::fill(a.begin(), a.begin() + subTest(sub).itemCount, code);
    return a;
}

std::vector<int> raw(const Scores& s) { return {s.raw.begin(), s.raw.end()}; }

}  // namespace

TEST(WexlinScoring, OnlyTests19And20AreServed) {
    EXPECT_EQ(SubTestOfTest(19), 0);
    EXPECT_EQ(SubTestOfTest(20), 1);
    for (int n : {0, 1, 2, 4, 18, 21, 27, 31, -19}) EXPECT_FALSE(SubTestOfTest(n)) << n;
}

// The keys as printed: the items per scale, every hostility item in exactly one scale, and the
// school anxiety key's 76 slots over 57 items (item 14 in none, item 2 in three scales).
TEST(WexlinScoring, KeyTables) {
    EXPECT_EQ(ScaleItemCount(0), (std::array<int, 9>{13, 10, 9, 11, 5, 8, 10, 13, 9}));
    EXPECT_EQ(ScaleItemCount(1), (std::array<int, 9>{22, 22, 11, 13, 6, 6, 5, 5, 8}));

    std::multiset<int> hostility;
    for (const ScaleKey& k : ScaleKeyTable(0))
        for (const KeySlot& s : k)
            if (s.item > 0) hostility.insert(s.item);
    ASSERT_EQ(hostility.size(), 75u);
    for (int i = 1; i <= 75; ++i) EXPECT_EQ(hostility.count(i), 1u) << i;

    std::multiset<int> anxiety;
    for (const ScaleKey& k : ScaleKeyTable(1))
        for (const KeySlot& s : k)
            if (s.item > 0) anxiety.insert(s.item);
    EXPECT_EQ(anxiety.size(), 76u);
    EXPECT_EQ(anxiety.count(14), 0u);
    EXPECT_EQ(anxiety.count(2), 3u);
    EXPECT_EQ(std::set<int>(anxiety.begin(), anxiety.end()).size(), 57u);

    // Slots in ascending item order, the "Нет" items among the "Да" ones: scale 1 of the
    // hostility inventory begins 1, 9 ("Нет"), 17 ("Нет"), 25.
    const ScaleKey& fa = ScaleKeyTable(0)[0];
    EXPECT_EQ(fa[0].item, 1);
    EXPECT_EQ(fa[0].key, 0);
    EXPECT_EQ(fa[1].item, 9);
    EXPECT_EQ(fa[1].key, 1);
    EXPECT_EQ(fa[2].item, 17);
    EXPECT_EQ(fa[3].item, 25);
    EXPECT_EQ(fa[10].item, 0);

    EXPECT_EQ(scaleAbbr(0, 3), QStringLiteral("СкР"));
    EXPECT_EQ(scaleAbbr(1, 8), QStringLiteral("ПСУ"));
    // The name of the last school anxiety scale begins with a Latin C.
    EXPECT_EQ(scaleName(1, 8).at(0), QLatin1Char('C'));
}

// Raw scores and indices worked by hand from the printed keys.
TEST(WexlinScoring, WholeTestings) {
    struct Case {
        const char* what;
        int sub;
        quint8 code;
        std::vector<int> raw;
        int agr, host, anx;
    };
    const Case cases[] = {
        // "Да" items per scale; aggression 7 + 6 + 8 + 9, hostility 7 + 8.
        {"hostility, all yes", 0, kYes, {7, 6, 8, 4, 7, 8, 9, 9}, 30, 15, 0},
        {"hostility, all no", 0, kNo, {3, 3, 3, 1, 1, 2, 4, 0}, 13, 3, 0},
        // 44 different items are keyed "Да" (the sum of the scales, 59, counts some twice).
        {"school anxiety, all yes", 1, kYes, {22, 5, 7, 6, 6, 4, 5, 4}, 0, 0, 44},
        // 13 different items keyed "Нет" (items 11, 35, 41 and 44 in two scales each).
        {"school anxiety, all no", 1, kNo, {0, 6, 6, 0, 0, 1, 0, 4}, 0, 0, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Scores s = CalcRawScores(c.sub, allAnswered(c.sub, c.code));
        EXPECT_EQ(raw(s), c.raw);
        EXPECT_EQ(s.answered, subTest(c.sub).itemCount);
        EXPECT_TRUE(isComplete(c.sub, s.answered));
        const Indices x = CalcIndices(c.sub, s);
        EXPECT_EQ(x.agr, c.agr);
        EXPECT_EQ(x.host, c.host);
        EXPECT_EQ(x.anx, c.anx);
    }
}

// Raw scores worked by hand from the printed keys, for answers "Да" exactly where bit b of the
// item number is set and "Нет" elsewhere: a wrong item or key in a slot changes a raw score in at
// least one pattern.
TEST(WexlinScoring, BitPatternsPinEveryKeySlot) {
    struct Case {
        int sub, bit;
        std::vector<int> raw;
    };
    const Case cases[] = {
        {0, 0, {4, 3, 5, 2, 7, 3, 8, 3}},
        {0, 1, {5, 6, 6, 2, 3, 7, 5, 3}},
        {0, 2, {6, 4, 2, 4, 5, 8, 11, 3}},
        {0, 3, {3, 4, 6, 2, 3, 6, 8, 5}},
        {0, 4, {6, 4, 7, 3, 5, 6, 8, 4}},
        {0, 5, {6, 6, 5, 0, 3, 6, 6, 5}},
        {0, 6, {4, 3, 4, 1, 1, 0, 3, 1}},
        {1, 0, {9, 8, 6, 4, 2, 4, 2, 2}},
        {1, 1, {11, 7, 5, 3, 3, 1, 3, 5}},
        {1, 2, {12, 3, 7, 3, 3, 1, 2, 5}},
        {1, 3, {8, 6, 3, 4, 2, 3, 2, 2}},
        {1, 4, {16, 3, 8, 2, 3, 1, 3, 4}},
        {1, 5, {13, 5, 3, 4, 0, 1, 1, 3}},
        {1, 6, {0, 6, 6, 0, 0, 1, 0, 4}},
    };
    for (const Case& c : cases) {
        Answers a = blankAnswers();
        for (int item = 1; item <= subTest(c.sub).itemCount; ++item)
            a[item - 1] = (item >> c.bit) & 1 ? kYes : kNo;
        EXPECT_EQ(raw(CalcRawScores(c.sub, a)), c.raw) << "sub-test " << c.sub << " bit " << c.bit;
    }
}

TEST(WexlinScoring, PartlyAnsweredTestings) {
    // Item 2 of the school anxiety test, "Да": scales 1, 5 and 8, one item of the total.
    Answers a = blankAnswers();
    a[1] = kYes;
    Scores s = CalcRawScores(1, a);
    EXPECT_EQ(raw(s), (std::vector<int>{1, 0, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(s.answered, 1);
    EXPECT_EQ(CalcIndices(1, s).anx, 1);
    EXPECT_FALSE(isComplete(1, s.answered));

    // Items 1-40 of the hostility inventory "Нет": the "Нет" items among them score.
    a = blankAnswers();
    std::fill(a.begin(), a.begin() + 40, kNo);
    s = CalcRawScores(0, a);
    // 9 17 | 10 26 | 11 35 | 36 | - | - | 39 | -
    EXPECT_EQ(raw(s), (std::vector<int>{2, 2, 2, 1, 0, 0, 1, 0}));
    EXPECT_EQ(s.answered, 40);

    // 74 of 75 is not complete; 58 answers complete the school anxiety test.
    EXPECT_FALSE(isComplete(0, 74));
    EXPECT_TRUE(isComplete(0, 75));
    EXPECT_TRUE(isComplete(1, 58));

    // Nothing answered scores nothing.
    s = CalcRawScores(0, blankAnswers());
    EXPECT_EQ(raw(s), std::vector<int>(8, 0));
    EXPECT_EQ(s.answered, 0);
}

// The level bounds of each index, for one result and for the mean of n results.
TEST(WexlinScoring, LevelBounds) {
    struct Case {
        const char* index;
        int sum, n, level;
    };
    const Case agr[] = {{"agr", 0, 1, 0},  {"agr", 16, 1, 0}, {"agr", 17, 1, 1},
                        {"agr", 25, 1, 1}, {"agr", 26, 1, 2}, {"agr", 33, 2, 0},  // mean 16.5
                        {"agr", 34, 2, 1}, {"agr", 51, 2, 1}, {"agr", 52, 2, 2}};
    for (const Case& c : agr) EXPECT_EQ(AgrLevel(c.sum, c.n), c.level) << c.sum << "/" << c.n;
    const Case host[] = {{"host", 3, 1, 0},  {"host", 4, 1, 1}, {"host", 10, 1, 1},
                         {"host", 11, 1, 2}, {"host", 7, 2, 0}, {"host", 8, 2, 1},
                         {"host", 21, 2, 1}, {"host", 22, 2, 2}};
    for (const Case& c : host) EXPECT_EQ(HostLevel(c.sum, c.n), c.level) << c.sum << "/" << c.n;
    // School anxiety: at most 50 % of the 58 items "в норме", at most 75 % "повышенная".
    const Case anx[] = {{"anx", 29, 1, 0}, {"anx", 30, 1, 1}, {"anx", 43, 1, 1},
                        {"anx", 44, 1, 2}, {"anx", 58, 2, 0}, {"anx", 59, 2, 1}};
    for (const Case& c : anx) EXPECT_EQ(AnxLevel(c.sum, 58, c.n), c.level) << c.sum;
    // A scale of 5 items: 2 of 5 (40 %) and 3 of 5 (60 %), 4 of 5 (80 %).
    EXPECT_EQ(AnxLevel(2, 5), 0);
    EXPECT_EQ(AnxLevel(3, 5), 1);
    EXPECT_EQ(AnxLevel(4, 5), 2);
    // A scale of 8 items: 4 (50 %) and 6 (75 %) still at the lower level.
    EXPECT_EQ(AnxLevel(4, 8), 0);
    EXPECT_EQ(AnxLevel(6, 8), 1);

    EXPECT_EQ(levelWord(0, 1), QStringLiteral("норма"));
    EXPECT_EQ(levelWord(1, 2), QStringLiteral("высокая"));
    EXPECT_EQ(levelColor(0, 0), 0x800000);
    EXPECT_EQ(levelColor(1, 1), 0x000080);
}

TEST(WexlinScoring, PercentagesRoundHalvesToEven) {
    EXPECT_EQ(Percent(29, 58), 50);
    EXPECT_EQ(Percent(30, 58), 52);  // 51.72
    EXPECT_EQ(Percent(44, 58), 76);  // 75.86
    EXPECT_EQ(Percent(57, 58), 98);  // the largest total: never above 100 %
    EXPECT_EQ(Percent(1, 8), 12);    // 12.5
    EXPECT_EQ(Percent(3, 8), 38);    // 37.5
    EXPECT_EQ(Percent(5, 10), 50);
    EXPECT_EQ(Percent(3, 0), 0);
}

// The anxiety total never exceeds its 58 items, whatever is answered.
TEST(WexlinScoring, AnxietyTotalStaysWithinItsItems) {
    for (quint8 code : {kYes, kNo}) {
        Answers a = allAnswered(1, code);
        // Every item answered as keyed: "Да" where a scale keys "Да", else "Нет".
        for (const ScaleKey& k : ScaleKeyTable(1))
            for (const KeySlot& s : k)
                if (s.item > 0) a[size_t(s.item - 1)] = s.key == 0 ? kYes : kNo;
        const Scores s = CalcRawScores(1, a);
        EXPECT_EQ(CalcIndices(1, s).anx, 57);
        EXPECT_LE(Percent(CalcIndices(1, s).anx, 58), 100);
    }
}

TEST(WexlinScoring, RespCoding) {
    Answers a = blankAnswers();
    a[0] = kYes;
    a[1] = kNo;   // "b"
    a[2] = kNo;   // item 4 open: "f"
    a[74] = kYes; // item 75 with the never-shown 76: "c"
    const QByteArray r = EncodeResp(a);
    ASSERT_EQ(r.size(), 38);
    EXPECT_EQ(r, QByteArray("bf") + QByteArray(35, 'i') + "c");
    EXPECT_EQ(DecodeResp(0, r), a);
    EXPECT_EQ(blankResp(), QByteArray(38, 'i'));

    // School anxiety: items 59-76 read as unanswered whatever Resp holds there, and a save
    // writes them unanswered (characters 30-38 "i").
    const QByteArray full(38, 'a');
    const Answers b = DecodeResp(1, full);
    EXPECT_EQ(std::count(b.begin(), b.end(), kYes), 58);
    EXPECT_EQ(rowContent(1, allAnswered(0, kYes)).resp, QByteArray(29, 'a') + QByteArray(9, 'i'));
    EXPECT_EQ(rowContent(1, allAnswered(0, kYes)).answered, 58);

    // Short and long Resp.
    Answers shortRow = blankAnswers();
    shortRow[0] = kNo;
    shortRow[1] = kYes;
    EXPECT_EQ(DecodeResp(0, "d"), shortRow);
    EXPECT_EQ(DecodeResp(0, QByteArray(38, 'i') + "aaaa"), blankAnswers());

    // The older form: a first character up to "3", the codes in the halves of each byte.
    bool older = false;
    const Answers o = DecodeResp(0, QByteArray("\x12\x21") + QByteArray(36, '\x33'), &older);
    EXPECT_TRUE(older);
    EXPECT_EQ(o[0], kYes);
    EXPECT_EQ(o[1], kNo);
    EXPECT_EQ(o[2], kNo);
    EXPECT_EQ(o[3], kYes);
    EXPECT_EQ(o[4], kNone);
    DecodeResp(0, r, &older);
    EXPECT_FALSE(older);
}

TEST(WexlinScoring, RowContentStoresRawScores) {
    const quest::RowContent c = rowContent(0, allAnswered(0, kYes));
    EXPECT_EQ(c.answered, 75);
    EXPECT_EQ(c.scales[0], 0);
    EXPECT_EQ((std::vector<int>(c.scales.begin() + 1, c.scales.begin() + 9)),
              (std::vector<int>{7, 6, 8, 4, 7, 8, 9, 9}));
    EXPECT_EQ(c.scales[9], 0);
    EXPECT_EQ(rowShape(0).noTest, 19);
    EXPECT_EQ(rowShape(1).noTest, 20);
    EXPECT_EQ(rowShape(1).items, 58);
    EXPECT_EQ(rowShape(1).blankResp, QByteArray(38, 'i'));
}
