/*
 * Checks what is typed into a subject's card and provides the line edit for its dates. The check
 * functions return a message to show, or an empty string when the value can be stored; the birth
 * date check also hands back the parsed date. DateField takes typed text or a pick from a calendar
 * popup, and both end as text in the same field.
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

namespace {
const QDate kEarliestBirth(1900, 1, 1);
}

QString fioProblem(const QString& fio) {
    // Blanks alone count as empty, but the length below is measured untrimmed, so outer blanks use
    // up places.
    if (fio.trimmed().isEmpty())
        return QStringLiteral("Не указаны фамилия, имя и отчество. Запись не сохранена.");
    if (fio.size() > kFioLength)
        return QStringLiteral("ФИО длиннее %1 символов (%2). Сократите его: запись не сохранена.")
            .arg(kFioLength)
            .arg(fio.size());
    return {};
}

QString noteProblem(const QString& note, int maxLength) {
    if (note.size() <= maxLength) return {};
    return QStringLiteral("Комментарий длиннее %1 символов (%2). Сократите его: запись не сохранена.")
        .arg(maxLength)
        .arg(note.size());
}

// The result alone does not tell whether there is a date: an empty field is accepted too, and
// birth then stays invalid. It is set only after every check has passed.
QString birthDateProblem(const QString& typed, const QDate& testing, QDate* birth) {
    *birth = QDate();
    QString digits = typed;
    // Dots and blanks alone, such as "  .  .    ", count as no date entered.
    if (digits.remove(QLatin1Char('.')).trimmed().isEmpty()) return {};
    const QDate date = text::textToDate(typed);
    if (!date.isValid()) return QStringLiteral("«%1» — неверная дата.").arg(typed.trimmed());
    if (date < kEarliestBirth)
        return QStringLiteral("Дата рождения %1 раньше %2. Проверьте год.")
            .arg(text::dateToText(date), text::dateToText(kEarliestBirth));
    // A birth on the day of testing passes; without a valid testing date this check is skipped.
    if (testing.isValid() && date > testing)
        return QStringLiteral("Дата рождения %1 позже даты тестирования %2.")
            .arg(text::dateToText(date), text::dateToText(testing));
    *birth = date;
    return {};
}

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
        // The focus may have moved on before the timer fires.
        if (hasFocus()) selectAll();
    });
}

void DateField::showCalendar() {
    // The popup is built on first use and kept; as a child of the field it is deleted with it.
    if (!calendar_) {
        auto* popup = new QWidget(this, Qt::Popup);
        auto* layout = new QHBoxLayout(popup);
        layout->setContentsMargins(0, 0, 0, 0);
        calendar_ = new QCalendarWidget(popup);
        calendar_->setObjectName(QStringLiteral("calendar"));
        layout->addWidget(calendar_);
        connect(calendar_, &QCalendarWidget::clicked, this, [this, popup](const QDate& d) {
            popup->hide();
            setDate(d);
            emit datePicked(d);
        });
    }
    const QDate shown = text::textToDate(text());
    // Text that is not a whole date opens the calendar at today.
    calendar_->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    QWidget* popup = calendar_->parentWidget();
    // A popup is a window of its own, so it needs screen coordinates: here the field's lower left
    // corner.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
}

}  // namespace UnitC0mm0n
