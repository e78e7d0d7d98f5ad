#pragma once
// The database server of a centre whose operators work on several computers. The schema scripts
// are written for the embedded engine: their tables and orders are read off a scratch embedded
// database and made again in the server's terms, and the declared types and named orders are
// kept in a catalog of their own (schema ostrel_meta) so that the table layer reads the same
// catalog on both engines.

#include <QString>

#include "Engine.h"

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace db {

// Where the server is; the password never lives here (the server's password file or the
// PGPASSWORD variable gives it).
struct ServerSettings {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString file;  // the settings file they were read from, named in messages; empty otherwise
};

// The settings file in a database folder that points it at a server.
inline constexpr const char* kServerSettingsFile = "server.ini";

// Reads the settings file; Error with a Russian message when it is unreadable, incomplete or
// holds a password.
ServerSettings readServerSettings(const QString& file);
void writeServerSettings(const QString& file, const ServerSettings& settings);
// Where the settings point, as the engine's location() names it.
QString serverLocation(const ServerSettings& settings);

class PgEngine final : public Engine {
public:
    // Error (ServerUnreachable, LoginRefused or NoDatabase) when the server refuses.
    explicit PgEngine(const ServerSettings& settings);
    ~PgEngine() override;

    bool isServer() const override { return true; }
    QString location() const override;
    std::unique_ptr<Statement> prepare(const QString& sql, const QString& failure,
                                       bool streamed) override;
    QStringList tableNames() override;
    QVector<ColumnInfo> columns(const QString& table) override;
    QVector<IndexInfo> indexes(const QString& table) override;
    QString keyColumn(const QString& table, const QVector<ColumnInfo>& columns) override;
    qint64 lastInsertKey() override { return -1; }
    QString returningKey(const QString& keyColumn) const override;
    void keyGiven(const QString& table, const QString& keyColumn) override;
    void executeScript(const QString& script) override;
    void begin() override;
    void commit() override;
    void rollback() noexcept override;
    void savepoint(const QString& name) override;
    void rollbackTo(const QString& name) override;
    void release(const QString& name) override;
    CommitOutcome commitOutcome(const QByteArray& transaction) override;
    QString collated(const QString& expr, const QString& collation) const override;
    QString noCaseParam() const override;
    QString orderTerm(const QString& expr, bool desc, bool nullable) const override;
    QString same(const QString& a, const QString& b, bool negated) const override;
    QString inJsonList(const QString& expr, FieldType type) const override;
    QString typedParam(FieldType type) const override;
    QString unindexed(const QString& expr) const override { return expr; }

    // Internal, for the statements.
    PGconn* connection();  // reconnects after a lost connection when no transaction is open
    int epoch() const { return epoch_; }  // changes with every new session
    bool inTransaction() const { return inTransaction_; }
    int nextId() { return ++ids_; }
    // Throws the Error for a failed result (and clears it); failure prefixes the engine's text.
    [[noreturn]] void fail(PGresult* result, const QString& failure);
    // Runs a statement without values; Error on failure.
    void run(const QString& sql, const QString& failure);

private:
    void runSchemaStatement(const QString& statement);
    void createTable(const QString& statement);
    void createIndex(const QString& statement);
    void ensureCatalog();

    ServerSettings settings_;
    PGconn* conn_ = nullptr;
    int epoch_ = 0;
    int ids_ = 0;
    bool inTransaction_ = false;
    bool catalogReady_ = false;
};

}  // namespace db
