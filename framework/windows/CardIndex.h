#pragma once
// The grids of a test program's main window over its tables, and the card index of subjects:
// the subject grid with name search, sort orders and the Ctrl/Shift multi-selection of
// SlctSbj, the selected subjects drawn bold and blue.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVector>
#include <functional>

#include "db/TableModel.h"
#include "framework/core/CardRows.h"

class QAction;
class QLineEdit;
class QMenu;
class QTableView;

namespace UnitC0mm0n {

// Rows for which the predicate holds are drawn bold and blue (the selected subjects, the
// marked result row).
class MarkDelegate : public QStyledItemDelegate {
  public:
    MarkDelegate(std::function<bool(int row)> marked, QObject* parent);

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    std::function<bool(int)> marked_;
};

// Makes grid a read-only view of whole rows over table with the given columns. The grid
// follows the table's cursor; when the user moves the grid's current row (the grid has the
// focus: the grid's own resets must not drag the table back to its first row), beforeMove runs
// (a pending card edit is posted, say) and the table moves there. A database error while moving
// is shown. Returns the model, owned by the grid.
db::TableModel* BindTableGrid(QTableView* grid, db::Table* table,
                              const QVector<db::TableModel::Column>& columns,
                              std::function<void()> beforeMove = {});

// The card index of subjects in a main window: the grid over the subject table showing
// "Фамилия Имя Отчество", bound as BindTableGrid binds, and the find box, which on every
// change and on a click locates the first subject whose FIO begins with its text (letter case
// counts).
class SubjectCardIndex : public QObject {
    Q_OBJECT
  public:
    SubjectCardIndex(QTableView* grid, QLineEdit* find, db::Table* subjects,
                     std::function<void()> beforeMove, QObject* parent);

    db::TableModel* model() const { return model_; }

    // Multi-selection: a mouse release in the grid is a SubjectClick on the subject now current
    // (the last existing subject of a Shift range becomes current); a double
    // click empties SlctSbj; the selected subjects are drawn bold and blue.
    void enableMultiSelection();
    void subjectClicked(Qt::KeyboardModifiers modifiers);

    // The sort commands "Номер регистрации" (or the caption a program gives its first entry),
    // "ФИО", "Дата рождения" and "Пол" appended to menu, checkable in one group, the first
    // checked; each orders the card index by its index and keeps the current subject. In that
    // order.
    QList<QAction*> addSortCommands(QMenu* menu,
                                    const QString& numberCaption = QStringLiteral("Номер регистрации"));

    // Locates by the find box's text; nothing when it is empty.
    void find();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void sortBy(const QString& index);

    QTableView* grid_;
    QLineEdit* find_;
    db::Table* subjects_;
    db::TableModel* model_;
    QPointer<QWidget> viewport_;  // watched only once multi-selection is on
};

}  // namespace UnitC0mm0n
