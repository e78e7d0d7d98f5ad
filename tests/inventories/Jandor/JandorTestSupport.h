#pragma once
// Fixtures shared by the inventory's window tests: a small installation database and a
// watcher that answers the modal windows a flow opens.

#include <QString>
#include <QTimer>
#include <functional>

#include "db/Database.h"

class QWidget;

namespace jandor {

// The alias database under baseDir with the subject, framework and inventory tables, the run
// flag row and 480 numbered items.
db::DatabasePtr makeJandorDatabase(const QString& baseDir);

// While alive, hands every modal window that becomes active (other than those already open
// when it started) to the handler, once.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> handler);
    ~ModalWatcher();
    int seen() const { return seen_; }

private:
    QTimer timer_;
    std::function<void(QWidget*)> handler_;
    QWidget* last_ = nullptr;
    int seen_ = 0;
};

// Lets the event loop run briefly, so that windows opened from a timer appear and get handled.
void pumpEvents(int ms = 50);

}  // namespace jandor
