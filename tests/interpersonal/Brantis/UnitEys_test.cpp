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

namespace brantis {
namespace {

using Screen = UnitC0mm0n::AnswerScreen;

class BrantisWindow : public quest::QuestWindowTest<TFormEys> {
  protected:
    void SetUp() override {
        makeInstallation(QStringLiteral("Brantis"), QStringLiteral("brantis.sql"),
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
        const char* expected[4] = {"  100.0 [+]", "  88.9 [+]", "  88.9 [+]", "  100.0 [+]"};
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(gridText(dyads.strGridComp, n, 0), QString::fromLatin1(expected[n])) << n;
        // The reference's own row holds the means over both others.
        EXPECT_EQ(gridText(dyads.strGridCr, 0, 2), QStringLiteral(" 3.0 (2.0  0.0  1.0)"));
        const QStringList text = dyads.textLines();
        EXPECT_EQ(text[0], QStringLiteral("Коэффициенты совместимости K (rK oK xK) в диадах с "
                                          "участием испытуемого"));
        EXPECT_TRUE(text[5].startsWith(QStringLiteral("Испытуемый 2            \t\t 0 (2  -2  0)")));
    }
    {
        TFormGrp group(window.get(), *window->TblSbj, *window->tblRslt);
        EXPECT_EQ(gridText(group.strGridCr, 1, 1), QStringLiteral(" 1.0 (3.0  -3.0  1.0)"));
        EXPECT_EQ(gridText(group.strGrid1, 0, 0), QStringLiteral(" 2.7 (2.7  -1.3  1.3)"));
        group.chooseGroup();
        EXPECT_EQ(group.lblDiad->text(), QStringLiteral("группы в целом"));
        EXPECT_EQ(gridText(group.strGridComp, 2, 0), QStringLiteral("  92.8 [+]"));
        group.Lvl[0]->setValue(100);
        EXPECT_EQ(gridText(group.strGridComp, 0, 0), QStringLiteral("  92.5 [—]"));
    }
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
