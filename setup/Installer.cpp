/*
 * Turns a command line into a new installation. runCommandLine checks the arguments and calls
 * install, which refuses an occupied folder, makes the folders, opens a local or server database,
 * runs the schema scripts and then the registered fillers, in that order because fillers write to
 * tables that must already exist. Exceptions during the build end in one handler that cleans up
 * and reports the step reached. Refusals and folder failures return directly, with their own
 * cleanup where something was made.
 */
#include "Installer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

#include "Registry.h"
#include "db/Database.h"

namespace setup {

namespace {

const char* const kInstructionsFolder = "Instructions";

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// An existing database file, or anything else in the alias folder (such as the settings that
// point the alias at a server), means the folder is already an installation.
bool holdsInstallation(const QString& root) {
    const QDir aliasDir(QDir(root).filePath(QString::fromLatin1(db::kAliasFolder)));
    if (!aliasDir.exists()) return false;
    return !aliasDir
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
}

QString readScript(const QString& name) {
    QFile f(QStringLiteral(":/schema/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("Не удалось прочитать сценарий схемы %1.").arg(name));
    return QString::fromUtf8(f.readAll());
}

// Folders this run made, removed again when the run fails.
class CreatedFolders {
  public:
    bool make(const QString& path) {
        QStringList missing;
        // Walks up until something exists and lists the missing folders outermost first: with D:/a
        // present, D:/a/b/c gives D:/a/b, D:/a/b/c.
        for (QString p = QDir::cleanPath(path); !QFileInfo::exists(p); p = QFileInfo(p).path()) {
            missing.prepend(p);
            // A root is its own parent, so a missing drive would loop forever without this.
            if (QFileInfo(p).path() == p) break;
        }
        if (!QDir().mkpath(path)) return false;
        created_ += missing;
        return true;
    }
    void removeAll() {
        // The outermost created folder takes everything inside it.
        for (const QString& p : created_) {
            // Inner folders may be gone with an outer one by now, hence the existence test.
            // Folders that existed before the run were never listed and stay.
            if (QFileInfo::exists(p)) QDir(p).removeRecursively();
        }
    }

  private:
    QStringList created_;
};

// SQLite may leave these side files next to the database, so they go with it.
void removeDatabaseFiles(const QString& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

QString errorText(const std::exception& e) {
    if (const auto* dbErr = dynamic_cast<const db::Error*>(&e)) return dbErr->message();
    return QString::fromUtf8(e.what());
}

}  // namespace

// Names are sorted, so a script's name sets its place in the run: one that needs a table must sort
// after the one that creates it.
QStringList schemaScriptNames() {
    return QDir(QStringLiteral(":/schema"))
        .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
}

Outcome install(const QString& rootArg, bool demo, const std::optional<db::ServerSettings>& server) {
    const QString root = QDir::cleanPath(QDir(rootArg).absolutePath());
    if (holdsInstallation(root))
        return {ExitRefused, QStringLiteral("В папке %1 уже есть база данных установки. "
                                            "Ничего не изменено.")
                                 .arg(native(root))};

    CreatedFolders folders;
    const QString aliasFolder = QDir(root).filePath(QString::fromLatin1(db::kAliasFolder));
    for (const QString& folder :
         {root, aliasFolder, QDir(root).filePath(QString::fromLatin1(kInstructionsFolder))}) {
        if (!folders.make(folder)) {
            folders.removeAll();
            return {ExitFailed, QStringLiteral("Не удалось создать папку %1.").arg(native(folder))};
        }
    }

    QString dbFile, settingsFile;
    // Names the part being worked on for the failure message, so it is set before that part
    // starts.
    QString step = QStringLiteral("схема");
    try {
        Context ctx;
        ctx.root = root;
        ctx.demo = demo;
        // Declared after ctx, so on an exception it is destroyed while ctx still holds the
        // database.
        std::optional<db::Transaction> whole;
        if (server) {
            step = QStringLiteral("сервер");
            // Recorded before the write, so a half-written file is deleted too.
            settingsFile = QDir(aliasFolder).filePath(QString::fromLatin1(db::kServerSettingsFile));
            db::writeServerSettings(settingsFile, *server);
            ctx.db = db::Database::openFolder(aliasFolder);
            if (!ctx.db->tableNames().isEmpty()) {
                // This return bypasses the handler below, so it cleans up itself, letting go of
                // the database first.
                ctx.db.reset();
                QFile::remove(settingsFile);
                folders.removeAll();
                return {ExitRefused,
                        QStringLiteral("В базе данных %1 на сервере %2 уже есть таблицы (установка или "
                                       "другие данные). Ничего не изменено: укажите пустую базу данных.")
                            .arg(server->database, server->host)};
            }
            // The server takes the schema inside a transaction: a failure leaves its database
            // as empty as it was.
            whole.emplace(*ctx.db);
        } else {
            ctx.db = db::Database::openFolder(aliasFolder, true);
            dbFile = ctx.db->filePath();
        }
        for (const QString& name : schemaScriptNames()) {
            step = name;
            ctx.db->executeScript(readScript(name));
        }
        // All content goes in as one unit: a failing filler leaves no half-filled tables.
        db::Transaction tx(*ctx.db);
        // A filler may open its own transaction, as fillBrantis does, so transactions nest: three
        // deep with a server.
        for (const FillerEntry& filler : registeredFillers()) {
            step = filler.name;
            filler.fn(ctx);
        }
        tx.commit();
        // The outermost commit comes last: until here the server's schema and content can still be
        // dropped together.
        if (whole) whole->commit();
    } catch (const std::exception& e) {
        // The locals of the try block are gone by now, including ctx and its database handle. An
        // alias folder that was already there, but empty, isn't removed by folders, so the files
        // in it are deleted by name.
        if (!dbFile.isEmpty()) removeDatabaseFiles(dbFile);
        if (!settingsFile.isEmpty()) QFile::remove(settingsFile);
        folders.removeAll();
        return {ExitFailed,
                QStringLiteral("Установка не создана (%1): %2").arg(step, errorText(e))};
    }
    return {ExitOk, QStringLiteral("Установка создана в папке %1.").arg(native(root))};
}

namespace {

// "<host>[:<port>]/<database>"
std::optional<db::ServerSettings> parseServer(const QString& text, const QString& user) {
    // srv:5433/base splits at the first slash into srv:5433 and the database base, then at the
    // last colon into host srv and port 5433. Without a colon the port keeps the default of
    // ServerSettings.
    const int slash = int(text.indexOf(QLatin1Char('/')));
    if (slash <= 0 || slash == text.size() - 1 || user.trimmed().isEmpty()) return std::nullopt;
    db::ServerSettings s;
    s.database = text.mid(slash + 1);
    s.user = user.trimmed();
    QString host = text.left(slash);
    const int colon = int(host.lastIndexOf(QLatin1Char(':')));
    if (colon >= 0) {
        bool ok = false;
        s.port = host.mid(colon + 1).toInt(&ok);
        if (!ok || s.port <= 0 || s.port > 65535) return std::nullopt;
        host = host.left(colon);
    }
    s.host = host;
    // Catches input such as :5432/base, where a port is given without a host.
    if (s.host.isEmpty()) return std::nullopt;
    return s;
}

}  // namespace

Outcome runCommandLine(const QStringList& args) {
    const QString usage = QStringLiteral(
        "Использование: OstrelSetup <папка> [--demo] [--server <сервер>[:<порт>]/<база данных> "
        "--user <пользователь>]\n"
        "Пароль пользователя сервера берётся из файла паролей сервера (~/.pgpass) или из "
        "переменной окружения PGPASSWORD.");
    QString folder, serverText, user;
    bool demo = false, hasServer = false, hasUser = false;
    // An option that lacks its value or comes twice fails its own test and falls to the '-'
    // branch, which returns the usage text. Repeating --demo changes nothing.
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--demo")) {
            demo = true;
        } else if (arg == QLatin1String("--server") && i + 1 < args.size() && !hasServer) {
            serverText = args[++i];
            hasServer = true;
        } else if (arg == QLatin1String("--user") && i + 1 < args.size() && !hasUser) {
            user = args[++i];
            hasUser = true;
        } else if (arg.startsWith(QLatin1Char('-')) || !folder.isEmpty()) {
            return {ExitFailed, usage};
        } else {
            folder = arg;
        }
    }
    if (folder.isEmpty() || hasServer != hasUser) return {ExitFailed, usage};
    std::optional<db::ServerSettings> server;
    if (hasServer) {
        server = parseServer(serverText, user);
        if (!server) return {ExitFailed, usage};
    }
    return install(folder, demo, server);
}

}  // namespace setup
