#pragma once
// Small builders shared by the framework's windows: every component gets the name the
// programs and tests know it by, and its caption as accessible name.

#include <QString>
#include <QStringList>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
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

// The parts of a test program's main window: a navy title bar, a flat tool button with its hint
// (also its accessible name), a raised panel in the program's panel colour, a navy caption.
QLabel* TitleBar(const QString& text, QWidget* parent);
QToolButton* ToolButton(const QString& text, const QString& hint, QWidget* parent,
                        const QString& name);
QFrame* MainPanel(QWidget* parent, const QString& name);
QLabel* CaptionLabel(const QString& text, QWidget* parent);

}  // namespace UnitC0mm0n
