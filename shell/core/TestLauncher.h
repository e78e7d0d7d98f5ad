#pragma once
// The shell's side of starting a test program and waiting for it: the start parameter, the
// program's path, the run flag that the program clears when it closes, and a watch on the
// process itself so that a program that dies without clearing the flag does not leave the
// shell waiting for ever.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

namespace shell {

// "NoT|NoSbj|NoTest|": the only argument of a test program.
QString buildStartParam(int noT, int noSbj, int noTest);

// Whether a process of this id is still running (a zombie counts as ended).
bool processAlive(qint64 pid);

struct LaunchHooks {
    // Writes the run flag; false when it could not be written.
    std::function<bool(bool run)> setRunFlag;
    // Reads the run flag afresh; nothing when it could not be read this time.
    std::function<std::optional<bool>()> readRunFlag;
    // Starts the program detached in workDir; false when it did not start.
    std::function<bool(const QString& program, const QStringList& args, const QString& workDir,
                       qint64* pid)>
        startProcess;
    std::function<bool(qint64 pid)> isAlive;
};

class TestLauncher : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollIntervalMs = 100;

    // Hooks left empty get the real process start and process check.
    explicit TestLauncher(LaunchHooks hooks, QObject* parent = nullptr);

    // Sets the run flag and starts the program with param as its only argument. On failure
    // the flag is cleared again and false returned; nothing is left running.
    bool start(const QString& program, const QString& param, const QString& workDir);
    bool running() const { return running_; }
    qint64 pid() const { return pid_; }
    QTimer& pollTimer() { return timer_; }

    // One poll of the run flag (the timer calls it).
    void poll();

signals:
    // The program has finished: it cleared the run flag, or it ended without clearing it
    // (processEnded; the flag has then been cleared here).
    void finished(bool processEnded);

private:
    void finish(bool processEnded);

    LaunchHooks hooks_;
    QTimer timer_;
    bool running_ = false;
    qint64 pid_ = 0;
};

}  // namespace shell
