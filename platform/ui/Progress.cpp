#include "ui/Progress.h"

#include <QProgressDialog>

namespace ui {

namespace {

ProgressHook& hook() {
    static ProgressHook h;
    return h;
}

}  // namespace

void setProgressHook(ProgressHook h) { hook() = std::move(h); }

Progress::Progress(QWidget* parent, const QString& label, int maximum)
    : dialog_(std::make_unique<QProgressDialog>(label, QStringLiteral("Отмена"), 0, std::max(1, maximum), parent)),
      label_(label) {
    dialog_->setObjectName(QStringLiteral("ProgressDialog"));
    dialog_->setWindowTitle(QStringLiteral("Выполняется"));
    dialog_->setWindowModality(Qt::WindowModal);
    // A move that ends within a second shows no bar at all.
    dialog_->setMinimumDuration(1000);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
}

Progress::~Progress() = default;

bool Progress::advance(int done) {
    if (cancelled_) return false;
    if (hook() && hook()(label_, done)) cancelled_ = true;
    if (dialog_) {
        // Once shown, the modal bar lets the window answer (and its button be pressed) here.
        dialog_->setValue(std::min(done, dialog_->maximum()));
        if (dialog_->wasCanceled()) cancelled_ = true;
    }
    return !cancelled_;
}

void Progress::setMaximum(int maximum) {
    if (dialog_) dialog_->setMaximum(std::max(1, maximum));
}

void Progress::close() {
    if (dialog_) dialog_->close();
    dialog_.reset();
}

}  // namespace ui
