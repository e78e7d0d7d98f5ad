/*
 * Drives the real options window over a tblInit table and checks three sides: widget geometry, the
 * global settings and what reached the table. A test calls fill first and open second, since the
 * loader reads the table. The row count picks the case: 20 rows include record 17, 5 rows do not.
 */
#include "framework/windows/UnitOptn.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>

#include "db/Table.h"
#include "framework/testsupport/FrameworkFixture.h"
#include "framework/testsupport/ModalWatcher.h"

using namespace UnitC0mm0n;

namespace {

// tblInit with `rows` records; the window's loader reads record 17 over Arial defaults.
class OptionsWindow : public FrameworkFixture {
  protected:
    // Records get only their NoFnt number, so any look found in record 17 later was written by the
    // window.
    void fill(int rows) {
        table = std::make_unique<db::Table>(db, u"tblInit"_qs);
        table->open();
        for (int n = 1; n <= rows; ++n) {
            table->append();
            table->setValue(u"NoFnt"_qs, n);
            table->post();
        }
        TDspSettings d;
        d.clWnd = d.clFrm = 0xC0C0C0;
        SetFontSetting(u"Arial"_qs, 12, 0, 204, 0, 0xC0C0C0, 0, d.FntTxt);
        SetFontSetting(u"Arial"_qs, 10, fsBold, 204, 0xFFFFFF, 0x808000, 0, d.FntPrss);
        SetFontSetting(u"Arial"_qs, 10, 0, 204, 0, 0xC0C0C0, 0, d.FntFree);
        def = d;
    }
    // The loader runs inside show(), not at construction, so CurDspSettings and DspRowFound are
    // valid once this returns.
    std::unique_ptr<TFormOptn> open() {
        auto w = std::make_unique<TFormOptn>(nullptr, table.get(), [this] {
            DefDspSettings = def;
            return LoadDspRecord(*table, 17, def, CurDspSettings);
        });
        w->show();
        return w;
    }
    // Reads through a second table object, so it reports what was posted rather than the window's
    // own record buffer.
    QString stored(const QString& field) {
        db::Table t(db, u"tblInit"_qs);
        t.open();
        return t.locate(u"NoFnt"_qs, 17) ? t.asString(field) : QString();
    }

    std::unique_ptr<db::Table> table;
    TDspSettings def;
};

}  // namespace

// A larger pressed font widens both model buttons; "Принять" stores it with the width.
TEST_F(OptionsWindow, LargerPressedFontWidensButtonsAndIsStored) {
    fill(20);
    auto w = open();
    EXPECT_FALSE(w->BtnOk->isEnabled());
    const int before = w->PnlPress->width();
    EXPECT_EQ(w->PnlFree->width(), before);
    // The distance between the two left edges less one width is the gap, which layoutModel makes
    // equal to the button height.
    EXPECT_EQ(w->PnlFree->x() - w->PnlPress->x() - before, w->PnlPress->height());
    {
        // The font dialog blocks inside modelClicked, so the watcher must exist before the call to
        // answer it.
        testsupport::ModalWatcher watcher([](QWidget* d) {
            if (auto* f = qobject_cast<QFontDialog*>(d)) {
                QFont font = f->currentFont();
                font.setPointSize(20);
                f->setCurrentFont(font);
                f->accept();
            }
        });
        w->modelClicked(2, Qt::LeftButton);
    }
    EXPECT_GT(w->PnlPress->width(), before);
    EXPECT_EQ(w->PnlFree->width(), w->PnlPress->width());
    EXPECT_EQ(CurDspSettings.FntPrss.Size, 20);
    ASSERT_TRUE(w->BtnOk->isEnabled());
    w->BtnOk->click();
    EXPECT_FALSE(w->BtnOk->isEnabled());
    // The bars make 20 a whole field; the 20 in character set 204 would not match.
    EXPECT_TRUE(stored(u"FntPrss"_qs).contains(u"|20|"_qs)) << stored(u"FntPrss"_qs).toStdString();
    EXPECT_EQ(stored(u"BtnSz"_qs).toInt(), BtnTxtWidth);
    EXPECT_EQ(w->PnlPress->width(), BtnTxtWidth + AnswerPanelHeight(BtnTxtWidth));
    EXPECT_TRUE(messages.isEmpty());
}

// A cancelled colour dialog keeps the colour; defaults and "Ok" without "Принять" store nothing.
TEST_F(OptionsWindow, CancelAndDefaultsWithoutAcceptStoreNothing) {
    fill(20);
    auto w = open();
    const TColor frame = CurDspSettings.clFrm;
    {
        testsupport::ModalWatcher watcher([](QWidget* d) {
            if (auto* c = qobject_cast<QColorDialog*>(d)) {
                // Red is picked before rejecting, so a colour taken over despite the cancel would
                // show up.
                c->setCurrentColor(Qt::red);
                c->reject();
            }
        });
        w->modelClicked(1, Qt::RightButton);
    }
    EXPECT_EQ(CurDspSettings.clFrm, frame);
    w->btnDefClick();
    EXPECT_EQ(CurDspSettings.FntPrss, def.FntPrss);
    w->btnClose->click();
    EXPECT_EQ(stored(u"FntPrss"_qs), QString());
}

// Without the test's record "Принять" says the choice was not stored and writes nothing.
TEST_F(OptionsWindow, MissingRecordIsReportedNotSilentlySkipped) {
    fill(5);
    auto w = open();
    EXPECT_FALSE(DspRowFound);
    // Loading leaves BtnOk disabled, and click() on a disabled button does nothing; restoring the
    // defaults enables it.
    w->btnDefClick();
    w->BtnOk->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"Настройки не сохранены"_qs));
    db::Table t(db, u"tblInit"_qs);
    t.open();
    // Still five: the missing record was not added.
    EXPECT_EQ(t.recordCount(), 5);
    EXPECT_EQ(AnswerPanelHeight(65), 35);
}
