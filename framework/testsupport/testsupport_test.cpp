/*
 * Checks the test helpers themselves: which windows ModalWatcher hands over and how often, and
 * whether the installation helpers give usable databases and independent copies. The watcher tests
 * nest modal dialogs: a zero timer fires inside the exec() of the outer dialog, so its code runs
 * while that dialog is open. Each handler records what it was given, and the record is compared
 * once the dialogs have closed.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "db/Table.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/TestInstallation.h"

using namespace testsupport;

TEST(ModalWatcher, HandsEachNewModalWindowOverOnce) {
    QDialog outer;
    outer.setObjectName(QStringLiteral("outer"));
    QDialog inner(&outer);
    inner.setObjectName(QStringLiteral("inner"));
    QStringList handled;
    // The outer window, once the watcher has it, opens another on top of itself, as a test
    // screen opens its instruction, and stays open after that one has closed: long enough to be
    // handed over a second time.
    QTimer::singleShot(0, &outer, [&] {
        // Waiting for the first hand-over fixes the order of the record: inner does not open until
        // outer has been seen.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !handled.isEmpty(); }, 10000));
        inner.exec();
        pumpEvents(50);
        outer.accept();
    });
    {
        ModalWatcher watcher([&](QWidget* w) {
            handled << w->objectName();
            // Only inner is closed here. The timer's code closes outer, which is therefore active
            // again for a while after inner has gone.
            if (w == &inner) inner.accept();
        });
        outer.exec();
    }
    EXPECT_EQ(handled, (QStringList{QStringLiteral("outer"), QStringLiteral("inner")}));
}

TEST(ModalWatcher, LeavesAWindowAlreadyActiveAlone) {
    QDialog open;
    QDialog later(&open);
    QStringList handled;
    QTimer::singleShot(0, &open, [&] {
        // The watcher is created while open is already running, so open must not be recorded,
        // either while events are pumped or after later has closed. Accepting later ends its
        // exec(), which lets the timer's code go on to close open.
        ModalWatcher watcher([&](QWidget* w) {
            handled << (w == &open ? QStringLiteral("open") : QStringLiteral("later"));
            if (w == &later) later.accept();
        });
        pumpEvents(50);
        later.exec();
        open.accept();
    });
    open.exec();
    EXPECT_EQ(handled, QStringList{QStringLiteral("later")});
}

TEST(TestInstallation, AliasDatabaseHasTheSchemaAndTheRunFlagSet) {
    QTemporaryDir dir;
    auto database = makeAliasDatabase(dir.path(), {QStringLiteral("shell.sql")});
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("DBNetKvari0"))));
    EXPECT_TRUE(runFlag(database));
    setRunFlag(database, false);
    EXPECT_FALSE(runFlag(database));
    EXPECT_TRUE(db::Table(database, QStringLiteral("tblSubjects")).exists());
    // The exception of schemaScript passes through makeAliasDatabase. A separate folder keeps this
    // attempt away from the database checked above.
    EXPECT_THROW(makeAliasDatabase(dir.filePath(QStringLiteral("other")),
                                   {QStringLiteral("no-such-script.sql")}),
                 db::Error);
}

TEST(TestInstallation, SetupToolInstallationsAreSeparateCopies) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
    ASSERT_TRUE(makeInstallation(a, QStringLiteral("Jandor")));
    ASSERT_TRUE(makeInstallation(b, QStringLiteral("Jandor")));
    EXPECT_TRUE(QDir(a).exists(QStringLiteral("Jandor")));
    EXPECT_FALSE(QDir(QDir(a).filePath(QStringLiteral("Instructions"))).isEmpty());
    QFile pw(QDir(a).filePath(QStringLiteral("PssWrd")));
    ASSERT_TRUE(pw.open(QIODevice::ReadOnly));
    EXPECT_EQ(pw.readAll(), QByteArray("12"));

    // A subject added to one installation is not in the other.
    auto first = db::Database::openFolder(QDir(a).filePath(QStringLiteral("DBNetKvari0")));
    auto second = db::Database::openFolder(QDir(b).filePath(QStringLiteral("DBNetKvari0")));
    db::Table sa(first, QStringLiteral("tblSubjects")), sb(second, QStringLiteral("tblSubjects"));
    sa.open();
    sb.open();
    // The count comes from the second copy before the first one changes. Finding before + 1 in the
    // first therefore also shows that both began with the same number of subjects.
    const int before = sb.recordCount();
    sa.append();
    sa.setValue(QStringLiteral("FIO"), QStringLiteral("Новый"));
    sa.post();
    // The second table is read again before its count is compared, so that a row reaching it
    // through a shared database would show up.
    sb.refresh();
    EXPECT_EQ(sa.recordCount(), before + 1);
    EXPECT_EQ(sb.recordCount(), before);
}
