// The main window of the interpersonal relations questionnaire on a small installation: a
// testing through the test screen to a saved, scored row; the answer sets on the screen; the
// norm set in force; the compatibility windows on the dyad of the questionnaire's example and a
// group of three; the age of a testing dated before the birth; the printed report.

#include "UnitEys.h"

#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "BrantisReport.h"
#include "framework/testsupport/QuestWindowTest.h"
#include "UnitComp.h"
#include "db/Table.h"
#include "framework/windows/AnswerScreen.h"
#include "framework/core/SpclSclStore.h"
#include "framework/testsupport/OutputFiles.h"

namespace brantis {
namespace {

using Screen = UnitC0mm0n::AnswerScreen;

class BrantisWindow : public quest::QuestWindowTest<TFormEys> {
  protected:
    void SetUp() override {
        // What the compatibility windows keep for a run starts afresh, as in a new run.
        CompLevels = {75, 75, 75};
        CompRowChoice = rowFirst;
        makeInstallation(QStringLiteral("Brantis"),
                         {QStringLiteral("brantis.sql"), QStringLiteral("interpersonal.sql")},
                         QStringLiteral("BrantisRslt"), kNoTest, 4, [](db::DatabasePtr& d) {
                             testsupport::fillItems(d, QStringLiteral("BrantisQStns"), kItemCount,
                                                    QStringLiteral("Утверждение"),
                                                    QStringLiteral("Qstn"));
                             db::Table scl(d, QStringLiteral("BrantisScale"));
                             scl.open();
                             for (int s = 1; s <= kScaleCount; ++s) {
                                 scl.append();
                                 scl.setValue("NoScl", s);
                                 scl.setValue("NMSCALE", QStringLiteral("Шкала %1").arg(s));
                                 scl.setValue("Small", QStringLiteral("Низкий текст %1").arg(s));
                                 scl.setValue("Big", QStringLiteral("Высокий текст %1").arg(s));
                                 scl.post();
                             }
                             db::Table norms(d, QStringLiteral("BrantisNorms"));
                             norms.open();
                             interpersonal::MeanSdNormSet set;
                             set.name = QStringLiteral("Общие");
                             const Norms b = BuiltInNorms();
                             set.means = QVector<qint32>(b.mean.begin(), b.mean.end());
                             set.sds = QVector<qint32>(b.sd.begin(), b.sd.end());
                             interpersonal::WriteMeanSdNorm(norms, set, kScaleCount);
                             set.name = QStringLiteral("Строгие");
                             set.means = QVector<qint32>(kScaleCount, 800);
                             set.sds = QVector<qint32>(kScaleCount, 100);
                             interpersonal::WriteMeanSdNorm(norms, set, kScaleCount);
                         });
    }
    // A complete row of subject noSbj whose Scales hold these raw scores.
    qint64 addScoredRow(int noSbj, std::array<int, 6> raw, QDate date = QDate(2005, 3, 15)) {
        Answers a;
        a.fill(1);
        const qint64 noT = addRow(noSbj, EncodeResp(a), kItemCount, kItemCount, 7, date);
        db::Table rslt(database, QStringLiteral("BrantisRslt"));
        rslt.open();
        rslt.locate("NoT", noT);
        rslt.edit();
        RawScores s;
        s.raw = raw;
        rslt.setBytes("Scales", ScalesOf(s));
        rslt.post();
        return noT;
    }
    // The three subjects of the table below, the second in the main window.
    void startWithThreeOfTheTable() {
        addScoredRow(1, {5, 3, 7, 2, 4, 4});
        addScoredRow(2, {2, 6, 3, 8, 9, 1});
        addScoredRow(3, {5, 5, 1, 4, 6, 7});
        start(2);
    }
    QString gridText(QTableWidget* g, int r, int c) {
        const QTableWidgetItem* i = g->item(r, c);
        return i ? i->text() : QString();
    }
};

TEST_F(BrantisWindow, ATestingThroughTheScreenIsSavedScoredAndMarked) {
    start(1);
    runTesting<Screen>([](Screen& s) {
        // Down highlights "Обычно" when nothing is; Enter records it and moves on.
        for (int i = 0; i < kItemCount; ++i) {
            QTest::keyClick(&s, Qt::Key_Down);
            QTest::keyClick(&s, Qt::Key_Return);
        }
        EXPECT_TRUE(s.btnExit->isVisible());
        EXPECT_EQ(s.currentItem(), kItemCount);  // the screen stays on the last answer
        s.btnExit->click();
    });
    const QVector<qint64> rows = rowsOf(1);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rowField(rows[0], "Summ").toInt(), kItemCount);
    EXPECT_TRUE(rowField(rows[0], "Cmplt").toBool());
    EXPECT_EQ(rowField(rows[0], "Resp").toByteArray(), QByteArray(27, char(0x11)));
    // Every answer "Обычно": Ie Iw Ce Cw 9, Ae 7 (items 19, 25 score 3..6), Aw 5.
    EXPECT_EQ(RawOfScales(rowField(rows[0], "Scales").toByteArray()),
              (std::array<int, 6>{9, 9, 9, 9, 7, 5}));
    EXPECT_EQ(status(1), u'*');
    // Stens against the first norm set (the built-in values): 10 10 10 10, Ae round(300/180 + 5)
    // = 7, Aw 5.
    EXPECT_EQ(window->stens().sten, (std::array<int, 6>{10, 10, 10, 10, 7, 5}));
    EXPECT_EQ(gridText(window->ValGrid, 3, 1), QStringLiteral("7"));
    EXPECT_EQ(gridText(window->ValGrid, 3, 3), QStringLiteral("12"));
    EXPECT_EQ(gridText(window->ValGrid, 3, 4), QStringLiteral("2"));
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен"));
}

// Putting a testing into the current row is confirmed with this testing's count of answers, not
// the count the row held before, as in the other interpersonal test.
TEST_F(BrantisWindow, ReplacingTheRowIsConfirmedWithTheTestingsCount) {
    Answers a = blankAnswers();
    for (int i = 0; i < kItemCount - 4; ++i) a[i] = 1;
    const qint64 noT = addRow(1, EncodeResp(a), kItemCount - 4, kItemCount);
    start(1, noT);
    runTesting<Screen>(
        [](Screen& s) {
            for (int i = 0; i < 4; ++i) {
                QTest::keyClick(&s, Qt::Key_Down);
                QTest::keyClick(&s, Qt::Key_Return);
            }
            s.btnExit->click();
        },
        1);
    EXPECT_TRUE(messages.contains(QStringLiteral(
        "Результаты будут сохранены в записи от 15.03.2005, содержащую выполненные задания "
        "(54).\nВы согласны?")))
        << messages.join(u'|').toStdString();
    EXPECT_EQ(rowField(noT, "Summ").toInt(), kItemCount);
}

TEST_F(BrantisWindow, TheScreenSwitchesAnswerSetsAndKeepsAPartialTesting) {
    start(2);
    QStringList firstCaptions, seventeenth, fortyFirst;
    QString line17;
    runTesting<Screen>([&](Screen& s) {
        firstCaptions << s.panels[0]->text() << s.panels[5]->text();
        // Up with nothing highlighted takes the last answer; ten answers, then Alt+F10.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(&s, Qt::Key_Up);
            QTest::keyClick(&s, Qt::Key_Space);
        }
        for (int i = 10; i < 16; ++i) QTest::keyClick(&s, Qt::Key_PageDown);
        seventeenth << s.panels[0]->text() << s.panels[4]->text();
        line17 = s.lblHead->text();
        for (int i = 16; i < 40; ++i) QTest::keyClick(&s, Qt::Key_Right);
        fortyFirst << s.panels[0]->text();
        QTest::keyClick(&s, Qt::Key_F10, Qt::AltModifier);
    });
    EXPECT_EQ(firstCaptions, (QStringList{QStringLiteral("Обычно"), QStringLiteral("Никогда")}));
    EXPECT_EQ(seventeenth, (QStringList{QStringLiteral("Большинству людей"),
                                        QStringLiteral("Одному-двум человекам")}));
    EXPECT_EQ(line17, InstructionLine(2));
    EXPECT_EQ(fortyFirst, QStringList{QStringLiteral("Обычно")});
    const QVector<qint64> rows = rowsOf(2);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rowField(rows[0], "Summ").toInt(), 10);
    EXPECT_FALSE(rowField(rows[0], "Cmplt").toBool());
    EXPECT_EQ(status(2), u'0');
    const Answers a = DecodeResp(rowField(rows[0], "Resp").toByteArray());
    EXPECT_EQ(a[0], 6);
    EXPECT_EQ(a[9], 6);
    EXPECT_EQ(a[10], kUnanswered);
}

TEST_F(BrantisWindow, TheNormSetInForceGivesTheStens) {
    addScoredRow(1, {5, 5, 5, 5, 5, 5});
    Answers a;
    a.fill(1);
    start(1);
    ASSERT_EQ(window->cbN0rms->count(), 2);
    EXPECT_TRUE(window->mnNorms->isEnabled());
    window->cbN0rms->setCurrentIndex(1);
    window->chooseNorms(1);
    // Mean 8.00, SD 1.00: raw 9 gives 10 whatever the norms; Ae 7: round(−100/100 + 5) = 4.
    EXPECT_EQ(window->stens().sten[0], 10);
    EXPECT_EQ(window->stens().sten[4], 4);
    EXPECT_EQ(window->normIndex(), 1);
}

TEST_F(BrantisWindow, EveryCommandIsEnabledAndATestingBeforeTheBirthHasNoAge) {
    const qint64 noT = addScoredRow(3, {1, 2, 3, 4, 5, 6}, QDate(1979, 1, 10));
    start(3);
    expectEveryMenuCommandEnabled();
    EXPECT_EQ(window->ageText(), QString());
    EXPECT_EQ(rowField(noT, "Age").toInt(), 7);  // showing the row wrote nothing back
}

TEST_F(BrantisWindow, TheDyadOfTheExampleAndAGroupOfThree) {
    addScoredRow(1, {5, 3, 5, 3, 5, 3});
    addScoredRow(2, {2, 6, 2, 6, 2, 6});
    addScoredRow(3, {5, 5, 5, 5, 5, 5});
    start(1);
    {
        TFormComp dyads(window.get(), *window->TblSbj, *window->tblRslt);
        ASSERT_EQ(dyads.members().size(), 3);
        EXPECT_EQ(dyads.reference(), 0);
        dyads.chooseOther(1);
        EXPECT_EQ(gridText(dyads.strGridCr, 1, 0), QStringLiteral(" 0 (2  -2  0)"));
        EXPECT_EQ(dyads.lblDiad->text(),
                  QStringLiteral("Диада: Испытуемый 1 – Испытуемый 2"));
        const char* expected[4] = {"  100,0 [+]", "  88,9 [+]", "  88,9 [+]", "  100,0 [+]"};
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(gridText(dyads.strGridComp, n, 0), QString::fromLatin1(expected[n])) << n;
        // The reference's own row holds the means over both others.
        EXPECT_EQ(gridText(dyads.strGridCr, 0, 2), QStringLiteral(" 3,0 (2,0  0,0  1,0)"));
        const QStringList text = dyads.textLines();
        EXPECT_EQ(text[0], QStringLiteral("Коэффициенты совместимости K (rK oK xK) в диадах с "
                                          "участием испытуемого"));
        EXPECT_TRUE(text[5].startsWith(QStringLiteral("Испытуемый 2            \t\t 0 (2  -2  0)")));
    }
    {
        TFormGrp group(window.get(), *window->TblSbj, *window->tblRslt);
        EXPECT_EQ(gridText(group.strGridCr, 1, 1), QStringLiteral(" 1,0 (3,0  -3,0  1,0)"));
        EXPECT_EQ(gridText(group.strGrid1, 0, 0), QStringLiteral(" 2,7 (2,7  -1,3  1,3)"));
        group.chooseGroup();
        EXPECT_EQ(group.lblDiad->text(), QStringLiteral("группы в целом"));
        EXPECT_EQ(gridText(group.strGridComp, 2, 0), QStringLiteral("  92,8 [+]"));
        group.Lvl[0]->setValue(100);
        EXPECT_EQ(gridText(group.strGridComp, 0, 0), QStringLiteral("  92,5 [—]"));
    }
}

// Three subjects whose areas differ, worked by hand from the coefficients (every coefficient is
// the same for both orders of a pair):
//
//   raw e/w       Включение  Контроль  Аффект
//   1 (А)         5/3        7/2       4/4
//   2 (Б)         2/6        3/8       9/1
//   3 (В)         5/5        1/4       6/7
//
//   pair   Включение K (rK oK xK)   Контроль           Аффект
//   А-Б    0 (2 -2 0)               4 (2 0 2)          18 (8 8 2)
//   А-В    6 (2 2 2)                10 (4 2 4)         9 (5 -1 5)
//   Б-В    2 (4 -4 2)               6 (8 -8 6)         17 (7 7 3)
//
// A subject's means are over its two pairs, the group's over the six ordered pairs (twice the
// three sums over six): Аффект 2·44/6 = 14.67, 2·20/6 = 6.67, 14.67/3 = 4.67, 10/3 = 3.33.
// The percentages come from the means as shown: 1 − x / max (36 for K, 18 for the others), the
// mark "[+]" when that is at least 75 %.
TEST_F(BrantisWindow, AGroupOfThreeWithFractionalMeansAgreesWithTheHandComputation) {
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));  // the interface's decimal comma
    startWithThreeOfTheTable();
    TFormGrp group(window.get(), *window->TblSbj, *window->tblRslt);
    ASSERT_EQ(group.members().size(), 3);
    const QString means[3][3] = {
        {" 3,0 (2,0  0,0  1,0)", " 7,0 (3,0  1,0  3,0)", " 13,5 (6,5  3,5  3,5)"},
        {" 1,0 (3,0  -3,0  1,0)", " 5,0 (5,0  -4,0  4,0)", " 17,5 (7,5  7,5  2,5)"},
        {" 4,0 (3,0  -1,0  2,0)", " 8,0 (6,0  -3,0  5,0)", " 13,0 (6,0  3,0  4,0)"}};
    const QString groupMeans[3] = {" 2,7 (2,7  -1,3  1,3)", " 6,7 (4,7  -2,0  4,0)",
                                   " 14,7 (6,7  4,7  3,3)"};
    for (int r = 0; r < 3; ++r)
        for (int a = 0; a < 3; ++a) EXPECT_EQ(gridText(group.strGridCr, r, a + 1), means[r][a]) << r << a;
    for (int a = 0; a < 3; ++a) EXPECT_EQ(gridText(group.strGrid1, 0, a), groupMeans[a]) << a;

    // The main window's subject (Б) is the one compared with the group:
    // Включение 1 − 1/36, 1 − 3/18, 1 − 3/18, 1 − 1/18; Контроль 1 − 5/36, 1 − 5/18 (below 75),
    // 1 − 4/18, 1 − 4/18; Аффект 1 − 17.5/36, 1 − 7.5/18, 1 − 7.5/18, 1 − 2.5/18.
    const QString subjectPercent[4][3] = {{"  97,2 [+]", "  86,1 [+]", "  51,4 [—]"},
                                          {"  83,3 [+]", "  72,2 [—]", "  58,3 [—]"},
                                          {"  83,3 [+]", "  77,8 [+]", "  58,3 [—]"},
                                          {"  94,4 [+]", "  77,8 [+]", "  86,1 [+]"}};
    EXPECT_EQ(group.lblDiad->text(), QStringLiteral("испытуемого Испытуемый 2 с группой"));
    for (int n = 0; n < 4; ++n)
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(gridText(group.strGridComp, n, a), subjectPercent[n][a]) << n << a;

    // The group as a whole: Включение 1 − 2.7/36 = 92.5, 1 − 2.7/18 = 85.0, 1 − 1.3/18 = 92.8;
    // Контроль 1 − 6.7/36 = 81.4, 1 − 4.7/18 = 73.9, 1 − 2/18 = 88.9, 1 − 4/18 = 77.8;
    // Аффект 1 − 14.7/36 = 59.2, 1 − 6.7/18 = 62.8, 1 − 4.7/18 = 73.9, 1 − 3.3/18 = 81.7.
    group.chooseGroup();
    const QString groupPercent[4][3] = {{"  92,5 [+]", "  81,4 [+]", "  59,2 [—]"},
                                        {"  85,0 [+]", "  73,9 [—]", "  62,8 [—]"},
                                        {"  92,8 [+]", "  88,9 [+]", "  73,9 [—]"},
                                        {"  92,8 [+]", "  77,8 [+]", "  81,7 [+]"}};
    for (int n = 0; n < 4; ++n)
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(gridText(group.strGridComp, n, a), groupPercent[n][a]) << n << a;

    // The text file holds the same figures.
    const QString path = QDir(base).filePath(QStringLiteral("group.txt"));
    {
        testsupport::OutputDialogs dialogs(0, path);
        group.writeText();
    }
    const QStringList lines = testsupport::fileLines(path);
    ASSERT_GE(lines.size(), 16);
    EXPECT_EQ(lines[4], QStringLiteral("Испытуемый 2            \t\t 1,0 (3,0  -3,0  1,0)\t"
                                       " 5,0 (5,0  -4,0  4,0)\t 17,5 (7,5  7,5  2,5)"));
    EXPECT_EQ(lines[7], QStringLiteral("Совместимость группы в целом\t 2,7 (2,7  -1,3  1,3)\t"
                                       " 6,7 (4,7  -2,0  4,0)\t 14,7 (6,7  4,7  3,3)\t"));
    EXPECT_EQ(lines[10], QStringLiteral("группы в целом"));
    EXPECT_EQ(lines[13], QStringLiteral("  Обобщенная совместимость\t\t  92,5 [+]\t\t  81,4 [+]\t\t"
                                        "  59,2 [—]"));
    EXPECT_EQ(lines[15], QStringLiteral("  Инициация\t\t\t  92,8 [+]\t\t  88,9 [+]\t\t  73,9 [—]"));

    // So does the report; its marks of the means read K against 36 at 75 %: 13.5, 17.5, 13.0
    // and 14.7 of Аффект fall below (36 − 9), the others do not.
    const QString report =
        testsupport::previewedReportText([&] { group.print(); }, QDir(base).filePath(QStringLiteral("g.pdf")))
            .simplified();
    for (const char* expected :
         {"3,0 (2,0 0,0 1,0) [+]", "7,0 (3,0 1,0 3,0) [+]", "13,5 (6,5 3,5 3,5) [—]",
          "17,5 (7,5 7,5 2,5) [—]", "8,0 (6,0 -3,0 5,0) [+]", "13,0 (6,0 3,0 4,0) [—]",
          "2,7 (2,7 -1,3 1,3) [+]", "6,7 (4,7 -2,0 4,0) [+]", "14,7 (6,7 4,7 3,3) [—]",
          "92,5 [+]", "85,0 [+]", "73,9 [—]", "81,7 [+]"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                  << report.toStdString();
}

// The dyad window compares the main window's subject, whoever is listed first: printed or saved
// at once, its dyads are that subject's.
TEST_F(BrantisWindow, TheDyadWindowComparesTheMainWindowsSubject) {
    startWithThreeOfTheTable();
    TFormComp dyads(window.get(), *window->TblSbj, *window->tblRslt);
    EXPECT_EQ(dyads.reference(), 1);
    EXPECT_EQ(dyads.LblSbj->text(), QStringLiteral("Испытуемый 2"));
    EXPECT_EQ(dyads.lblDiad->text(), QStringLiteral("Диада: Испытуемый 2 – группа"));
    // Б with А and with В (the table above), and Б's means on its own row.
    EXPECT_EQ(gridText(dyads.strGridCr, 0, 2), QStringLiteral(" 18 (8  8  2)"));
    EXPECT_EQ(gridText(dyads.strGridCr, 2, 1), QStringLiteral(" 6 (8  -8  6)"));
    EXPECT_EQ(gridText(dyads.strGridCr, 1, 0), QStringLiteral(" 1,0 (3,0  -3,0  1,0)"));
    EXPECT_EQ(gridText(dyads.strGridComp, 1, 1), QStringLiteral("  72,2 [—]"));

    const QString path = QDir(base).filePath(QStringLiteral("dyads.txt"));
    {
        testsupport::OutputDialogs dialogs(0, path);
        dyads.writeText();
    }
    const QStringList lines = testsupport::fileLines(path);
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[1], QStringLiteral("Испытуемый 2"));
    EXPECT_EQ(lines[4], QStringLiteral("Испытуемый 1            \t\t 0 (2  -2  0)\t\t 4 (2  0  2)\t"
                                       "\t 18 (8  8  2)"));
    const QString report =
        testsupport::previewedReportText([&] { dyads.print(); }, QDir(base).filePath(QStringLiteral("d.pdf")))
            .simplified();
    EXPECT_TRUE(report.contains(QStringLiteral("испытуемого Испытуемый 2 Включение")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Диада: Испытуемый 2 – группа")));
    EXPECT_TRUE(report.contains(QStringLiteral("18 (8 8 2) [—]")));
}

TEST_F(BrantisWindow, TooFewSubjectsForCompatibility) {
    addScoredRow(1, {5, 3, 5, 3, 5, 3});
    start(1);
    TFormGrp group(window.get(), *window->TblSbj, *window->tblRslt);
    EXPECT_EQ(messages.last(), QStringLiteral(" Не хватает данных для анализа совместимости."));
    EXPECT_FALSE(group.btnPrint->isEnabled());
}

TEST_F(BrantisWindow, TheReportRendersTheResult) {
    addScoredRow(1, {5, 3, 5, 3, 5, 3});
    start(1);
    QList<ReportScale> scales = ReadReportScales(*window->TblScl, window->scores(), window->stens());
    TFormRep rep({QStringLiteral("Испытуемый 1"), {}, QStringLiteral("м"), QStringLiteral("15.03.1980"),
                  QStringLiteral("25 лет 0 мес"), QStringLiteral("15.03.2005")},
                 QStringLiteral("м"), window->scores(), scales);
    const QString pdf = QDir(base).filePath(QStringLiteral("r.pdf"));
    ASSERT_TRUE(rep.savePdf(pdf));
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Опросник межличностных отношений")));
    EXPECT_TRUE(text.contains(QStringLiteral("Пол: мужской")));
    EXPECT_TRUE(text.contains(QStringLiteral("Шкала 1. Экстремально высокий балл 9 (10)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Высокий текст 1")));
}

// A special scale keeps the framework's layout of the distribution, item after item with the
// options in order: (item 1, answer 1) is the first word, (item 54, answer 6) word 323.
TEST_F(BrantisWindow, ASpecialScaleRoundTripsInTheFrameworksLayout) {
    Answers a = blankAnswers();
    a[0] = 1;
    a[53] = 6;
    a[1] = 3;
    addRow(1, EncodeResp(a), 3, kItemCount);
    UnitSpclScl::TSpclSclTest test = BrantisDistribution();
    test.RsltTable = QStringLiteral("BrantisRslt");
    test.QstnTable = QStringLiteral("BrantisQStns");
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    sbj.open();
    const UnitSpclScl::TSample sample = UnitSpclScl::ReadSample(test, database, sbj);
    UnitSpclScl::TDistribution d(test, sample);  // it keeps a reference to the sample
    d.countSample();
    UnitSpclScl::TSpclScale scale;
    scale.NameScl = QStringLiteral("Проба");
    scale.Smpl = d.sampleSize();
    ASSERT_TRUE(d.toValScl(scale.ValScl));
    db::Table sp(database, QStringLiteral("TblSpScale"));
    UnitSpclScl::OpenSpclSclTable(sp, kNoTest);
    const int no = UnitSpclScl::SaveScaleAs(sp, kNoTest, scale);
    UnitSpclScl::TSpclScale back;
    ASSERT_TRUE(UnitSpclScl::LoadScale(sp, no, back));
    EXPECT_EQ(sp.asInt("NoTest"), kNoTest);
    EXPECT_EQ(back.ValScl[0], 1);
    EXPECT_EQ(back.ValScl[6 + 3 - 1], 1);
    EXPECT_EQ(back.ValScl[323], 1);
    EXPECT_EQ(back.ValScl[324], 0);
    UnitSpclScl::TSample none;
    none.itemCount = kItemCount;
    UnitSpclScl::TDistribution stored(test, none);
    stored.loadStored(back.ValScl, back.Smpl, 0, 0, {});
    EXPECT_EQ(stored.count(6, 54), 1);
    EXPECT_EQ(stored.count(1, 1), 1);
}

}  // namespace
}  // namespace brantis
