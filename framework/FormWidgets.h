#pragma once
// Small builders shared by the framework's windows: every component gets the name the
// programs and tests know it by, and its caption as accessible name.

#include <QString>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QWidget;

namespace UnitC0mm0n {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption);
// Gives a component the name the programs and tests know it by and its caption as accessible
// name; returns it.
template <class W>
W* named(W* w, const QString& name, const QString& caption) {
    w->setObjectName(name);
    w->setAccessibleName(caption);
    return w;
}
// A radio group: buttons named name + index, laid out top to bottom in the given columns.
QGroupBox* makeRadioGroup(QWidget* parent, const char* name, const QString& title,
                          const QStringList& items, int columns, QButtonGroup*& group);

}  // namespace UnitC0mm0n
