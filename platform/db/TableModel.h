#pragma once
// A read-only grid model over a Table: rows are fetched lazily by position, so a grid over
// 100 000 subjects opens at once. The model follows the table's cursor and row set.

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

#include "Table.h"

namespace db {

class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    // Turns a stored value into what the grid shows (dates as dd.mm.yyyy by default).
    using Formatter = std::function<QVariant(int row, const QString& field, const QVariant& value)>;

    explicit TableModel(Table* table, QObject* parent = nullptr);

    void setColumns(const QVector<Column>& columns);
    QVector<Column> columns() const { return columns_; }
    void setFormatter(Formatter f) { formatter_ = std::move(f); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The grid row of the table's current row, -1 when none.
    int currentRow() const;

signals:
    // The table's cursor moved to this grid row (views select it).
    void currentRowChanged(int row);

private:
    void onScroll();
    QPointer<Table> table_;
    QVector<Column> columns_;
    Formatter formatter_;
    quint64 seenKeysVersion_ = ~quint64(0);
};

}  // namespace db
