#pragma once
// The installation's shared database and folder-path table sets.
//
// The old suite reached its tables through an engine alias; here one SQLite file per folder
// stands in for a folder of tables, or a settings file in the folder points it at a database
// server. Nothing outside platform/db writes SQL text or knows which engine is behind a Database.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

#include "db/Engine.h"
#include "db/ErrorText.h"

struct sqlite3;

namespace db {

// A failure of the database engine. what()/message() is a Russian text fit for a message box:
// a failure the engine reports in its own words (a locked database, a full disk, no right to
// write) is explained in Russian with advice, and the engine's text follows on a details line.
// Error(kind, message) takes the message as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    Error(ErrorKind kind, const QString& message);
    QString message() const { return message_; }
    ErrorKind kind() const { return kind_; }
    // For a commit of unknown outcome (CommitUnknown): the server's number of the transaction,
    // and a call that asks the database again what became of it. A retry of the work asks first
    // and repeats it only when it was not stored.
    QByteArray pendingTransaction;
    std::function<CommitOutcome()> resolvePendingCommit;

private:
    ErrorKind kind_ = ErrorKind::Other;
    QString message_;
};

// The alias name under which the programs open the installation's database.
inline constexpr const char* kAliasName = "DBNetKvari0n";
// The folder of the alias database under the shell's folder.
inline constexpr const char* kAliasFolder = "DBNetKvari0";
// The file inside a table folder that holds its tables.
inline constexpr const char* kDatabaseFileName = "tables.sqlite";

class Database : public std::enable_shared_from_this<Database> {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The alias database DBNetKvari0n under the shell's folder baseDir. Throws Error when the
    // folder or its database file is missing, or when the server it names cannot be reached.
    static std::shared_ptr<Database> openAlias(const QString& baseDir);
    // The tables of a folder (a work place's DBVelmore, an import source, the portrait folder).
    // With create = false a folder without a database file is an Error. A folder holding the
    // server settings file opens the server's database.
    static std::shared_ptr<Database> openFolder(const QString& folder, bool create = false);
    // The same for reading only: the file is never written, not even its journal mode. A file
    // that is no database is an Error naming it.
    static std::shared_ptr<Database> openFolderReadOnly(const QString& folder);
    // Whether a folder's tables live on a database server.
    static bool isServerFolder(const QString& folder);

    QString folder() const { return folder_; }
    // The database file; for a server, where the database is (server and name).
    QString filePath() const;
    bool isServer() const { return engine_->isServer(); }
    // Equal for two connections to the same database: the file's canonical path, or the server
    // and database.
    QString identity() const;
    // Whether a chosen table file, or the tables of its folder, are this database. Decided
    // without opening anything, by the file's identity on disk (device and inode), so that a
    // link, a hard link or another mount of the folder counts as the same file: a second
    // connection to a file this process has open, once closed, would take its journal along.
    bool isSameDatabaseAs(const QString& chosenFile) const;

    // Table names are looked up ignoring letter case and a ".db" ending.
    bool tableExists(const QString& name) const;
    // The stored name of a table ("tblSubjects" for "TBLSUBJECTS.DB"), empty when absent.
    QString resolveTableName(const QString& name) const;
    QStringList tableNames() const;

    // What became of a commit whose outcome was unknown (see Engine::commit), by the
    // transaction number its Error carries.
    CommitOutcome commitOutcome(const QByteArray& transaction);

    // Runs a schema script (statements separated by ';' at line ends), its short forms written
    // out first (SchemaScript.h). Used by the setup tool.
    void executeScript(const QString& script);

    // Transactions for multi-row work; nest by counting (only the outermost one commits).
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return txDepth_ > 0; }
    // Whether the open transaction can only roll back: a savepoint could not be undone, because
    // the engine ended the whole transaction with a failed statement or the connection was lost.
    bool transactionFailed() const { return txDepth_ > 0 && txFailed_; }

    // Internal: the engine; only platform/db uses it.
    Engine& engine() const { return *engine_; }
    // The embedded engine's handle (null for a server), for benchmarks that measure the bare
    // engine beside the table layer.
    sqlite3* handle() const;
    // Bumped on every write through any Table of this database, so cursors know to re-read.
    quint64 generation() const { return generation_; }
    void touch() { ++generation_; }

private:
    friend class Savepoint;
    Database(const QString& folder, std::unique_ptr<Engine> engine);
    int savepoints_ = 0;
    QString folder_;
    std::unique_ptr<Engine> engine_;
    int txDepth_ = 0;
    bool txFailed_ = false;
    quint64 generation_ = 0;
};

using DatabasePtr = std::shared_ptr<Database>;

// Commits on commit(); rolls back when destroyed without it (an exception left the block).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

// A part of the open transaction that can be undone alone: when destroyed without release()
// (an exception left the block) the work since it is undone, a failed statement's included,
// and the transaction goes on; release() keeps the work for the transaction's commit.
class Savepoint {
public:
    explicit Savepoint(Database& db);  // Error outside a transaction
    ~Savepoint();
    void release();

private:
    Database& db_;
    QString name_;
    int depth_ = 0;
    bool failed_ = false;
    bool done_ = false;
};

// Case folding used by case-insensitive orders and look-ups (Cyrillic included).
QString foldCase(const QString& s);

}  // namespace db
