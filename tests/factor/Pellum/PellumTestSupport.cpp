/*
 * Prepares program folders for tests and answers the modal windows they open. makeInstallation
 * copies from a template that the setup tool makes once per process, so a test changes only its
 * own copy. ModalWatcher polls on a timer and hands each new modal window to a handler, which lets
 * a test act while a dialog's exec blocks it.
 */
#include "PellumTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

namespace pellum {

namespace {

// The setup tool's output, made on first use and kept for the whole run.
QString templateInstallation() {
#ifdef OSTREL_SETUP_EXE
    static QTemporaryDir dir;
    // A static is initialized once, so a failed setup is remembered and later calls return an
    // empty path without another try.
    static const bool made = [] {
        if (!dir.isValid()) return false;
        QProcess setup;
        setup.start(QStringLiteral(OSTREL_SETUP_EXE), {dir.filePath(QStringLiteral("inst"))});
        return setup.waitForFinished(120000) && setup.exitStatus() == QProcess::NormalExit &&
               setup.exitCode() == 0;
    }();
    return made ? dir.filePath(QStringLiteral("inst")) : QString();
#else
    return {};
#endif
}

bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    // Subfolders are not copied. QFile::copy does not overwrite, so a target that already holds
    // one of the files makes this fail.
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name))) return false;
    return true;
}

}  // namespace

bool makeInstallation(const QString& base) {
    const QString source = templateInstallation();
    if (source.isEmpty()) return false;
    for (const char* folder : {"DBNetKvari0", "Instructions"})
        if (!copyFolder(QDir(source).filePath(QLatin1String(folder)),
                        QDir(base).filePath(QLatin1String(folder))))
            return false;
    QDir(base).mkpath(QStringLiteral("Fraskel"));
    QFile pw(QDir(base).filePath(QStringLiteral("PssWrd")));
    if (!pw.open(QIODevice::WriteOnly)) return false;
    pw.write("12");
    return true;
}

ModalWatcher::ModalWatcher(std::function<void(QWidget*)> handler) : handler_(std::move(handler)) {
    // A window that is already modal counts as seen and never reaches the handler.
    if (QWidget* w = QApplication::activeModalWidget()) seen_.append(w);
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || seen_.contains(w)) return;
        // Recorded before the call, because a handler that runs an event loop lets the timer fire
        // again for the same window.
        seen_.append(w);
        handler_(w);
    });
    timer_.start();
}

ModalWatcher::~ModalWatcher() { timer_.stop(); }

}  // namespace pellum
