#pragma once
// The one seam through which every program shows a message or asks a question, so that
// in-process tests can answer them.

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace ui {

enum class Icon { None, Information, Warning, Error, Question };

// Buttons as QMessageBox::StandardButtons; the answer is the button pressed.
using Buttons = QMessageBox::StandardButtons;
using Button = QMessageBox::StandardButton;

struct MessageRequest {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = QMessageBox::Ok;
    Button defaultButton = QMessageBox::NoButton;  // the one Enter presses; none: the first
};

// Shows a modal message box (or asks the installed handler) and returns the button pressed.
// The buttons carry Russian captions; defaultButton, when given, is the one Enter presses.
Button showMessage(QWidget* parent, const QString& text, Icon icon = Icon::None,
                   Buttons buttons = QMessageBox::Ok, const QString& title = {},
                   Button defaultButton = QMessageBox::NoButton);

// Convenience forms.
void info(QWidget* parent, const QString& text);
void warning(QWidget* parent, const QString& text);
void error(QWidget* parent, const QString& text);
bool confirm(QWidget* parent, const QString& text);  // Yes/No question; true for Yes
// The question before something stored is deleted: Yes/No with "Нет" the default, so that a
// stray Enter keeps the row; true for Yes.
bool confirmDeletion(QWidget* parent, const QString& text, Icon icon = Icon::Question);

// Tests install a handler that answers instead of a dialog; an empty function restores dialogs.
using MessageHandler = std::function<Button(const MessageRequest&)>;
void setMessageHandler(MessageHandler handler);

}  // namespace ui
