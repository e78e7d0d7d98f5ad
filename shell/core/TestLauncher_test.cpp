// Starting a test program and waiting for its run flag, with fake and with real processes.

#include "TestLauncher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

using namespace shell;

namespace {

// Gives every test the same application object, which timers and process starts rely on.
// QCoreApplication keeps references to argc and argv, so both are static. If an application
// already exists, instance stays null and the existing one is returned.
QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "shell_launcher_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return instance ? *instance : *QCoreApplication::instance();
}

// A run flag, a process table and a record of what was started.
struct Fake {
    // An empty optional plays the part of a flag that could not be read.
    std::optional<bool> flag = false;
    bool flagWritable = true;
    bool startWorks = true;
    bool alive = true;
    QStringList flagWrites;
    QString program, workDir;
    QStringList args;
    int starts = 0;

    // The hooks capture this, so the Fake must stay in place and outlive the launcher; the tests
    // declare it first for that reason.
    LaunchHooks hooks() {
        LaunchHooks h;
        h.setRunFlag = [this](bool run) {
            // Recorded before the writable check, so failed attempts show up in flagWrites too.
            flagWrites << (run ? "true" : "false");
            if (!flagWritable) return false;
            flag = run;
            return true;
        };
        h.readRunFlag = [this] { return flag; };
        h.startProcess = [this](const QString& p, const QStringList& a, const QString& w,
                                qint64* pid) {
            ++starts;
            program = p, args = a, workDir = w;
            *pid = 4242;
            // The pid has been filled in even when the start fails, so the launcher must go by the
            // return value.
            return startWorks;
        };
        // Checking the number as well shows that the launcher asks about the pid it was given at
        // the start.
        h.isAlive = [this](qint64 pid) { return pid == 4242 && alive; };
        return h;
    }
};

}  // namespace

TEST(StartParam, NumbersEachFollowedByBar) {
    EXPECT_EQ(buildStartParam(0, 12, 17), "0|12|17|");
    EXPECT_EQ(buildStartParam(345, 12, 17), "345|12|17|");
    EXPECT_EQ(buildStartParam(0, 100000, 31), "0|100000|31|");
}

// Polls are made by hand: no event loop runs here, so the timer is active but never fires.
TEST(TestLauncher, StartsWithParamAndFinishesWhenFlagClears) {
    app();
    Fake fake;
    TestLauncher launcher(fake.hooks());
    QSignalSpy spy(&launcher, &TestLauncher::finished);

    ASSERT_TRUE(launcher.start("/inst/Jandor/Jandor", "0|12|17|", "/inst"));
    EXPECT_EQ(fake.program, "/inst/Jandor/Jandor");
    EXPECT_EQ(fake.args, QStringList{"0|12|17|"});
    EXPECT_EQ(fake.workDir, "/inst");
    EXPECT_EQ(fake.flag, true);
    EXPECT_TRUE(launcher.running());
    EXPECT_TRUE(launcher.pollTimer().isActive());
    EXPECT_EQ(launcher.pollTimer().interval(), 100);
    EXPECT_EQ(launcher.pid(), 4242);

    // A second start while one runs is refused and starts nothing.
    EXPECT_FALSE(launcher.start("/inst/Jandor/Jandor", "0|12|17|", "/inst"));
    EXPECT_EQ(fake.starts, 1);

    // Flag set and process alive: the launcher goes on waiting.
    launcher.poll();
    EXPECT_EQ(spy.count(), 0);
    // The flag cannot be read while the program writes it: keep waiting.
    fake.flag.reset();
    launcher.poll();
    EXPECT_EQ(spy.count(), 0);

    // A cleared flag ends the wait although the fake process is still alive, hence processEnded is
    // false below.
    fake.flag = false;
    launcher.poll();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toBool(), false);
    EXPECT_FALSE(launcher.running());
    EXPECT_FALSE(launcher.pollTimer().isActive());
    // A poll after the finish returns at once, so the signal is not sent twice.
    launcher.poll();
    EXPECT_EQ(spy.count(), 1);
}

TEST(TestLauncher, FailedStartLeavesFlagClearAndNothingRunning) {
    app();
    struct Case {
        const char* name;
        bool flagWritable;
        bool startWorks;
        int starts;
    };
    // In the second case the launcher never reaches the process start, so starts stays 0. It still
    // tries to clear the flag after the failed write, which is why the last recorded write is
    // "false" in both cases.
    const Case cases[] = {{"program does not start", true, false, 1},
                          {"run flag cannot be written", false, true, 0}};
    for (const Case& c : cases) {
        Fake fake;
        fake.flagWritable = c.flagWritable;
        fake.startWorks = c.startWorks;
        TestLauncher launcher(fake.hooks());
        QSignalSpy spy(&launcher, &TestLauncher::finished);
        EXPECT_FALSE(launcher.start("/inst/X/X", "0|1|1|", "/inst")) << c.name;
        EXPECT_EQ(fake.starts, c.starts) << c.name;
        EXPECT_EQ(fake.flag, false) << c.name;
        EXPECT_EQ(fake.flagWrites.last(), "false") << c.name;
        EXPECT_FALSE(launcher.running()) << c.name;
        EXPECT_FALSE(launcher.pollTimer().isActive()) << c.name;
        // The flag reads false here, which would count as a finished program if the launcher
        // believed it was running.
        launcher.poll();
        EXPECT_EQ(spy.count(), 0) << c.name;
    }
}

TEST(TestLauncher, ProgramThatDiesWithFlagSetIsTakenBack) {
    app();
    // A set flag and an unreadable one must both lead on to the process check; only a flag read as
    // false skips it.
    for (std::optional<bool> flag : {std::optional<bool>(true), std::optional<bool>()}) {
        Fake fake;
        TestLauncher launcher(fake.hooks());
        QSignalSpy spy(&launcher, &TestLauncher::finished);
        ASSERT_TRUE(launcher.start("/inst/X/X", "0|1|1|", "/inst"));
        // Set after start(), which has itself just written true.
        fake.flag = flag;
        fake.alive = false;
        launcher.poll();
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy[0][0].toBool(), true);
        EXPECT_EQ(fake.flagWrites.last(), "false");
        EXPECT_FALSE(launcher.running());
    }
}

TEST(ProcessAlive, SeesRunningAndEndedProcesses) {
    app();
    // To kill(), 0 and -1 mean groups of processes rather than one, so processAlive must turn them
    // down before calling it.
    EXPECT_FALSE(processAlive(0));
    EXPECT_FALSE(processAlive(-1));
    EXPECT_TRUE(processAlive(QCoreApplication::applicationPid()));

    qint64 pid = 0;
    ASSERT_TRUE(QProcess::startDetached("/bin/sh", {"-c", "sleep 30"}, QString(), &pid));
    EXPECT_TRUE(processAlive(pid));
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    // kill() only sends the signal, and the process may linger for a moment, so the check is
    // repeated every 20 ms for up to 5 seconds.
    QElapsedTimer t;
    t.start();
    while (processAlive(pid) && t.elapsed() < 5000) QThread::msleep(20);
    EXPECT_FALSE(processAlive(pid));
}

TEST(TestLauncher, RealProgramGetsParamAndShellFolderAndIsWatched) {
    app();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath("Kelvor"));
    const QString program = root.filePath("Kelvor/Kelvor");
    {
        // The program records where it runs and what it got, and ends without clearing the
        // flag, as a program that crashed would.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\npwd > started.txt\necho \"$#:$1\" >> started.txt\n");
    }
    // The block above has closed the file by now, so the script is completely written; Linux also
    // refuses to run a file that is still open for writing.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    bool flag = false;
    LaunchHooks hooks;
    // The comma expression stores the flag and then returns true, meaning the write succeeded.
    hooks.setRunFlag = [&](bool run) { return flag = run, true; };
    hooks.readRunFlag = [&]() -> std::optional<bool> { return flag; };
    TestLauncher launcher(hooks);
    QSignalSpy spy(&launcher, &TestLauncher::finished);

    const QString elsewhere = QDir::tempPath();
    // Moves this process away from root, so that the script can only report root if the launcher
    // passed the working folder on.
    QDir::setCurrent(elsewhere);
    ASSERT_TRUE(launcher.start(program, "7|12|26|", root.path()));
    EXPECT_GT(launcher.pid(), 0);
    // wait() runs the event loop, so here the launcher's own timer does the polling. It finds the
    // flag still set and the script gone, clears the flag and reports processEnded as true.
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy[0][0].toBool(), true);
    EXPECT_FALSE(flag);

    QFile out(root.filePath("started.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(out.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, which pwd can spell differently.
    EXPECT_EQ(QDir(lines[0]).canonicalPath(), QDir(root.path()).canonicalPath());
    // The 1 before the colon is the script's argument count: the bars arrive inside a single
    // argument, with no shell splitting the text at them.
    EXPECT_EQ(lines[1], "1:7|12|26|");
}

// startProcess is left empty, so the launcher's real process start is what fails here.
TEST(TestLauncher, MissingProgramDoesNotStart) {
    app();
    QTemporaryDir root;
    bool flag = false;
    QStringList writes;
    LaunchHooks hooks;
    hooks.setRunFlag = [&](bool run) { return writes << (run ? "1" : "0"), flag = run, true; };
    hooks.readRunFlag = [&]() -> std::optional<bool> { return flag; };
    TestLauncher launcher(hooks);
    EXPECT_FALSE(launcher.start(root.filePath("Nowhere/Nothing"), "0|1|1|",
                                root.path()));
    // The flag is raised before the start is attempted and taken back once it fails, exactly one
    // write each.
    EXPECT_EQ(writes, (QStringList{"1", "0"}));
    EXPECT_FALSE(launcher.running());
}
