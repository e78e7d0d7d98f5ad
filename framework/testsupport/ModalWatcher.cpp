/*
 * Answers modal windows by polling for the active one from a timer, which keeps firing inside the
 * nested event loop that a modal dialog runs. showScreen builds on this watcher, while the caption
 * checks look at label sizes directly. All of it needs a running QApplication and must be called
 * from the GUI thread.
 */
#include "framework/testsupport/ModalWatcher.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace testsupport {

ModalWatcher::ModalWatcher(std::function<void(QWidget*)> handler) : handler_(std::move(handler)) {
    if (QWidget* w = QApplication::activeModalWidget()) seen_.append(w);
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || seen_.contains(w)) return;
        // Marked before the handler runs: a handler that spins the event loop would otherwise be
        // given the same window again at the next tick. The list holds QPointers, which become
        // null when a window is deleted, so a new window at the same address still counts as new.
        seen_.append(w);
        handler_(w);
    });
    timer_.start();
}

ModalWatcher::~ModalWatcher() { timer_.stop(); }

void answerFileDialog(QWidget* fileDialog, const QString& path) {
    auto* dlg = qobject_cast<QFileDialog*>(fileDialog);
    if (!dlg) return;
    const auto answer = [dlg, path] {
        // The timer may tick once the dialog is hidden but not yet deleted; nothing is left to
        // answer then.
        if (!dlg->isVisible()) return;
        dlg->selectFile(path);
        if (auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(path);
        // accept is protected in QFileDialog but public in QDialog; the virtual call still reaches
        // the file dialog's own version.
        static_cast<QDialog*>(dlg)->accept();
    };
    // Owned by the dialog, so the retries end at the latest when it is deleted.
    auto* retry = new QTimer(dlg);
    QObject::connect(retry, &QTimer::timeout, dlg, answer);
    retry->start(100);
    answer();
}

void pumpEvents(int ms) { QTest::qWait(ms); }

bool showScreen(QWidget* screen, bool testing, const std::function<void(QWidget*)>& closeInstruction) {
    bool closed = false;
    ModalWatcher watcher([&](QWidget* w) {
        // The screen may be modal itself; only a window other than it counts as the instruction.
        if (w == screen) return;
        if (closeInstruction)
            closeInstruction(w);
        else
            QTest::keyClick(w, Qt::Key_Space);
        closed = true;
    });
    screen->show();
    if (!testing) {
        QCoreApplication::processEvents();
        return true;
    }
    // The instruction runs its own event loop inside this wait: once the watcher has answered
    // it, that loop has ended too.
    return QTest::qWaitFor([&] { return closed; }, 10000);
}

void expectCaptionsWhole(QWidget* window) {
    const auto cut = [window] {
        QList<QLabel*> out;
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->isVisible() && !l->wordWrap() && !l->text().isEmpty() &&
                l->width() < l->minimumSizeHint().width())
                out << l;
        return out;
    };
    if (QTest::qWaitFor([&] { return cut().isEmpty(); }, 5000)) return;
    for (QLabel* l : cut())
        ADD_FAILURE() << "caption cut, " << l->width() << " wide of the "
                      << l->minimumSizeHint().width() << " it needs: " << l->text().toStdString();
}

void expectCaptionsWholeAt(QWidget* window, QSize size) {
    window->resize(size);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    expectCaptionsWhole(window);
}

void expectFitsTheScreenWithCaptionsWhole(QWidget* window) {
    // A title bar of the desktop takes about this much of the screen's height.
    const QSize screen(1280, 1024 - 32);
    window->show();
    // Delivers the pending layout requests at once, so that the sizes read next are up to date.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    EXPECT_LE(least.width(), screen.width()) << window->objectName().toStdString();
    EXPECT_LE(least.height(), screen.height()) << window->objectName().toStdString();
    // Shrinks to the screen but not below the least size, itself capped by the screen: a 1400 x
    // 900 window needing 1000 x 700 becomes 1280 x 900.
    window->resize(window->size().boundedTo(screen).expandedTo(least.boundedTo(screen)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty()) continue;
        EXPECT_GE(l->width(), l->minimumSizeHint().width()) << l->text().toStdString();
        EXPECT_GE(l->height(), l->minimumSizeHint().height()) << l->text().toStdString();
    }
}

}  // namespace testsupport
