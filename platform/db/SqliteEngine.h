#pragma once
// The embedded engine: one database file, stepped through the engine's own interface (reading a
// million keys through Qt's query class costs several times the read itself).

#include <QSqlDatabase>

#include "Engine.h"

struct sqlite3;

namespace db {

// The name collation and the folding function on a connection of the embedded engine.
void registerNoCase(sqlite3* handle);

class SqliteEngine final : public Engine {
public:
    // readOnly: the file is read and never written, not even its journal mode (an import
    // source is left byte for byte as it was).
    SqliteEngine(const QString& file, const QString& connectionName, bool readOnly = false);
    ~SqliteEngine() override;

    sqlite3* handle() const { return handle_; }
    QString file() const;

    bool isServer() const override { return false; }
    QString location() const override;
    std::unique_ptr<Statement> prepare(const QString& sql, const QString& failure,
                                       bool streamed) override;
    QStringList tableNames() override;
    QVector<ColumnInfo> columns(const QString& table) override;
    QVector<IndexInfo> indexes(const QString& table) override;
    QString keyColumn(const QString& table, const QVector<ColumnInfo>& columns) override;
    qint64 lastInsertKey() override;
    QString returningKey(const QString&) const override { return {}; }
    void keyGiven(const QString&, const QString&) override {}
    void executeScript(const QString& script) override;
    void begin() override;
    void commit() override;
    void rollback() noexcept override;
    void savepoint(const QString& name) override;
    void rollbackTo(const QString& name) override;
    void release(const QString& name) override;
    QString collated(const QString& expr, const QString& collation) const override;
    QString noCaseParam() const override;
    QString orderTerm(const QString& expr, bool desc, bool nullable) const override;
    QString same(const QString& a, const QString& b, bool negated) const override;
    QString inJsonList(const QString& expr, FieldType type) const override;
    QString typedParam(FieldType type) const override;
    QString unindexed(const QString& expr) const override;

private:
    void exec(const QString& sql);  // Error on a failure
    QString connName_;
    QSqlDatabase conn_;
    sqlite3* handle_ = nullptr;
};

}  // namespace db
