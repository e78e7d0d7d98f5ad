/*
 * Puts messages and questions through showMessage, which either hands the request to an installed
 * handler or runs a modal QMessageBox with Russian button captions. The short forms only choose
 * icon, buttons and default, and the two confirming ones turn the answer into a bool.
 */
#include "Messages.h"

#include <QAbstractButton>
#include <QApplication>

namespace ui {
namespace {
// Returned by reference, so setMessageHandler replaces the very object showMessage tests.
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
                   const QString& title, Button defaultButton) {
    // Checked before any widget is made; the handler sees an empty title as it is, without the
    // application name put in.
    if (handler()) return handler()(MessageRequest{text, title, icon, buttons, defaultButton});
    QMessageBox box(toQt(icon), title.isEmpty() ? QApplication::applicationName() : title, text,
                    buttons, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    // Messages name their buttons in Russian, whatever translations are installed.
    static const std::pair<Button, const char16_t*> captions[] = {
        {QMessageBox::Ok, u"OK"},           {QMessageBox::Yes, u"Да"},
        {QMessageBox::No, u"Нет"},          {QMessageBox::Cancel, u"Отмена"},
        {QMessageBox::Retry, u"Повторить"}, {QMessageBox::Save, u"Сохранить"},
    };
    // button() gives null for a button the box does not have, so only those asked for are renamed.
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* b = box.button(button)) b->setText(QString::fromUtf16(caption));
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    return static_cast<Button>(box.exec());
}

void info(QWidget* parent, const QString& text) { showMessage(parent, text, Icon::Information); }
void warning(QWidget* parent, const QString& text) { showMessage(parent, text, Icon::Warning); }
void error(QWidget* parent, const QString& text) { showMessage(parent, text, Icon::Error); }
// Any answer but Yes, closing the box included, counts as a refusal.
bool confirm(QWidget* parent, const QString& text) {
    return showMessage(parent, text, Icon::Question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool confirmDeletion(QWidget* parent, const QString& text, Icon icon) {
    return showMessage(parent, text, icon, QMessageBox::Yes | QMessageBox::No, {},
                       QMessageBox::No) == QMessageBox::Yes;
}

void setMessageHandler(MessageHandler h) { handler() = std::move(h); }

}  // namespace ui
