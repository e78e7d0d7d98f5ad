#include "UnitEys.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QTest>

#include "../ProjectiveInstall.h"
#include "UnitTest.h"
#include "framework/Unitslct.h"
#include "framework/testsupport/DatabaseFaults.h"
#include "framework/testsupport/ModalWatcher.h"

using namespace varnel;
using testsupport::ModalWatcher;

namespace {

// Two subjects; the first has two rows, the second one; the window starts on the first.
class VarnelWindow : public ProjectiveDb {
protected:
    void SetUp() override
    {
        ProjectiveDb::SetUp();
        base = dir.filePath(QStringLiteral("inst"));
        QDir().mkpath(base);
        inst = makeProjectiveInstallation(base, kFolderWord);
        db::Table sbj(inst, QStringLiteral("tblSubjects"));
        sbj.open();
        first = addSubject(sbj, QStringLiteral("Андреева"));
        second = addSubject(sbj, QStringLiteral("Борисов"));
        a1 = addRow(first, "34251607", "34251607");
        a2 = addRow(first, "01234567", "");
        b1 = addRow(second, "", "");
        QDir::setCurrent(base);
    }
    void TearDown() override
    {
        window.reset();
        QDir::setCurrent(QDir::tempPath());
        ProjectiveDb::TearDown();
    }

    qint64 addRow(int noSbj, const char* c1, const char* c2)
    {
        LushEdit e;
        e.noSbj = noSbj;
        e.choices = {QByteArray(c1).leftJustified(8, ' '), QByteArray(c2).leftJustified(8, ' ')};
        ColourResult r;
        return StoreLushEdit(inst, e, false, r);
    }

    QByteArray resp(qint64 noT)
    {
        db::Table t(inst, QStringLiteral("LushRslt"));
        t.open();
        return t.locate("NoT", noT) ? t.asBytes("Resp") : QByteArray();
    }
    QChar status(int noSbj)
    {
        db::Table t(inst, QStringLiteral("tblSubjects"));
        t.open();
        t.locate("NoSbj", noSbj);
        return t.asString("Test").at(13);
    }
    int rowCount(int noSbj)
    {
        db::Table t(inst, QStringLiteral("LushRslt"));
        t.open();
        t.setFilter(QStringLiteral("NoSubject=%1").arg(noSbj));
        t.setFiltered(true);
        return t.recordCount();
    }

    TFormEys& start(int subject, qint64 noT)
    {
        window = std::make_unique<TFormEys>();
        EXPECT_TRUE(window->start(QStringLiteral("%1|%2|14|").arg(noT).arg(subject)));
        window->show();
        return *window;
    }

    // Answers the saving dialog with the password and the given choice.
    static void save(QWidget* w, int choice)
    {
        if (auto* dlg = qobject_cast<UnitC0mm0n::TFormslct*>(w)) {
            QTest::keyClicks(dlg->EditPW, QStringLiteral("12"));
            QTest::keyClick(dlg->EditPW, Qt::Key_Return);
            dlg->RgSaveGroup->button(choice)->setChecked(true);
            dlg->btnOk->click();
        }
    }

    QString base;
    db::DatabasePtr inst;
    int first = 0, second = 0;
    qint64 a1 = 0, a2 = 0, b1 = 0;
    std::unique_ptr<TFormEys> window;
};

}  // namespace

TEST_F(VarnelWindow, OpensOnTheShellsSubjectAndRow)
{
    TFormEys& w = start(first, a1);
    EXPECT_EQ(w.TblRslt->asInt64("NoT"), a1);
    EXPECT_EQ(w.result.Choice[0], QByteArray("34251607"));
}

TEST_F(VarnelWindow, PendingEditsAreStoredIntoTheirOwnRowAfterTheSubjectChanged)
{
    TFormEys& w = start(first, a2);
    w.EditorRow = 1;
    w.EditorCursor[1] = 1;
    for (int c : {7, 0, 6, 1, 5, 2, 4, 3})
        w.PlaceOrRemove(c);
    ASSERT_TRUE(w.pending.has_value());
    EXPECT_TRUE(w.btnSave->isEnabled());
    answers = {QMessageBox::Yes};
    w.tblSbj->locate("NoSbj", second);
    EXPECT_TRUE(messages.contains(QStringLiteral("Результаты не сохранены. Сохранить?")));
    EXPECT_EQ(resp(a2), QByteArray("0123456770615243"));
    EXPECT_EQ(resp(b1), QByteArray(16, ' '));  // the row now current stays as it was
    EXPECT_EQ(status(first), QLatin1Char('*'));
    EXPECT_EQ(status(second), QLatin1Char('0'));
    EXPECT_FALSE(w.pending.has_value());
    EXPECT_EQ(w.tblSbj->asInt("NoSbj"), second);
}

TEST_F(VarnelWindow, EditsOnASubjectWithoutRowsAreKeptInANewRow)
{
    db::Table sbj(inst, QStringLiteral("tblSubjects"));
    sbj.open();
    const int third = addSubject(sbj, QStringLiteral("Васильев"));
    TFormEys& w = start(third, 0);
    for (int c : {3, 4, 2, 5, 1, 6, 0, 7})
        w.PlaceOrRemove(c);
    answers = {QMessageBox::Yes};
    w.tblSbj->locate("NoSbj", first);
    EXPECT_EQ(rowCount(third), 1);
}

TEST_F(VarnelWindow, ResetOfTheOnlyCompleteRowTurnsTheStatusBack)
{
    TFormEys& w = start(first, a1);
    ASSERT_EQ(status(first), QLatin1Char('*'));
    w.EditorRow = 0;
    w.ResetChoiceCommand();
    EXPECT_EQ(resp(a1), QByteArray("        34251607"));
    EXPECT_EQ(status(first), QLatin1Char('0'));
}

TEST_F(VarnelWindow, AFinishedTestingIsSavedWhileASubjectFilterIsOn)
{
    TFormEys& w = start(second, b1);
    UnitC0mm0n::FilterOn = true;
    ModalWatcher handler([](QWidget* dlg) { save(dlg, 0); });
    w.SaveAfterColourTest({QByteArray("34251607"), QByteArray("70615243")});
    UnitC0mm0n::FilterOn = false;
    EXPECT_EQ(rowCount(second), 2);
    EXPECT_EQ(status(second), QLatin1Char('*'));
    EXPECT_EQ(w.TblRslt->asBytes("Resp"), QByteArray("3425160770615243"));
    EXPECT_FALSE(messages.contains(QStringLiteral("Эта операция возможна только после сброса фильтра")));
}

TEST_F(VarnelWindow, TestingOnTheCardScreenStoresBothRounds)
{
    TFormEys& w = start(second, b1);
    w.settings.Seed = 12345;
    w.settings.CardsToPick = 7;
    ModalWatcher handler([](QWidget* dlg) {
        if (auto* screen = qobject_cast<TFormTest*>(dlg)) {
            for (int round = 0; round < 2; ++round)
                for (int k = 0; k < 7; ++k) {
                    int card = 1;
                    while (!screen->Panels[card - 1]->isVisible())
                        ++card;
                    QTest::mouseClick(screen->Panels[card - 1], Qt::LeftButton);
                }
        } else {
            save(dlg, 1);  // replace the current row
        }
    });
    w.TestFlow();
    EXPECT_EQ(rowCount(second), 1);
    const QByteArray r = resp(b1);
    EXPECT_TRUE(IsValidChoice(r.left(8))) << r.constData();
    EXPECT_TRUE(IsValidChoice(r.mid(8))) << r.constData();
    EXPECT_EQ(status(second), QLatin1Char('*'));
}

// A save the database refuses keeps the choices; once the lock is gone "Повторить" stores the
// row whole, the status mark with it.
TEST_F(VarnelWindow, SaveAgainstAHeldLockIsKeptAndTheNextTryLandsWhole)
{
    TFormEys& w = start(second, b1);
    testsupport::SaveFault fault(testsupport::SaveFault::Lock, base, inst,
                                 QStringLiteral("LushRslt"), w.database);
    int rowsWhileFailing = -1;
    fault.answerFailures([&] { rowsWhileFailing = rowCount(second); });
    ModalWatcher handler([](QWidget* dlg) { save(dlg, 0); });
    w.SaveAfterColourTest({QByteArray("34251607"), QByteArray("70615243")});
    ASSERT_EQ(fault.failures.size(), 2);
    EXPECT_TRUE(fault.failures[0].contains(QStringLiteral("База данных занята")));
    EXPECT_EQ(rowsWhileFailing, 1);
    EXPECT_EQ(rowCount(second), 2);
    EXPECT_EQ(status(second), QLatin1Char('*'));
    EXPECT_EQ(w.TblRslt->asBytes("Resp"), QByteArray("3425160770615243"));
}
