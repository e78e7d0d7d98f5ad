#include "TestLauncher.h"

#include <QFile>
#include <QProcess>
#include <cerrno>
#include <csignal>

namespace shell {

QString buildStartParam(int noT, int noSbj, int noTest) {
    return QStringLiteral("%1|%2|%3|").arg(noT).arg(noSbj).arg(noTest);
}

bool processAlive(qint64 pid) {
    if (pid <= 0) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
    // A parent that does not reap leaves a zombie behind, which kill() still finds.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size()) {
            const char state = line.at(close + 2);
            if (state == 'Z' || state == 'X') return false;
        }
    }
    return true;
}

TestLauncher::TestLauncher(LaunchHooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
    if (!hooks_.startProcess)
        hooks_.startProcess = [](const QString& program, const QStringList& args,
                                 const QString& workDir, qint64* pid) {
            return QProcess::startDetached(program, args, workDir, pid);
        };
    if (!hooks_.isAlive) hooks_.isAlive = processAlive;
    timer_.setInterval(kPollIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &TestLauncher::poll);
}

bool TestLauncher::start(const QString& program, const QString& param, const QString& workDir) {
    if (running_) return false;
    if (!hooks_.setRunFlag(true)) {
        hooks_.setRunFlag(false);
        return false;
    }
    qint64 pid = 0;
    if (!hooks_.startProcess(program, {param}, workDir, &pid)) {
        hooks_.setRunFlag(false);
        return false;
    }
    pid_ = pid;
    running_ = true;
    timer_.start();
    return true;
}

void TestLauncher::poll() {
    if (!running_) return;
    const std::optional<bool> run = hooks_.readRunFlag();
    if (run && !*run) {
        finish(false);
        return;
    }
    // The flag is still set (or could not be read, the program may be writing): wait while the
    // program lives; once it is gone nobody else will clear the flag.
    if (hooks_.isAlive(pid_)) return;
    hooks_.setRunFlag(false);
    finish(true);
}

void TestLauncher::finish(bool processEnded) {
    timer_.stop();
    running_ = false;
    pid_ = 0;
    emit finished(processEnded);
}

}  // namespace shell
