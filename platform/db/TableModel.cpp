/*
 * Presents a table's rows to Qt views, reading each cell by position when a view asks for it. Both
 * table signals lead to one slot, which compares the table's key version with the last one seen to
 * choose between a full reset and a repaint, then announces the current row. Without a table, or
 * with a closed one, the model reports no rows.
 */
#include "TableModel.h"

namespace db {

TableModel::TableModel(Table* table, QObject* parent) : QAbstractTableModel(parent), table_(table) {
    connect(table, &Table::afterScroll, this, &TableModel::onScroll);
    connect(table, &Table::stateChanged, this, &TableModel::onScroll);
    seenKeysVersion_ = table->keysVersion();
}

void TableModel::setColumns(const QVector<Column>& columns) {
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

void TableModel::onScroll() {
    // The seen version stays untouched here, so a key change made while controls are disabled is
    // still noticed at the next signal handled.
    if (!table_ || table_->controlsDisabled()) return;
    if (table_->keysVersion() != seenKeysVersion_) {
        beginResetModel();
        seenKeysVersion_ = table_->keysVersion();
        endResetModel();
    } else if (rowCount() > 0) {
        // Same keys, so indexes stay valid and views only repaint: 3 rows and 2 columns give (0,0)
        // to (2,1).
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    // Sent after any reset, because a reset clears a view's current row.
    emit currentRowChanged(currentRow());
}

int TableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !table_ || !table_->isOpen()) return 0;
    return table_->recordCount();
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !table_) return {};
    const Column& c = columns_[index.column()];
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(c.alignment);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    QVariant v;
    try {
        v = table_->valueAt(index.row(), c.field);
    } catch (const Error&) {
        // An exception must not escape into Qt's painting code, so the cell is left blank.
        return {};
    }
    // A formatter replaces the date default below and also serves the edit role.
    if (formatter_) return formatter_(index.row(), c.field, v);
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < columns_.size())
        return columns_[section].caption;
    if (orientation == Qt::Vertical) return section + 1;
    return {};
}

int TableModel::currentRow() const {
    if (!table_ || !table_->isOpen() || table_->isEmpty()) return -1;
    // Record numbers count from 1 and grid rows from 0, so record 1 is row 0.
    return table_->recNo() - 1;
}

}  // namespace db
