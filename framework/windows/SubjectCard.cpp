/*
 * A line edit for typing a date, with an optional drop-down calendar that takes its starting day
 * from the text and writes the clicked day back into it.
 */
#include "SubjectCard.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>

#include "text/Dates.h"

namespace UnitC0mm0n {

// The validator limits characters, not meaning: 99.99.9999 passes, so the text still has to be
// parsed.
DateField::DateField(QWidget* parent, bool withCalendar) : QLineEdit(parent) {
    // Digits and separators only; ten characters are a whole date.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./-]{0,10}")),
                                                 this));
    if (withCalendar) {
        QAction* pick = addAction(style()->standardIcon(QStyle::SP_ArrowDown),
                                  QLineEdit::TrailingPosition);
        pick->setObjectName(QStringLiteral("calendarAction"));
        pick->setToolTip(QStringLiteral("Календарь"));
        connect(pick, &QAction::triggered, this, &DateField::showCalendar);
    }
}

void DateField::setDate(const QDate& date) { setText(text::dateToText(date)); }

void DateField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // After the click that brought the focus has placed the cursor.
    QTimer::singleShot(0, this, [this] {
        // Focus may have moved on before the queued call runs.
        if (hasFocus()) selectAll();
    });
}

void DateField::showCalendar() {
    // Built at the first opening and kept, so the click is connected once and each pick emits one
    // datePicked.
    if (!calendar_) {
        auto* popup = new QWidget(this, Qt::Popup);
        auto* layout = new QHBoxLayout(popup);
        layout->setContentsMargins(0, 0, 0, 0);
        calendar_ = new QCalendarWidget(popup);
        calendar_->setObjectName(QStringLiteral("calendar"));
        layout->addWidget(calendar_);
        connect(calendar_, &QCalendarWidget::clicked, this, [this, popup](const QDate& d) {
            popup->hide();
            // The text is set before the signal, so receivers already read the new date from the
            // field.
            setDate(d);
            emit datePicked(d);
        });
    }
    // Empty or unparsable text opens the calendar at today and stays unchanged until a day is
    // clicked.
    const QDate shown = text::textToDate(text());
    calendar_->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    QWidget* popup = calendar_->parentWidget();
    // A popup is a window of its own, so the field's bottom left corner is converted to screen
    // coordinates.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
}

}  // namespace UnitC0mm0n
