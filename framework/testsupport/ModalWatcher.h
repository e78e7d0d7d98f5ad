#pragma once
// Lets a window test answer the modal windows that a flow opens from inside its own event loop.

#include <QList>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <functional>

class QWidget;

namespace testsupport {

// While alive, hands every modal window that becomes active to the handler, once: one already
// active when the watcher started is left alone, and a window active again after another one
// on top of it closed (a test screen after its instruction) is not handed over a second time.
class ModalWatcher {
  public:
    explicit ModalWatcher(std::function<void(QWidget*)> handler);
    ~ModalWatcher();
    ModalWatcher(const ModalWatcher&) = delete;
    ModalWatcher& operator=(const ModalWatcher&) = delete;

  private:
    QTimer timer_;
    std::function<void(QWidget*)> handler_;
    QList<QPointer<QWidget>> seen_;
};

// Chooses path in a save or open dialog and accepts it. The dialog's folder view loads in the
// background and may take the typed name back while it does, so the answer is repeated until
// the dialog has closed.
void answerFileDialog(QWidget* fileDialog, const QString& path);

// Lets the event loop run for a while, with nothing to wait for: the time in which a watcher
// could do what it must not (hand a window over twice, take one it should leave alone).
void pumpEvents(int ms = 50);

// Shows a test screen by itself, outside a flow. In a testing the screen opens its instruction
// over itself from its first turn of the event loop; `closeInstruction` answers it (a space by
// default), and the call returns true once the instruction has come and closed, false if it
// never came. A viewing opens none: the screen's first events run and the call returns true.
bool showScreen(QWidget* screen, bool testing,
                const std::function<void(QWidget*)>& closeInstruction = {});

// Expects every visible one-line label below the window to be as wide as its text needs, once
// the window's layout has settled: that takes a few turns of the event loop (a window made
// larger than asked goes through the window system), so it waits for whole captions first.
void expectCaptionsWhole(QWidget* window);

// Resizes the window to `size` (smaller than it can be), shows it and expects every visible
// one-line label below it to be as wide as its text needs: captions whole at the smallest size.
void expectCaptionsWholeAt(QWidget* window, QSize size = QSize(200, 150));

// The window fits a 1280 x 1024 screen with its title bar (what it needs at least is no more),
// and at its size within that screen every visible one-line label is whole, in width and height.
void expectFitsTheScreenWithCaptionsWhole(QWidget* window);

}  // namespace testsupport
