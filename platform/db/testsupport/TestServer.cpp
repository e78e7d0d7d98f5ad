/*
 * Runs single SQL statements on the server described by the OSTREL_PG_* environment variables,
 * each over its own short-lived libpq connection. Creating a test database issues its DROP and
 * CREATE from the environment's database, then writes settings naming the new one into the
 * caller's folder. Connection and statement failures surface as Error.
 */
#include "TestServer.h"

#include <libpq-fe.h>

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>

#include "db/Database.h"

namespace db::test {

namespace {

void runOnServer(const QString& sql, const QString& database = {}) {
    const std::optional<ServerSettings> s = testServer();
    if (!s) throw Error(QStringLiteral("Тестовый сервер базы данных не запущен."));
    // These named arrays own the bytes vals points to, so they must live until PQconnectdbParams
    // returns.
    const QByteArray host = s->host.toUtf8(), port = QByteArray::number(s->port),
                     dbname = database.isEmpty() ? qgetenv("OSTREL_PG_DATABASE") : database.toUtf8(),
                     user = s->user.toUtf8();
    const char* keys[] = {"host", "port", "dbname", "user", nullptr};
    const char* vals[] = {host.constData(), port.constData(), dbname.constData(), user.constData(), nullptr};
    PGconn* c = PQconnectdbParams(keys, vals, 0);
    QString error;
    if (PQstatus(c) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish; throwing waits
        // until after it, so nothing leaks.
        error = QString::fromUtf8(PQerrorMessage(c));
    } else {
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        if (PQresultStatus(r) != PGRES_COMMAND_OK) error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
    }
    PQfinish(c);
    if (!error.isEmpty()) throw Error(QStringLiteral("Тестовый сервер: %1").arg(error));
}

}  // namespace

std::optional<ServerSettings> testServer() {
    if (qEnvironmentVariableIsEmpty("OSTREL_PG_HOST") || qEnvironmentVariableIsEmpty("OSTREL_PG_DATABASE"))
        return std::nullopt;
    ServerSettings s;
    s.host = qEnvironmentVariable("OSTREL_PG_HOST");
    s.port = qEnvironmentVariableIntValue("OSTREL_PG_PORT");
    s.user = qEnvironmentVariable("OSTREL_PG_USER");
    s.database = qEnvironmentVariable("OSTREL_PG_DATABASE");
    return s;
}

bool serverRequired() { return !qEnvironmentVariableIsEmpty("OSTREL_PG_REQUIRED"); }

QString createServerDatabase(const QString& folder) {
    static QAtomicInteger<int> counter;
    // Requires testServer() to have a value.
    ServerSettings s = *testServer();
    // Process 4711 gets ostrel_t4711_0, then ostrel_t4711_1, so parallel test processes do not
    // collide.
    s.database = QStringLiteral("ostrel_t%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    // DROP and CREATE DATABASE cannot run inside a transaction block, hence two separate calls.
    runOnServer(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(s.database));
    runOnServer(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(s.database));
    QDir().mkpath(folder);
    writeServerSettings(QDir(folder).filePath(QString::fromLatin1(kServerSettingsFile)), s);
    return s.database;
}

void runOnServerDatabase(const QString& name, const QString& sql) { runOnServer(sql, name); }

void dropServerDatabase(const QString& name) {
    // FORCE ends sessions still attached, which would otherwise make the drop fail.
    runOnServer(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
}

}  // namespace db::test
