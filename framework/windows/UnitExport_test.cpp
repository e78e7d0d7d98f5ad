/*
 * Opens the export dialog several times in a row and follows the globals that carry the choice
 * from one dialog to the next. The blocks of the first test depend on their order, as each later
 * one starts from the scope the last one left.
 */
#include "framework/windows/UnitExport.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "framework/core/UnitC0mm0n.h"

using namespace UnitC0mm0n;

// The scope survives a cancelled dialog in its low bits and is preselected next time.
TEST(ExportScopeDialog, ChoiceCancelAndPreselection) {
    ExportScope = 0;
    ExportSepar = 1;
    {
        TFormExport d;
        d.show();
        EXPECT_TRUE(d.RGroupButtons->button(0)->isChecked());
        EXPECT_TRUE(d.rgSeparButtons->button(0)->isChecked());
        EXPECT_FALSE(d.rgSepar->isEnabled());
        EXPECT_FALSE(ExportChosen(ExportScope));  // open means "not yet chosen"
        d.RGroupButtons->button(2)->click();
        QTest::mouseClick(d.btnExpo, Qt::LeftButton);
        // The whole value is compared, as accepting must also drop the high bits set on showing.
        EXPECT_EQ(ExportScope, 2);
        EXPECT_TRUE(ExportChosen(ExportScope));
    }
    {
        TFormExport d;
        d.show();
        EXPECT_TRUE(d.RGroupButtons->button(2)->isChecked());
        d.RGroupButtons->button(1)->click();
        QTest::mouseClick(d.Button2, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(ExportChosen(ExportScope));
        // Button 1 was clicked but not confirmed, so the low bits still hold the 2 of the first
        // dialog.
        EXPECT_EQ(ExportScope & 15, 2);
    }
    {
        TFormExport d;
        d.show();
        EXPECT_TRUE(d.RGroupButtons->button(2)->isChecked());
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(ExportChosen(ExportScope));
    }
    EXPECT_EQ(ExportSepar, 1);
}

TEST(ExportScopeDialog, EnabledSeparatorGroupSetsTheSeparator) {
    ExportScope = 0;
    // Separator 4 preselects button 3, as buttons count from 0; the click on button 2 below then
    // gives 3.
    ExportSepar = 4;
    TFormExport d;
    d.rgSepar->setEnabled(true);
    d.show();
    EXPECT_TRUE(d.rgSeparButtons->button(3)->isChecked());
    d.rgSeparButtons->button(2)->click();
    EXPECT_EQ(ExportSepar, 3);
    EXPECT_EQ(ExportSeparators.size(), 4);
}
