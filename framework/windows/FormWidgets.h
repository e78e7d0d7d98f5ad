#pragma once
// Small builders shared by the framework's windows: every component gets the name the
// programs and tests know it by, and its caption as accessible name.

#include <QBitArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QComboBox;
class QFontMetrics;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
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

// The width of the widest of `count` texts in a font, for a column of a whole sample's names:
// every text is estimated from its characters' widths, and only the widest few by estimate are
// measured whole (kerning makes the two differ by a few pixels at most).
int WidestText(const QFontMetrics& metrics, int count, const std::function<QString(int)>& text);

// A combo box whose entries are a whole sample's names: they go in as one list (the combo does
// not make an item per entry; the strings stay shared with the caller's), and it is sized by
// WidestText instead of measuring every entry when it is first shown. No entry is current.
void SetLongEntries(QComboBox* combo, const QStringList& entries);

// A string grid of one row per subject of the card index, whose cells are made only for the
// rows that come into view: what a grid of a whole sample costs then follows the screen and not
// the sample. The first rows are made at once (a small sample is whole in the grid). The cells'
// texts come from `text`, which is also what the window reads a cell by, whether its row has
// been shown or not.
class RowsInView : public QObject {
  public:
    using Text = std::function<QString(int row, int column)>;
    RowsInView(QTableWidget* grid, Text text);
    // The grid gets `rows` rows, all to be made afresh (after new figures, too).
    void reset(int rows);
    QString text(int row, int column) const { return text_(row, column); }
    QTableWidget* grid() const { return grid_; }
    static constexpr int kAtOnce = 256;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void fillInView();
    void fill(int from, int to);
    QTableWidget* grid_;
    Text text_;
    QBitArray made_;
};

}  // namespace UnitC0mm0n
