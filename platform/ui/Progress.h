#pragma once
// The progress of a long bulk move (an import, an export, a marking over the whole card index)
// with "Отмена": a modal bar that appears once the move has taken a second, advanced by the work
// between its steps, which asks it whether the user cancelled. Tests cancel through a hook.

#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace ui {

class Progress {
public:
    // label: what is under way, in Russian; maximum: the number of steps (subjects, rows).
    Progress(QWidget* parent, const QString& label, int maximum);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // The steps done so far; lets the window answer the user. False once the user cancelled
    // (then and at every later call).
    bool advance(int done);
    bool cancelled() const { return cancelled_; }
    void setMaximum(int maximum);
    // Closes the bar before the message that ends the move.
    void close();

private:
    std::unique_ptr<QProgressDialog> dialog_;
    QString label_;
    bool cancelled_ = false;
};

// Tests: called at every advance with the label and the steps done; true cancels there, as the
// user's "Отмена" would. An empty function restores the user's button alone.
using ProgressHook = std::function<bool(const QString& label, int done)>;
void setProgressHook(ProgressHook hook);

}  // namespace ui
