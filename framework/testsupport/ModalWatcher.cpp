#include "framework/testsupport/ModalWatcher.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

ModalWatcher::ModalWatcher(std::function<void(QWidget*)> handler) : handler_(std::move(handler)) {
    if (QWidget* w = QApplication::activeModalWidget()) seen_.append(w);
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || seen_.contains(w)) return;
        seen_.append(w);
        handler_(w);
    });
    timer_.start();
}

ModalWatcher::~ModalWatcher() { timer_.stop(); }

void pumpEvents(int ms) { QTest::qWait(ms); }

}  // namespace testsupport
