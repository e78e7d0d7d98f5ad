/*
 * Keeps the selected row of a grid and the current record of its table in step, and adds name
 * search, sorting and the marking of several subjects on top. BindTableGrid() joins the two with a
 * pair of opposite connections, so the search and sort code works on the table alone. The marks
 * live in SlctSbj, outside the class; clicks change them, and MarkDelegate looks them up while
 * painting.
 */
#include "framework/windows/CardIndex.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

#include "framework/core/CardRows.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"

namespace UnitC0mm0n {

namespace {
const QString kNoSbj = QStringLiteral("NoSbj");
}

MarkDelegate::MarkDelegate(std::function<bool(int)> marked, QObject* parent)
    : QStyledItemDelegate(parent), marked_(std::move(marked)) {}

void MarkDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    // The base call fills the option from the model, so it must come first or it would overwrite
    // the font and colours set below.
    QStyledItemDelegate::initStyleOption(option, index);
    if (marked_(index.row())) {
        option->font.setBold(true);
        option->palette.setColor(QPalette::Text, Qt::blue);
        // A selected row is painted with this colour instead of Text, so a mark needs it to stay
        // visible there.
        option->palette.setColor(QPalette::HighlightedText, QColor(0xC0, 0xE0, 0xFF));
    }
}

db::TableModel* BindTableGrid(QTableView* grid, db::Table* table,
                              const QVector<db::TableModel::Column>& columns,
                              std::function<void()> beforeMove) {
    auto* model = new db::TableModel(table, grid);
    model->setColumns(columns);
    // Must precede the second connection below, as setModel() gives the grid a new selection
    // model.
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    QObject::connect(model, &db::TableModel::currentRowChanged, grid, [grid, model](int row) {
        grid->selectRow(row);
        grid->scrollTo(model->index(row, 0));
    });
    QObject::connect(
        grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
        [grid, table, beforeMove = std::move(beforeMove)](const QModelIndex& current) {
            // Only a move made by the user in the focused grid goes on to the table. Rows count
            // from 0 and records from 1, so row 4 is record 5; if the table is already there, the
            // change came from the table and the loop ends here.
            if (!grid->hasFocus() || !current.isValid() || current.row() + 1 == table->recNo())
                return;
            try {
                // Runs before the table moves. If it throws db::Error, setRecNo() is skipped, and
                // the error is shown here and not passed on into Qt's event handling.
                if (beforeMove) beforeMove();
                table->setRecNo(current.row() + 1);
            } catch (const db::Error& e) {
                ui::error(grid->window(), e.message());
            }
        });
    return model;
}

SubjectCardIndex::SubjectCardIndex(QTableView* grid, QLineEdit* find, db::Table* subjects,
                                   std::function<void()> beforeMove, QObject* parent)
    : QObject(parent),
      grid_(grid),
      find_(find),
      subjects_(subjects),
      model_(BindTableGrid(grid, subjects,
                           {{QStringLiteral("FIO"), QStringLiteral("Фамилия Имя Отчество")}},
                           std::move(beforeMove))) {
    connect(find_, &QLineEdit::textChanged, this, &SubjectCardIndex::find);
    find_->installEventFilter(this);
}

void SubjectCardIndex::enableMultiSelection() {
    // A view does not own its delegate, so the grid is given as its parent.
    grid_->setItemDelegate(new MarkDelegate(
        [this](int row) {
            // The empty test comes first so that painting reads no subject number while nothing is
            // marked.
            return !SlctSbj.isEmpty() &&
                   FindSlctSbj(subjects_->valueAt(row, kNoSbj).toInt()) >= 0;
        },
        grid_));
    // Mouse events of an item view arrive at its viewport, so the filter is installed there and
    // not on the grid.
    viewport_ = grid_->viewport();
    viewport_->installEventFilter(this);
}

void SubjectCardIndex::subjectClicked(Qt::KeyboardModifiers modifiers) {
    SubjectRangeClick(*subjects_, modifiers);
    // Marks are not part of the model, which therefore reports no change; the repaint has to be
    // asked for.
    grid_->viewport()->update();
}

QList<QAction*> SubjectCardIndex::addSortCommands(QMenu* menu, const QString& numberCaption) {
    const struct {
        QString text, index;
    } orders[] = {{numberCaption, QString()},
                  {QStringLiteral("ФИО"), QStringLiteral("IndxFIO")},
                  {QStringLiteral("Дата рождения"), QStringLiteral("IndxBDay")},
                  {QStringLiteral("Пол"), QStringLiteral("IndxSex")}};
    // An action group is exclusive by default, so checking one order unchecks the others.
    auto* group = new QActionGroup(menu);
    QList<QAction*> actions;
    for (const auto& o : orders) {
        QAction* a = menu->addAction(o.text);
        a->setCheckable(true);
        group->addAction(a);
        const QString index = o.index;
        connect(a, &QAction::triggered, this, [this, index, a] {
            a->setChecked(true);
            sortBy(index);
        });
        actions << a;
    }
    // setChecked() does not emit triggered, so this sets the tick without touching the table's
    // index.
    actions.first()->setChecked(true);
    return actions;
}

void SubjectCardIndex::sortBy(const QString& index) {
    try {
        subjects_->setIndexName(index);
    } catch (const db::Error& e) {
        ui::error(grid_->window(), e.message());
    }
}

void SubjectCardIndex::find() {
    const QString text = find_->text();
    // Clearing the field leaves the table on its current record.
    if (text.isEmpty()) return;
    db::LocateOptions o;
    o.partialKey = true;
    try {
        subjects_->locate(QStringLiteral("FIO"), text, o);
    } catch (const db::Error& e) {
        ui::error(grid_->window(), e.message());
    }
}

// Only watches: the events still reach the widgets, so selecting rows and placing the cursor work
// as usual. A double click clears the marks, and the release that follows it goes through
// subjectClicked() again.
bool SubjectCardIndex::eventFilter(QObject* watched, QEvent* e) {
    // Compared by address only: the widgets may be on their way out while the window closes.
    if (watched == viewport_.data() && e->type() == QEvent::MouseButtonRelease) {
        subjectClicked(static_cast<QMouseEvent*>(e)->modifiers());
    } else if (watched == viewport_.data() && e->type() == QEvent::MouseButtonDblClick) {
        SlctSbj.clear();
        grid_->viewport()->update();
    } else if (watched == find_ && e->type() == QEvent::MouseButtonPress) {
        // A click into the field repeats the search for the text already there, even if the table
        // has since moved elsewhere.
        find();
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace UnitC0mm0n
