/*
 * Opens the tables of a folder, through the SQLite engine or, when the folder holds a server
 * settings file, through the server engine, and counts nested transactions on top of it. The
 * static open functions pick the engine once; after that calls go to it through one interface.
 * Transaction and Savepoint objects work on the same depth and failed flag of their Database, so
 * they must end in the reverse order of their start. Changes of data bump a generation number that
 * tells cursors to re-read.
 */
#include "Database.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include "PgEngine.h"
#include "SchemaScript.h"
#include "SqliteEngine.h"

namespace db {

// Sorts the text by its wording: "database is locked" becomes Busy with Russian advice and the
// original on a details line, while a text that matches no pattern is kept unchanged.
Error::Error(const QString& message)
    : Error(errorKindOf(message), userMessage(errorKindOf(message), message)) {}

Error::Error(ErrorKind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}

QString foldCase(const QString& s) { return s.toCaseFolded(); }

namespace {

// " TBLSUBJECTS.DB " gives "TBLSUBJECTS"; a bare ".db" gives an empty name, which resolveTableName
// treats as absent.
QString stripDb(const QString& name) {
    QString n = name.trimmed();
    if (n.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) n.chop(3);
    return n;
}

// Gives each call in the process a different name, starting at ostrel_db_0. Relaxed order is
// enough because only the number itself must be unique.
QString connectionName() {
    static QAtomicInteger<int> counter;
    return QStringLiteral("ostrel_db_%1").arg(counter.fetchAndAddRelaxed(1));
}

QString settingsFile(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(kServerSettingsFile));
}

std::unique_ptr<Engine> serverEngine(const QString& folder) {
    return std::make_unique<PgEngine>(readServerSettings(settingsFile(folder)));
}

}  // namespace

Database::Database(const QString& folder, std::unique_ptr<Engine> engine)
    : folder_(folder), engine_(std::move(engine)) {}

Database::~Database() = default;

// Looks only for the settings file and does not read it. The open functions ask this first, so the
// settings file wins over a tables.sqlite in the same folder.
bool Database::isServerFolder(const QString& folder) { return QFileInfo::exists(settingsFile(folder)); }

std::shared_ptr<Database> Database::openAlias(const QString& baseDir) {
    const QString folder = QDir(baseDir).filePath(QString::fromLatin1(kAliasFolder));
    // The constructor is private, so make_shared cannot reach it. Shared ownership from the start
    // is also what commit() needs for weak_from_this().
    if (isServerFolder(folder)) return std::shared_ptr<Database>(new Database(folder, serverEngine(folder)));
    const QString file = QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName));
    if (!QFileInfo::exists(file))
        throw Error(QStringLiteral("База данных %1 не найдена в папке %2: в ней нет ни файла "
                                   "базы данных %3, ни файла настроек сервера %4. На втором "
                                   "компьютере установки с сервером базы данных скопируйте "
                                   "файл %4 из папки %5 первого компьютера.")
                        .arg(QString::fromLatin1(kAliasName), QDir::toNativeSeparators(folder),
                             QString::fromLatin1(kDatabaseFileName),
                             QString::fromLatin1(kServerSettingsFile),
                             QString::fromLatin1(kAliasFolder)));
    // The engine keeps its journal beside the file: without the right to write into the folder
    // nothing opens, and the tables would only seem to be missing.
    if (!QFileInfo(folder).isWritable()) throw Error(ErrorKind::ReadOnly, readOnlyFolderMessage(folder));
    std::shared_ptr<Database> db(new Database(folder, std::make_unique<SqliteEngine>(file, connectionName())));
    // The installation's database always holds its tables: an empty file was cut short.
    if (db->tableNames().isEmpty())
        throw Error(ErrorKind::Corrupt,
                    QStringLiteral("Файл базы данных %1 повреждён: в нём нет ни одной таблицы. "
                                   "Восстановите базу данных из резервной копии.")
                        .arg(QDir::toNativeSeparators(file)));
    return db;
}

std::shared_ptr<Database> Database::openFolder(const QString& folder, bool create) {
    if (isServerFolder(folder)) return std::shared_ptr<Database>(new Database(folder, serverEngine(folder)));
    const QString file = QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName));
    if (!create && !QFileInfo::exists(file))
        throw Error(QStringLiteral("В папке %1 нет таблиц.").arg(QDir::toNativeSeparators(folder)));
    // mkpath makes missing parents too and succeeds when the folder is already there, so create
    // also works on an existing folder.
    if (create && !QDir().mkpath(folder))
        throw Error(QStringLiteral("Не удалось создать папку %1.").arg(QDir::toNativeSeparators(folder)));
    return std::shared_ptr<Database>(
        new Database(folder, std::make_unique<SqliteEngine>(file, connectionName())));
}

std::shared_ptr<Database> Database::openFolderReadOnly(const QString& folder) {
    if (isServerFolder(folder)) return openFolder(folder);
    const QString file = QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName));
    if (!QFileInfo::exists(file))
        throw Error(QStringLiteral("В папке %1 нет таблиц.").arg(QDir::toNativeSeparators(folder)));
    return std::shared_ptr<Database>(
        new Database(folder, std::make_unique<SqliteEngine>(file, connectionName(), true)));
}

QString Database::filePath() const {
    if (const auto* e = dynamic_cast<const SqliteEngine*>(engine_.get())) return e->file();
    return engine_->location();
}

// The canonical path resolves symbolic links, but two hard links to one file still give two paths;
// isSameDatabaseAs compares on disk for that reason.
QString Database::identity() const {
    if (const auto* e = dynamic_cast<const SqliteEngine*>(engine_.get()))
        return QFileInfo(e->file()).canonicalFilePath();
    return engine_->location();
}

namespace {

// Inode numbers repeat between file systems, so the device must match too. stat follows links and
// works for folders as well; a path that cannot be read equals nothing.
bool sameFileOnDisk(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

bool Database::isSameDatabaseAs(const QString& chosenFile) const {
    const QFileInfo chosen(chosenFile);
    // A chosen file stands for its folder: for /a/b/tblX.db this is /a/b, whether or not that file
    // exists.
    const QString folder = chosen.isDir() ? chosen.filePath() : chosen.path();
    if (isServer()) {
        if (!isServerFolder(folder)) return false;
        // Settings that cannot be read count as another database; the question is answered with
        // false, not with an Error.
        try {
            return serverLocation(readServerSettings(settingsFile(folder))) == engine_->location();
        } catch (const Error&) {
            return false;
        }
    }
    const QString own = filePath();
    // Three ways to match: the chosen file is the database file, its folder is the database's
    // folder, or the tables.sqlite in its folder is a link to the database file.
    return sameFileOnDisk(chosenFile, own) || sameFileOnDisk(folder, QFileInfo(own).path()) ||
           sameFileOnDisk(QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName)), own);
}

sqlite3* Database::handle() const {
    if (const auto* e = dynamic_cast<const SqliteEngine*>(engine_.get())) return e->handle();
    return nullptr;
}

QStringList Database::tableNames() const { return engine_->tableNames(); }

// Returns the spelling the engine lists, not the one asked for, and asks the engine for the list
// on each call.
QString Database::resolveTableName(const QString& name) const {
    const QString wanted = stripDb(name);
    if (wanted.isEmpty()) return {};
    for (const QString& n : tableNames())
        if (QString::compare(n, wanted, Qt::CaseInsensitive) == 0) return n;
    return {};
}

bool Database::tableExists(const QString& name) const { return !resolveTableName(name).isEmpty(); }

void Database::executeScript(const QString& script) {
    engine_->executeScript(expandSchemaScript(script));
    touch();
}

CommitOutcome Database::commitOutcome(const QByteArray& transaction) {
    const CommitOutcome o = engine_->commitOutcome(transaction);
    // Work now known to be stored may differ from what cursors last read, so they must re-read.
    if (o == CommitOutcome::Committed) touch();
    return o;
}

void Database::beginTransaction() {
    if (txDepth_ == 0) {
        // The depth grows only after the engine has begun: if begin() throws, it stays 0 and no
        // transaction counts as open.
        engine_->begin();
        txFailed_ = false;
    }
    ++txDepth_;
}

void Database::commit() {
    if (txDepth_ == 0) return;
    // At depth 2 the first commit only goes down to 1 and the second reaches the engine. The count
    // drops before anything can throw, so after a failure inTransaction() is already false.
    if (--txDepth_ > 0) return;
    // An inner level rolled back, or a savepoint could not be undone: the whole work is dropped
    // and the caller learns it from the Error.
    if (txFailed_) {
        engine_->rollback();
        touch();
        throw Error(QStringLiteral("Транзакция отменена: изменения не сохранены."));
    }
    try {
        engine_->commit();
    } catch (Error& e) {
        touch();
        if (e.kind() == ErrorKind::CommitUnknown) {
            // The Error may outlive the connection. A weak pointer neither keeps the Database open
            // nor dangles; once it is gone the answer is Unknown. The call is set on the caught
            // object itself, so the rethrow below carries it along.
            std::weak_ptr<Database> self = weak_from_this();
            const QByteArray xid = e.pendingTransaction;
            e.resolvePendingCommit = [self, xid] {
                const std::shared_ptr<Database> db = self.lock();
                return db ? db->commitOutcome(xid) : CommitOutcome::Unknown;
            };
        }
        throw;
    } catch (...) {
        touch();
        throw;
    }
}

void Database::rollback() {
    if (txDepth_ == 0) return;
    if (--txDepth_ > 0) {
        txFailed_ = true;  // the outermost level rolls back
        return;
    }
    engine_->rollback();
    touch();
}

// Remembers depth and failed flag as they are now, for the destructor to put back. Names follow
// the count of open savepoints: a nested one gets ostrel_sp2, and a number is used again once its
// savepoint has ended.
Savepoint::Savepoint(Database& db) : db_(db), depth_(db.txDepth_), failed_(db.txFailed_) {
    if (db_.txDepth_ == 0) throw Error(QStringLiteral("Точка сохранения вне транзакции."));
    name_ = QStringLiteral("ostrel_sp%1").arg(++db_.savepoints_);
    db_.engine_->savepoint(name_);
}

Savepoint::~Savepoint() {
    if (done_) return;
    --db_.savepoints_;
    try {
        db_.engine_->rollbackTo(name_);
        // Transactions opened since have ended with the exception; what they marked as failed
        // is undone with them.
        db_.txDepth_ = depth_;
        // Example: a Transaction inside the savepoint goes from depth 1 to 2 and is rolled back by
        // an exception, which marks the whole as failed. Putting the old flag back lets the outer
        // transaction still commit.
        db_.txFailed_ = failed_;
    } catch (const Error&) {
        db_.txFailed_ = true;  // the transaction can no longer be trusted: it rolls back
    }
    db_.touch();
}

void Savepoint::release() {
    if (done_) return;
    done_ = true;
    --db_.savepoints_;
    db_.engine_->release(name_);
}

Transaction::Transaction(Database& db) : db_(db) { db_.beginTransaction(); }

// Inside another transaction this undoes nothing yet: it marks the outer one as failed, and that
// one rolls back at its end.
Transaction::~Transaction() {
    if (!done_) db_.rollback();
}

void Transaction::commit() {
    // Set before the call because commit gives up this level even when it throws; the destructor
    // must then leave the depth alone.
    done_ = true;
    db_.commit();
}

}  // namespace db
