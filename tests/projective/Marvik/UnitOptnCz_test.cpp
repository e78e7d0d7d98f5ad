/*
 * Checks the settings dialog by working it with mouse and keys as a user would, then comparing the
 * settings in memory with the record in the table. Each watcher is set up before the action that
 * opens a dialog, because the modal dialog holds that call until the handler closes it. The last
 * test needs no installation and exercises the colour list alone.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "CzColours.h"
#include "MarvikTestSupport.h"
#include "UnitMsgD.h"
#include "UnitOptnCz.h"

using namespace marvik_test;
using UnitC0mm0n::TFontSetting;

namespace {

class MarvikSettings : public MarvikInstall {
protected:
    // FntFree and FntSubTest of the test's record in tblInit.DB.
    std::pair<TFontSetting, TFontSetting> storedFonts()
    {
        // Opens a table object of its own on every call, so the result is what has been stored and
        // not what the program holds in memory.
        db::Table t(inst, QStringLiteral("tblInit"));
        t.open();
        t.setRecNo(kStatusPosition);
        std::pair<TFontSetting, TFontSetting> f;
        UnitC0mm0n::StrToFontSetting(t.asString(QStringLiteral("FntFree")), f.first);
        UnitC0mm0n::StrToFontSetting(t.asString(QStringLiteral("FntSubTest")), f.second);
        return f;
    }

    // Opens the sympathy frame colour with a click on the sample and takes the next colour of
    // the list (lime after red).
    static void nextSympathyColour(TFormOptnCz* optn)
    {
        // The point lies in the sympathy area of the left half, which spans x 135 to 248 and y 93
        // to 157.
        QTest::mouseClick(optn->ImgChm, Qt::LeftButton, {}, QPoint(150, 120));
        // A failed ASSERT leaves only this helper; the calling handler goes on, so the dialog
        // still gets closed.
        ASSERT_TRUE(optn->pnlClrs->isVisible());
        EXPECT_EQ(optn->LblClrs->text(), QStringLiteral(" Цвет симпатии X"));
        QTest::keyClick(optn->ColorBox1, Qt::Key_Down);
    }
};

constexpr TColor kLime = 0x00FF00;

}  // namespace

TEST_F(MarvikSettings, AcceptedSettingsAreStoredInTheTestsRecordAndLoadedAgain)
{
    const int subject = addSubject(QStringLiteral("Жукова"));
    TFormCz& w = start(QStringLiteral("0|%1|30|").arg(subject));
    {
        ModalWatcher handler([&](QWidget* dlg) {
            auto* optn = qobject_cast<TFormOptnCz*>(dlg);
            ASSERT_NE(optn, nullptr);
            QTest::mouseClick(optn->CBox[2], Qt::LeftButton);
            EXPECT_FALSE(optn->CBox[0]->isChecked());
            QTest::mouseClick(optn->CheckBox1, Qt::LeftButton);
            nextSympathyColour(optn);
            QTest::mouseClick(optn->BitBtnExcept, Qt::LeftButton);
        });
        w.mnOptn1->trigger();
    }
    const auto [free, sub] = storedFonts();
    // FntFree carries three colours: sympathy in Color, antipathy in BkColor and the screen in
    // Size. Only the first was changed, so the other two show the defaults.
    EXPECT_EQ(free.Color, kLime);
    EXPECT_EQ(free.BkColor, clNavy);
    EXPECT_EQ(free.Size, clGray);
    EXPECT_EQ(sub.Spare, 9);  // background bit and behaviour 2
    EXPECT_EQ(w.settings.SympathyColor, kLime);

    // a new run of the program loads them when the dialog opens
    window.reset();
    TFormCz& again = start(QStringLiteral("0|%1|30|").arg(subject));
    // Clears the behaviour in memory, so a checked third box can only have come from the stored
    // record.
    again.settings.CardBehaviour = 0;
    bool checked = false;
    ModalWatcher reopen([&](QWidget* dlg) {
        auto* optn = qobject_cast<TFormOptnCz*>(dlg);
        ASSERT_NE(optn, nullptr);
        checked = optn->CBox[2]->isChecked();
        // Ok restores the snapshot taken after loading, so the stored lime is still expected
        // below.
        QTest::mouseClick(optn->BitBtn1, Qt::LeftButton);
    });
    again.mnOptn1->trigger();
    EXPECT_TRUE(checked);
    EXPECT_EQ(again.settings.SympathyColor, kLime);
}

TEST_F(MarvikSettings, OkPutsBackTheLoadedValuesWhileTheCloseBoxKeepsTheEditsUnstored)
{
    // Both ways out start from the same red and the same edit to lime: Ok returns to red, the
    // close box leaves lime in force.
    const struct {
        bool viaOk;
        TColor inForce;
    } cases[] = {{true, clRed}, {false, kLime}};
    const int subject = addSubject(QStringLiteral("Зайцев"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viaOk ? "Ok" : "close box");
        TFormCz& w = start(QStringLiteral("0|%1|30|").arg(subject));
        ModalWatcher handler([&](QWidget* dlg) {
            auto* optn = qobject_cast<TFormOptnCz*>(dlg);
            ASSERT_NE(optn, nullptr);
            nextSympathyColour(optn);
            if (c.viaOk)
                QTest::mouseClick(optn->BitBtn1, Qt::LeftButton);
            else
                optn->close();
        });
        w.mnOptn1->trigger();
        EXPECT_EQ(w.settings.SympathyColor, c.inForce);
        // Neither way writes the record, so the table holds red in both cases.
        EXPECT_EQ(storedFonts().first.Color, clRed);
        window.reset();
    }
}

TEST_F(MarvikSettings, ABegunBackgroundTestingCannotBeSwitchedOffBeforeItGoesOn)
{
    const int subject = addSubject(QStringLiteral("Ильина"));
    // six foreground series and the background of series 1 and part of series 2
    CzResponse r;
    r.BackgroundOn = true;
    for (int s = 1; s <= 6; ++s) {
        for (int p = 1; p <= 4; ++p)
            r.PickCode(p, s, p);
        r.PickCode(4, s, 0);
    }
    for (int p = 5; p <= 8; ++p)
        r.PickCode(p, 1, p);
    r.PickCode(8, 1, 0);
    r.PickCode(5, 2, 5);
    r.PickCode(6, 2, 6);
    r.PickCode(6, 2, 0);
    r.RecountPicks();
    // Six foreground series of 4 picks, 4 background picks in series 1 and 2 in series 2 make 24 +
    // 4 + 2 = 30; the calls ending in 0 add nothing to the count.
    ASSERT_EQ(r.PickCount, 30);
    storeResponse(subject, r);
    TFormCz& w = start(QStringLiteral("0|%1|30|").arg(subject));

    // Both start with the opposite of the expected value, so the test also fails if a dialog never
    // appears.
    bool fromMenu = false, fromStart = true;
    {
        ModalWatcher menu([&](QWidget* dlg) {
            auto* optn = qobject_cast<TFormOptnCz*>(dlg);
            ASSERT_NE(optn, nullptr);
            fromMenu = optn->CheckBox1->isEnabled();
            QTest::mouseClick(optn->BitBtn1, Qt::LeftButton);
        });
        w.mnOptn1->trigger();
    }
    EXPECT_TRUE(fromMenu);

    int resumeSeries = 0;
    // One handler serves the whole chain of windows and tells them apart by type: the settings are
    // left with Ok, the choice is answered with continue, and the test screen is closed with
    // Escape.
    ModalWatcher flow([&](QWidget* dlg) {
        if (auto* optn = qobject_cast<TFormOptnCz*>(dlg)) {
            fromStart = optn->CheckBox1->isEnabled();
            EXPECT_TRUE(optn->CheckBox1->isChecked());
            QTest::mouseClick(optn->BitBtn1, Qt::LeftButton);
        } else if (auto* choice = qobject_cast<TFormMsgD*>(dlg)) {
            QTest::mouseClick(choice->btn0, Qt::LeftButton);
        } else if (auto* screen = qobject_cast<TFormExpCz*>(dlg)) {
            // Read while the test screen is open, before Escape ends the run.
            resumeSeries = w.ResumeSeries;
            QTest::keyClick(screen, Qt::Key_Escape);
        }
    });
    QTest::mouseClick(w.pnlStart, Qt::LeftButton);
    EXPECT_FALSE(fromStart);
    // The background series are numbered on from the six foreground ones, so series 2 is 6 + 2 =
    // 8.
    EXPECT_EQ(resumeSeries, 8);  // the background run of series 2
}

TEST(MarvikColourList, KeepsAColourItDoesNotListAndFallsBackWhenACustomOneIsCancelled)
{
    CzColourList list;
    list.setColour(0x123456);
    EXPECT_EQ(list.colour(), 0x123456);
    list.setColour(clRed);
    // An invalid QColor is what a cancelled colour dialog returns, so this replacement plays the
    // cancel without opening a window.
    list.chooser = [](const QColor&) { return QColor(); };
    QList<TColor> chosen;
    QObject::connect(&list, &CzColourList::colourChosen, [&](TColor c) { chosen << c; });
    const int other = list.count() - 1;
    list.setCurrentIndex(other);
    // setCurrentIndex does not send activated, so the user's choice has to be signalled by hand.
    emit list.activated(other);
    EXPECT_EQ(list.colour(), clRed);
    EXPECT_TRUE(chosen.isEmpty());
    list.chooser = [](const QColor&) { return QColor(1, 2, 3); };
    emit list.activated(other);
    // TColor keeps red in the lowest byte and blue in the highest, so red 1, green 2, blue 3 reads
    // 0x030201.
    EXPECT_EQ(list.colour(), 0x030201);
    EXPECT_EQ(chosen, QList<TColor>{0x030201});
}
