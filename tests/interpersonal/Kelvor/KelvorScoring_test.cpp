#include "KelvorScoring.h"

#include <gtest/gtest.h>

using namespace kelvor;

namespace {

// Every cell of every situation set to code.
Cells filled(quint8 code) { return Cells(kCells, code); }

// The hand-worked testing: every cell second mark, except first marks on statement 4 (НУ) in
// situations 1..10, statement 2 (БН1) in all 18, statement 7 (БН2) in situations 1..3 and the
// filler statement 1 everywhere. Raw scores 10, 18, 3.
Cells handWorked() {
    Cells c = filled(kSecond);
    for (int s = 1; s <= 18; ++s) {
        c[cellIndex(s, 2)] = kFirst;
        c[cellIndex(s, 1)] = kFirst;
        if (s <= 10) c[cellIndex(s, 4)] = kFirst;
        if (s <= 3) c[cellIndex(s, 7)] = kFirst;
    }
    return c;
}

}  // namespace

TEST(KelvorStanine, BuiltInNormsAndBounds) {
    const KelvorNormValues n = BuiltInNorms();
    // The printed built-in values: a slip of a few hundredths moves no stanine below.
    EXPECT_EQ(n.mean100, (std::array<int, 3>{3840, 2921, 3840}));
    EXPECT_EQ(n.sd100, (std::array<int, 3>{1360, 1845, 1359}));
    const KelvorNormValues sd0{{3840, 2921, 3840}, {1360, 0, 1359}};
    // Mean 10.00, SD 4.00: raw 9, 11 and 13 fall on halves 4.5, 5.5 and 6.5.
    const KelvorNormValues halves{{1000, 1000, 1000}, {400, 400, 400}};
    const struct {
        int scale, raw;
        KelvorNormValues norms;
        int stanine;
    } cases[] = {
        {1, 38, n, 5},      {1, 60, n, 8},      {1, 90, n, 9},       {2, 108, n, 9},
        {3, 72, n, 9},      {1, 0, n, 1},       {1, 1, n, 1},        {1, 89, n, 9},
        {2, 18, n, 4},      {3, 3, n, 1},       {2, 1, sd0, 5},      {2, 107, sd0, 5},
        {2, 0, sd0, 1},     {2, 108, sd0, 9},   {1, 9, halves, 4},   {1, 11, halves, 6},
        {1, 13, halves, 6}, {1, 15, halves, 8}, {1, 10, halves, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " raw " << c.raw);
        EXPECT_EQ(CalcStanine(c.scale, 100 * c.raw, c.norms), c.stanine);
    }
    EXPECT_EQ(MaxRawScore(1), 90);
    EXPECT_EQ(MaxRawScore(2), 108);
    EXPECT_EQ(MaxRawScore(3), 72);
}

TEST(KelvorScoring, RawScoresSummAndMarkedScales) {
    Cells oneDone = blankCells();
    for (int j = 1; j <= 18; ++j) oneDone[cellIndex(5, j)] = kSecond;
    Cells almost = oneDone;
    // 17 of 18 marked: statement 18 (БН1) stays blank.
    for (int j = 1; j <= 17; ++j) almost[cellIndex(6, j)] = kFirst;
    Cells fillers = blankCells();
    for (int s = 1; s <= 18; ++s)
        for (int j : {1, 3, 10}) fillers[cellIndex(s, j)] = kFirst;
    Cells odd = blankCells();
    odd[cellIndex(1, 4)] = 7;  // a code the program never writes: marked, scores nothing

    const struct {
        const char* name;
        Cells cells;
        int summ;
        std::array<int, 3> raw;
        std::array<bool, 3> marked;
    } cases[] = {
        {"all blank", blankCells(), 0, {0, 0, 0}, {false, false, false}},
        {"all first", filled(kFirst), 18, {90, 108, 72}, {true, true, true}},
        {"all second", filled(kSecond), 18, {0, 0, 0}, {true, true, true}},
        {"one situation done", oneDone, 1, {0, 0, 0}, {true, true, true}},
        {"17 of 18 do not count", almost, 1, {5, 5, 4}, {true, true, true}},
        {"filler statements only", fillers, 0, {0, 0, 0}, {false, false, false}},
        {"unknown code", odd, 0, {0, 0, 0}, {true, false, false}},
        {"hand-worked", handWorked(), 18, {10, 18, 3}, {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KelvorScores s = CalcRawScores(c.cells);
        EXPECT_EQ(s.summ, c.summ);
        EXPECT_EQ(s.raw, c.raw);
        EXPECT_EQ(s.scaleMarked, c.marked);
    }
    const KelvorScores hw = CalcRawScores(handWorked());
    EXPECT_EQ(hw.statementFirstMarks[0], 18);
    EXPECT_EQ(hw.statementFirstMarks[3], 10);
    EXPECT_EQ(hw.statementFirstMarks[6], 3);
    EXPECT_EQ(hw.statementFirstMarks[4], 0);
}

// Raw scores worked by hand from the printed statement scales: the first mark, in every
// situation, on the statements whose number has bit b set, the second mark elsewhere. A
// statement on the wrong scale changes a raw score in at least one pattern.
TEST(KelvorScoring, BitPatternsPinTheScaleOfEveryStatement) {
    const struct {
        int bit;
        std::array<int, 3> raw;
    } cases[] = {
        {0, {54, 0, 72}}, {1, {36, 54, 36}}, {2, {54, 36, 54}}, {3, {54, 36, 36}}, {4, {18, 36, 0}},
    };
    for (const auto& c : cases) {
        Cells cells = filled(kSecond);
        for (int s = 1; s <= 18; ++s)
            for (int j = 1; j <= 18; ++j)
                if ((j >> c.bit) & 1) cells[cellIndex(s, j)] = kFirst;
        EXPECT_EQ(CalcRawScores(cells).raw, c.raw) << "bit " << c.bit;
    }
}

// Stanines 1 to 3 are low, 4 to 6 medium, 7 to 9 high.
TEST(KelvorStanine, LevelOfEveryStanine) {
    const int level[10] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2};
    for (int stanine = 1; stanine <= 9; ++stanine)
        EXPECT_EQ(StanineLevel(stanine), level[stanine]) << "stanine " << stanine;
}

// Stanines, levels, texts and indices of the hand-worked testing with the built-in norms:
// НУ (1000 − 3840)·2/1360 + 5 = 0.82 → 1; БН1 (1800 − 2921)·2/1845 + 5 = 3.78 → 4;
// БН2 (300 − 3840)·2/1359 + 5 = −0.21 → 1.
TEST(KelvorScoring, ResultIndicesAndTexts) {
    const KelvorResult r = CalcResult(handWorked(), BuiltInNorms());
    EXPECT_EQ(r.stanine, (std::array<int, 3>{1, 4, 1}));
    EXPECT_EQ(r.level, (std::array<int, 3>{0, 1, 0}));
    EXPECT_EQ(ScaleLevelText(r, 2), QStringLiteral("  18 (4) средняя мотивация"));
    EXPECT_EQ(ScaleLevelText(r, 1), QStringLiteral("  10 (1) низкая мотивация"));
    const KelvorIndices i = CalcIndices(r);
    EXPECT_EQ(motivationText(i), QStringLiteral("Oбщая мотивация: OM1 = 5   OM2 = 4"));
    EXPECT_EQ(netHopeText(i), QStringLiteral("Чистая надежда: ЧН1 = -3   ЧН2 = 0"));

    // No done situation: no stanines (the display shows none either).
    Cells partial = blankCells();
    partial[cellIndex(1, 4)] = kFirst;
    EXPECT_EQ(CalcResult(partial, BuiltInNorms()).stanine, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(ScaleLevelText(CalcResult(partial, BuiltInNorms()), 1), QStringLiteral("  1"));
    EXPECT_EQ(ScaleLevelText(CalcResult(partial, BuiltInNorms()), 3), QStringLiteral("  0"));

    const KelvorResult full = CalcResult(filled(kFirst), BuiltInNorms());
    EXPECT_EQ(full.stanine, (std::array<int, 3>{9, 9, 9}));
    EXPECT_EQ(levelWord(full.level[0]), QStringLiteral(" высокая"));
    EXPECT_EQ(levelMemoField(0), QStringLiteral("small"));
    EXPECT_EQ(levelMemoField(1), QStringLiteral("avrg"));
    EXPECT_EQ(levelMemoField(2), QStringLiteral("big"));
}

TEST(KelvorScoring, SphereCounts) {
    const SphereCounts all = CalcSphereCounts(filled(kFirst));
    for (const auto& row : all) {
        for (int j = 0; j < 18; ++j) EXPECT_EQ(row[j], 3);
        EXPECT_EQ(row[18], 15);
        EXPECT_EQ(row[19], 18);
        EXPECT_EQ(row[20], 12);
    }
    // Statement 4 first in situations 1..10, whose spheres are 1 2 3 5 2 4 1 4 5 4.
    const SphereCounts hw = CalcSphereCounts(handWorked());
    const std::array<int, 6> st4 = {2, 2, 1, 3, 2, 0};
    const std::array<int, 6> scale3 = {1, 1, 1, 0, 0, 0};  // statement 7 in situations 1..3
    for (int m = 0; m < 6; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(hw[m][3], st4[m]);
        EXPECT_EQ(hw[m][18], st4[m]);
        EXPECT_EQ(hw[m][19], 3);
        EXPECT_EQ(hw[m][20], scale3[m]);
        EXPECT_EQ(hw[m][0], 3);  // the filler statement is counted per statement
    }
}

TEST(KelvorResp, NibbleCoding) {
    EXPECT_EQ(EncodeResp(blankCells()), QByteArray(162, char(17)));
    EXPECT_EQ(blankResp(), QByteArray(162, char(17)));
    EXPECT_EQ(EncodeResp(filled(kFirst)), QByteArray(162, char(51)));
    Cells c = blankCells();
    c[0] = kFirst;
    c[1] = kSecond;
    c[323] = kFirst;
    const QByteArray resp = EncodeResp(c);
    ASSERT_EQ(resp.size(), 162);
    EXPECT_EQ(quint8(resp[0]), 0x32);
    EXPECT_EQ(quint8(resp[161]), 0x13);
    EXPECT_EQ(DecodeResp(resp), c);
    EXPECT_EQ(DecodeResp(EncodeResp(handWorked())), handWorked());
    // A short Resp leaves the cells it does not reach blank.
    const Cells shortRead = DecodeResp(QByteArray(2, char(0x33)));
    EXPECT_EQ(shortRead[3], kFirst);
    EXPECT_EQ(shortRead[4], kBlank);
    EXPECT_EQ(DecodeResp(QByteArray()), blankCells());
}

// Halves that code no mark are damage: read as blank, never as finished situations.
TEST(KelvorResp, DamagedCodesReadAsBlank) {
    EXPECT_EQ(DecodeResp(QByteArray(162, '\0')), blankCells());
    EXPECT_EQ(CalcRawScores(DecodeResp(QByteArray(162, '\0'))).summ, 0);
    for (const quint8 bad : {quint8(0), quint8(4), quint8(9), quint8(15)}) {
        const Cells c = DecodeResp(QByteArray(1, char(bad << 4 | kFirst)));
        EXPECT_EQ(c[0], kBlank) << int(bad);
        EXPECT_EQ(c[1], kFirst) << int(bad);
    }
    // A row of one finished situation whose other cells are damaged counts that one only.
    QByteArray resp(162, char(0xFF));
    const QByteArray done = EncodeResp(filled(kSecond)).left(9);
    resp.replace(0, 9, done);
    EXPECT_EQ(CalcRawScores(DecodeResp(resp)).summ, 1);
}

TEST(KelvorText, ExportRowAndResultText) {
    QString blankRow = QStringLiteral("01.02.2024");
    for (int s = 0; s < 18; ++s) blankRow += QStringLiteral("~") + QString(18, QLatin1Char(' '));
    EXPECT_EQ(ExportRowText(QStringLiteral("01.02.2024"), blankCells()), blankRow);
    const QString hw = ExportRowText(QStringLiteral("d"), handWorked());
    EXPECT_TRUE(hw.startsWith(QStringLiteral("d~110100100000000000~110100100000000000~110100100000000000~110100000000000000~")))
        << hw.toStdString();

    const KelvorResult r = CalcResult(handWorked(), BuiltInNorms());
    const QStringList lines = ResultTextLines(r, CalcSphereCounts(handWorked()));
    const QStringList expected = {
        QStringLiteral("     Шкалы  мотивации достижения"),
        QString(),
        QStringLiteral(" НУ (Надежда на Успех):   10 (1) низкая мотивация"),
        QStringLiteral(" БН1 (Боязнь Неудачи):   18 (4) средняя мотивация"),
        QStringLiteral(" БН2 (Боязнь соц.послед. Неудачи):   3 (1) низкая мотивация"),
        QString(),
        QStringLiteral("                  Сферы активности"),
        QString(),
        QStringLiteral("Шкалы\tПМ деятельность\tМузыка\tУчеба\tСамоутверждение\tПомощь\tСпорт"),
        QStringLiteral(" НУ  \t2\t2\t1\t3\t2\t0"),
        QStringLiteral(" БН1 \t3\t3\t3\t3\t3\t3"),
        QStringLiteral(" БН2 \t1\t1\t1\t0\t0\t0"),
        QString(),
    };
    EXPECT_EQ(lines, expected);
}

TEST(KelvorText, StatementsAndScales) {
    const QStringList& st = KelvorStatements();
    ASSERT_EQ(st.size(), 18);
    EXPECT_EQ(st[6], QStringLiteral(" Он устал "));
    // Statement 17 is the longest (the settings window measures fonts on it).
    for (int j = 0; j < 18; ++j) EXPECT_LE(st[j].size(), st[16].size());
    EXPECT_EQ(ScaleStatementCount(1), 5);
    EXPECT_EQ(ScaleStatementCount(2), 6);
    EXPECT_EQ(ScaleStatementCount(3), 4);
    int perSphere[7] = {};
    for (int s = 1; s <= 18; ++s) ++perSphere[SituationSphere(s)];
    for (int m = 1; m <= 6; ++m) EXPECT_EQ(perSphere[m], 3);
}
