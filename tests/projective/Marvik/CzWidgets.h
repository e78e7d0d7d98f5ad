#pragma once
// Small builders of the portrait test's windows: a tinted panel, a framed value label and a
// fixed grid of text cells without headers.

#include <QString>

class QFrame;
class QLabel;
class QTableWidget;
class QWidget;

namespace marvik {

QFrame* panel(QWidget* parent, const char* name);
QLabel* valueLabel(QWidget* parent, const char* name, const QString& accessible);
// rows × columns cells of a single space, centred, read-only, sized to the cells.
QTableWidget* grid(QWidget* parent, const char* name, int rows, int columns, int cellWidth,
                   int cellHeight);

}  // namespace marvik
