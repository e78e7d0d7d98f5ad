/*
 * Drives the dialog through its public controls against a tblInit filled for each test. One test
 * follows a successful store into record 8 and the shell's options, the other a store that fails
 * because that record does not exist.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>

#include "ShellFixture.h"
#include "ShellTables.h"
#include "UnitInitNet.h"
#include "db/Table.h"

using namespace shell;

namespace {

class InitNetTest : public ShellFixture {
protected:
    // Numbers the records from 1 and puts btnSz into record 8; the others get 2, which makes a
    // write to the wrong record visible. With fewer than 8 records btnSz goes unused.
    void fillInit(int records, int btnSz) {
        db::Table init(db, QStringLiteral("tblInit"));
        init.open();
        for (int r = 1; r <= records; ++r) {
            init.append();
            init.setValue(QStringLiteral("NoFnt"), r);
            init.setValue(QStringLiteral("BtnSz"), r == 8 ? btnSz : 2);
            init.post();
        }
    }
};

TEST_F(InitNetTest, AcceptStoresTheControlsIntoRecordEight) {
    fillInit(10, 13);
    db::Table init(db, QStringLiteral("tblInit"));
    NetOptions options = ReadNetOptions(init);
    TFormInitNet dialog(options, init, root);
    dialog.show();
    // The stored 13 reads as speed 1, replacement on and reset off, and speed 1 puts the bar at 2
    // - 1 = 1.
    EXPECT_EQ(dialog.sbSpeed->value(), 1);
    EXPECT_TRUE(dialog.CBoxInput->isChecked());
    EXPECT_FALSE(dialog.CBoxOutput->isChecked());
    EXPECT_FALSE(dialog.CBoxOutput->isEnabled());
    EXPECT_FALSE(dialog.btnOk->isEnabled());

    // Reset comes back only through the standard settings.
    dialog.btnInit->click();
    EXPECT_TRUE(dialog.CBoxOutput->isChecked());
    dialog.sbSpeed->setValue(2);
    // The standard settings cleared this box, so it is ticked again to store a mix that differs
    // from the defaults.
    dialog.CBoxInput->setChecked(true);
    ASSERT_TRUE(dialog.btnOk->isEnabled());
    dialog.btnOk->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(dialog.btnOk->isEnabled());
    EXPECT_EQ(fieldOf(QStringLiteral("tblInit"), QStringLiteral("NoFnt"), 8, QStringLiteral("BtnSz")).toInt(), 4);
    // Bar position 2 is stored as speed 0.
    EXPECT_EQ(options, (NetOptions{0, true, true}));
    EXPECT_EQ(fieldOf(QStringLiteral("tblInit"), QStringLiteral("NoFnt"), 7, QStringLiteral("BtnSz")).toInt(), 2);
}

TEST_F(InitNetTest, FailedStoreKeepsTheShellsOptions) {
    fillInit(7, 0);
    db::Table init(db, QStringLiteral("tblInit"));
    NetOptions options{2, false, false};
    TFormInitNet dialog(options, init, root);
    dialog.show();
    dialog.CBoxInput->setChecked(true);
    dialog.btnOk->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("He удалось сохранить установки."));
    EXPECT_EQ(options, (NetOptions{2, false, false}));
    // The bar stood at 0 for speed 2; the failed store moved it to the default speed 0, while
    // options above kept 2.
    EXPECT_EQ(dialog.sbSpeed->value(), 2);
    EXPECT_FALSE(dialog.CBoxInput->isChecked());
    EXPECT_TRUE(dialog.CBoxOutput->isChecked());
}

}  // namespace
