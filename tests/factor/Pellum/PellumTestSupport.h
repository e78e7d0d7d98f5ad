#pragma once
// Fixtures of the program's window tests: an installation made by the setup tool and a watcher
// that answers the modal windows a flow opens.

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

class QWidget;

namespace pellum {

// Lays out an installation in base: the setup tool's database and instructions (the tool runs
// once per test run; each test gets its own copy), the program's folder and the operator
// password "12". Returns false when the setup tool is not available or fails.
bool makeInstallation(const QString& base);

// While alive, hands every modal window that becomes active (other than one active when it
// started) to the handler, once: a screen active again after its instruction closed is not
// handed over a second time.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> handler);
    ~ModalWatcher();

private:
    QTimer timer_;
    std::function<void(QWidget*)> handler_;
    QList<QPointer<QWidget>> seen_;
};

}  // namespace pellum
