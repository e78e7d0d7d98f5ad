#include "Database.h"

#include <sqlite3.h>

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

Error::Error(const QString& message)
    : Error(errorKindOf(message), userMessage(errorKindOf(message), message)) {}

Error::Error(ErrorKind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}

QString foldCase(const QString& s) { return s.toCaseFolded(); }

namespace {

int ruNoCaseCompare(void*, int lenA, const void* a, int lenB, const void* b) {
    const QString sa = QString::fromRawData(static_cast<const QChar*>(a), lenA / 2);
    const QString sb = QString::fromRawData(static_cast<const QChar*>(b), lenB / 2);
    const int c = QString::compare(sa, sb, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void ruFoldFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const void* text = sqlite3_value_text16(argv[0]);
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QString folded =
        QString::fromRawData(static_cast<const QChar*>(text), bytes / 2).toCaseFolded();
    sqlite3_result_text16(ctx, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

sqlite3* handleOf(QSqlDatabase& conn) {
    const QVariant v = conn.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

QString stripDb(const QString& name) {
    QString n = name.trimmed();
    if (n.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) n.chop(3);
    return n;
}

}  // namespace

Database::Database(const QString& folder, const QString& file) : folder_(folder) {
    static QAtomicInteger<int> counter;
    connName_ = QStringLiteral("ostrel_db_%1").arg(counter.fetchAndAddRelaxed(1));
    conn_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName_);
    conn_.setDatabaseName(file);
    conn_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!conn_.open())
        throw Error(QStringLiteral("Не удалось открыть базу данных %1: %2")
                        .arg(QDir::toNativeSeparators(file), conn_.lastError().text()));
    sqlite3* h = handleOf(conn_);
    if (!h) throw Error(QStringLiteral("Драйвер базы данных не поддерживается."));
    handle_ = h;
    sqlite3_create_collation(h, "RU_NOCASE", SQLITE_UTF16, nullptr, ruNoCaseCompare);
    sqlite3_create_function(h, "ru_fold", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                            ruFoldFunction, nullptr, nullptr);
    QSqlQuery q(conn_);
    // WAL lets the shell read while a test program writes; the busy timeout waits out the rest.
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

Database::~Database() {
    conn_.close();
    conn_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connName_);
}

std::shared_ptr<Database> Database::openAlias(const QString& baseDir) {
    const QString folder = QDir(baseDir).filePath(QString::fromLatin1(kAliasFolder));
    const QString file = QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName));
    if (!QFileInfo::exists(file))
        throw Error(QStringLiteral("База данных %1 не найдена в папке %2.")
                        .arg(QString::fromLatin1(kAliasName), QDir::toNativeSeparators(folder)));
    // The engine keeps its journal beside the file: without the right to write into the folder
    // nothing opens, and the tables would only seem to be missing.
    if (!QFileInfo(folder).isWritable()) throw Error(ErrorKind::ReadOnly, readOnlyFolderMessage(folder));
    return std::shared_ptr<Database>(new Database(folder, file));
}

std::shared_ptr<Database> Database::openFolder(const QString& folder, bool create) {
    const QString file = QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName));
    if (!create && !QFileInfo::exists(file))
        throw Error(QStringLiteral("В папке %1 нет таблиц.").arg(QDir::toNativeSeparators(folder)));
    if (create && !QDir().mkpath(folder))
        throw Error(QStringLiteral("Не удалось создать папку %1.").arg(QDir::toNativeSeparators(folder)));
    return std::shared_ptr<Database>(new Database(folder, file));
}

QString Database::filePath() const { return conn_.databaseName(); }

QStringList Database::tableNames() const {
    QStringList names;
    QSqlQuery q(conn_);
    q.exec(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    while (q.next()) names << q.value(0).toString();
    return names;
}

QString Database::resolveTableName(const QString& name) const {
    const QString wanted = stripDb(name);
    if (wanted.isEmpty()) return {};
    QSqlQuery q(conn_);
    q.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"));
    q.addBindValue(wanted);
    if (q.exec() && q.next()) return q.value(0).toString();
    // lower() folds ASCII only; table names are ASCII, but fall back to a full comparison.
    for (const QString& n : tableNames())
        if (QString::compare(n, wanted, Qt::CaseInsensitive) == 0) return n;
    return {};
}

bool Database::tableExists(const QString& name) const { return !resolveTableName(name).isEmpty(); }

void Database::executeScript(const QString& script) {
    sqlite3* h = handleOf(conn_);
    char* err = nullptr;
    const QByteArray utf8 = script.toUtf8();
    if (sqlite3_exec(h, utf8.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "?");
        sqlite3_free(err);
        throw Error(QStringLiteral("Ошибка базы данных: %1").arg(msg));
    }
    touch();
}

void Database::beginTransaction() {
    if (txDepth_ == 0) {
        QSqlQuery q(conn_);
        // IMMEDIATE takes the write lock now, so two programs never deadlock on an upgrade.
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw Error(QStringLiteral("Не удалось начать транзакцию: %1").arg(q.lastError().text()));
        txFailed_ = false;
    }
    ++txDepth_;
}

void Database::commit() {
    if (txDepth_ == 0) return;
    if (--txDepth_ > 0) return;
    QSqlQuery q(conn_);
    if (txFailed_) {
        q.exec(QStringLiteral("ROLLBACK"));
        touch();
        throw Error(QStringLiteral("Транзакция отменена: изменения не сохранены."));
    }
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const QString msg = q.lastError().text();
        q.exec(QStringLiteral("ROLLBACK"));
        touch();
        throw Error(QStringLiteral("Не удалось сохранить изменения: %1").arg(msg));
    }
}

void Database::rollback() {
    if (txDepth_ == 0) return;
    if (--txDepth_ > 0) {
        txFailed_ = true;  // the outermost level rolls back
        return;
    }
    QSqlQuery q(conn_);
    q.exec(QStringLiteral("ROLLBACK"));
    touch();
}

Transaction::Transaction(Database& db) : db_(db) { db_.beginTransaction(); }

Transaction::~Transaction() {
    if (!done_) db_.rollback();
}

void Transaction::commit() {
    done_ = true;
    db_.commit();
}

}  // namespace db
