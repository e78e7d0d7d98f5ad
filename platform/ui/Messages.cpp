#include "Messages.h"

#include <QApplication>

namespace ui {
namespace {
MessageHandler& handler() {
    static MessageHandler h;
    return h;
}

QMessageBox::Icon toQt(Icon icon) {
    switch (icon) {
        case Icon::Information: return QMessageBox::Information;
        case Icon::Warning: return QMessageBox::Warning;
        case Icon::Error: return QMessageBox::Critical;
        case Icon::Question: return QMessageBox::Question;
        case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

Button showMessage(QWidget* parent, const QString& text, Icon icon, Buttons buttons,
                   const QString& title) {
    if (handler()) return handler()(MessageRequest{text, title, icon, buttons});
    QMessageBox box(toQt(icon), title.isEmpty() ? QApplication::applicationName() : title, text,
                    buttons, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    return static_cast<Button>(box.exec());
}

void info(QWidget* parent, const QString& text) { showMessage(parent, text, Icon::Information); }
void warning(QWidget* parent, const QString& text) { showMessage(parent, text, Icon::Warning); }
void error(QWidget* parent, const QString& text) { showMessage(parent, text, Icon::Error); }
bool confirm(QWidget* parent, const QString& text) {
    return showMessage(parent, text, Icon::Question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void setMessageHandler(MessageHandler h) { handler() = std::move(h); }

}  // namespace ui
