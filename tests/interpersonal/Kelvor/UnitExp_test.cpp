#include "UnitExp.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "KelvorOptn.h"
#include "KelvorRows.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/ModalWatcher.h"
#include "ui/Messages.h"

using namespace kelvor;
using UnitC0mm0n::CurDspSettings;

namespace {

class SituationScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        LoadDspSettings(nullptr);
        ui::setMessageHandler([this](const ui::MessageRequest& m) {
            messages << m.text;
            return ui::Button(QMessageBox::Ok);
        });
    }
    void TearDown() override { ui::setMessageHandler({}); }

    // Runs the screen over cells, the instruction of a testing answered, and hands it to act
    // while it is shown; returns the situations done when it closed.
    int run(Cells& cells, bool testing, int done, const std::function<void(TFormExp&)>& act) {
        TFormExp screen(nullptr, cells, QVector<QByteArray>(18), testing, done);
        testsupport::ModalWatcher watcher([&](QWidget* w) {
            if (w == &screen) {
                QCoreApplication::processEvents();
                act(screen);
                if (screen.isVisible()) QTest::keyClick(&screen, Qt::Key_F10, Qt::AltModifier);
            } else {
                QTest::keyClick(w, Qt::Key_Space);  // the instruction
            }
        });
        screen.exec();
        return screen.doneCount();
    }

    static void markSituation(TFormExp& s) {
        for (int j = 1; j <= 18; ++j) s.clickBox(j);
    }

    QStringList messages;
};

}  // namespace

// A new testing opens on situation 1, statement 1, "Выход" hidden; three clicks on a box give
// "Х", "0", "Х"; leaving a situation with a blank box is refused and highlights the blank one;
// Alt+F10 keeps the marks of the situation on screen.
TEST_F(SituationScreen, MarksRefusalAndBreakOff) {
    Cells cells = blankCells();
    run(cells, true, 0, [&](TFormExp& s) {
        EXPECT_EQ(s.curSituation(), 1);
        EXPECT_EQ(s.curStatement(), 1);
        EXPECT_FALSE(s.btnPrior->isEnabled());
        EXPECT_TRUE(s.btnExit->isHidden());
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            s.clickBox(5);
            seen << s.boxText(5);
        }
        EXPECT_EQ(seen, (QStringList{QStringLiteral("Х"), QStringLiteral("0"), QStringLiteral("Х")}));
        for (int j = 1; j <= 18; ++j)
            if (j != 7) s.clickBox(j == 5 ? 6 : j);  // statement 7 stays blank
        s.clickBox(5);
        QTest::keyClick(&s, Qt::Key_Right);
        EXPECT_EQ(s.curSituation(), 1);
        EXPECT_EQ(s.curStatement(), 7);
    });
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "Переход к другому заданию невозможен. Не все предложения помечены.")});
    EXPECT_EQ(cells[cellIndex(1, 7)], kBlank);
    EXPECT_EQ(cells[cellIndex(1, 5)], kSecond);
    EXPECT_EQ(cells[cellIndex(1, 1)], kFirst);
}

// A testing continued after five done situations with marks in situation 6 up to statement 10
// opens there on statement 11; finishing the 18th situation shows "Выход" at once.
TEST_F(SituationScreen, ContinuedTestingAndExit) {
    Cells cells = blankCells();
    for (int i = 0; i < cellIndex(6, 11); ++i) cells[i] = kSecond;
    const int done = run(cells, true, 5, [&](TFormExp& s) {
        EXPECT_EQ(s.curSituation(), 6);
        EXPECT_EQ(s.curStatement(), 11);
        EXPECT_TRUE(s.btnPrior->isEnabled());
        for (int sit = 6; sit <= 18; ++sit) {
            markSituation(s);
            if (sit < 18) s.nextSituation();
        }
        EXPECT_FALSE(s.btnExit->isHidden());
        s.btnExit->click();
    });
    EXPECT_EQ(done, 18);
    EXPECT_EQ(CalcRawScores(cells).summ, 18);
}

// Viewing turns round at the ends with the arrows and PageUp/PageDown, and changes nothing.
TEST_F(SituationScreen, ViewWrapsAndChangesNothing) {
    Cells cells(kCells, kFirst);
    const Cells before = cells;
    run(cells, false, 18, [&](TFormExp& s) {
        EXPECT_FALSE(s.btnExit->isHidden());
        QTest::keyClick(&s, Qt::Key_Left);
        EXPECT_EQ(s.curSituation(), 18);
        EXPECT_FALSE(s.btnNext->isEnabled());
        QTest::keyClick(&s, Qt::Key_PageDown);
        EXPECT_EQ(s.curSituation(), 1);
        s.clickBox(3);
        QTest::keyClick(&s, Qt::Key_0);
        EXPECT_EQ(s.boxText(3), QStringLiteral("Х"));
        EXPECT_TRUE(s.LblInfo->text().contains(QStringLiteral("PageDn")));
    });
    EXPECT_EQ(cells, before);
}

// BtnSz packs the wider width and the taller height, negated when the ordinary font is the
// taller one; the screen then lays its boxes in that font.
TEST(KelvorOptions, PackedSizeAndTooLargeFont) {
    EXPECT_EQ(PackedBtnSz(QSize(595, 18), QSize(500, 16)), 0x00120253);
    EXPECT_EQ(PackedBtnSz(QSize(500, 16), QSize(595, 18)), -0x00120253);
    EXPECT_EQ(PackedBtnSz(QSize(500, 18), QSize(595, 18)), 0x00120253);

    LoadDspSettings(nullptr);
    QStringList messages;
    ui::setMessageHandler([&](const ui::MessageRequest& m) {
        messages << m.text;
        return ui::Button(QMessageBox::Ok);
    });
    TFormOptn w(nullptr, nullptr, QByteArray());
    UnitC0mm0n::TFontSetting huge = CurDspSettings.FntPrss;
    huge.Size = 30;
    const QFont before = w.LblPress->font();
    EXPECT_FALSE(w.setSampleFont(true, huge));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Слишком большой размер шрифта.")});
    EXPECT_EQ(w.LblPress->font(), before);

    // A larger ordinary font, accepted without a record 26: in force for this run, BtnSz negative.
    UnitC0mm0n::TFontSetting big = CurDspSettings.FntFree;
    big.Size = 13;
    ASSERT_TRUE(w.setSampleFont(false, big));
    w.btnOkClick();
    EXPECT_LT(CurDspSettings.BtnSz, 0);
    EXPECT_EQ(CurDspSettings.FntFree.Size, 13);
    ASSERT_TRUE(UnitC0mm0n::UnstoredDspSettings);
    w.btnDefClick();
    EXPECT_EQ(CurDspSettings.BtnSz, 0x00120253);
    UnitC0mm0n::UnstoredDspSettings.reset();
    ui::setMessageHandler({});
}
