#pragma once
// The typed fields of a subject card, shared by the shell and the programs that edit cards:
// the birth-date field and the checks a card passes before it is stored, so that nothing typed
// is cut, blanked or mixed with the old value in silence.

#include <QDate>
#include <QLineEdit>
#include <QString>

#include "framework/core/CardRows.h"

class QCalendarWidget;
class QFocusEvent;

namespace UnitC0mm0n {

// An edit field for a date "dd.mm.yyyy". Whatever way the field is entered (click, Tab), its
// whole text is selected, so a date typed over it replaces the old one entirely; there is no
// input mask that would keep parts of the old date. The shell's field also offers a calendar.
class DateField : public QLineEdit {
    Q_OBJECT
  public:
    explicit DateField(QWidget* parent = nullptr, bool withCalendar = false);

    void setDate(const QDate& date);  // an invalid date empties the field

  signals:
    // A date was picked in the calendar (the text is already set).
    void datePicked(const QDate& date);

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    void showCalendar();
    QCalendarWidget* calendar_ = nullptr;
};

}  // namespace UnitC0mm0n
