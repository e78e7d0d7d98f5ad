// The Russian wording of engine failures, from the texts alone and from failures the engine
// really reports.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

#include "Database.h"
#include "Table.h"

using namespace db;

namespace {

// The engine text sits behind a Russian prefix in every row, and two rows carry driver words after
// it, so the kind has to be found anywhere inside a message and not just at its start.
TEST(ErrorText, EngineTextsGetTheirKindAndARussianMessageWithTheDetails) {
    struct Case {
        const char* engine;
        ErrorKind kind;
        const char* begins;
    };
    const Case cases[] = {
        {"database is locked Unable to fetch row", ErrorKind::Busy, "База данных занята"},
        {"database table is locked", ErrorKind::Busy, "База данных занята"},
        {"database or disk is full Unable to fetch row", ErrorKind::DiskFull,
         "На диске с базой данных не осталось места"},
        {"attempt to write a readonly database", ErrorKind::ReadOnly, "Нет права записи"},
        {"unable to open database file", ErrorKind::CantOpen, "Файл базы данных не открывается"},
        {"disk I/O error", ErrorKind::DiskIo, "Ошибка чтения или записи диска"},
        {"database disk image is malformed", ErrorKind::Corrupt, "Файл базы данных повреждён"},
        {"file is not a database", ErrorKind::Corrupt, "Файл базы данных повреждён"},
    };
    for (const Case& c : cases) {
        const QString original = QStringLiteral("Ошибка записи в таблицу JandorRslt: ") +
                                 QString::fromLatin1(c.engine);
        const Error e(original);
        EXPECT_EQ(e.kind(), c.kind) << c.engine;
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.begins))) << c.engine;
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("\nПодробности: ") + original)) << c.engine;
        // what() has to decode from UTF-8 to the same text as message(), so a handler that reads
        // only what() still shows the Russian wording.
        EXPECT_EQ(QString::fromStdString(e.what()), e.message());
    }
    // Our own Russian messages stand as they are.
    const Error own(QStringLiteral("Таблица X не найдена."));
    EXPECT_EQ(own.kind(), ErrorKind::Other);
    EXPECT_EQ(own.message(), QStringLiteral("Таблица X не найдена."));
}

class EngineFailures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        writer = Database::openFolder(dir.path(), true);
        // The engine fills in an omitted INTEGER PRIMARY KEY by itself, which is why append() sets
        // only V and can be called repeatedly.
        writer->executeScript(QStringLiteral("CREATE TABLE Rows (No INTEGER PRIMARY KEY, V TEXT);"));
    }
    // Appends a row through a table of writer; the error it throws, if any.
    std::optional<Error> append() {
        // The error is returned, not left to escape, so a test can release its lock before it
        // checks the outcome.
        try {
            Table t(writer, QStringLiteral("Rows"));
            t.open();
            t.append();
            t.setValue(QStringLiteral("V"), QStringLiteral("x"));
            t.post();
            return std::nullopt;
        } catch (const Error& e) {
            return e;
        }
    }
    // Members are destroyed in reverse order: writer gives up its connection before dir deletes
    // the folder, so dir has to stay declared first.
    QTemporaryDir dir;
    DatabasePtr writer;
};

TEST_F(EngineFailures, LockHeldByAnotherConnectionIsReportedAsBusy) {
    // Shortens the wait for the lock to 100 ms; the append below is meant to run into it.
    writer->executeScript(QStringLiteral("PRAGMA busy_timeout=100;"));
    DatabasePtr other = Database::openFolder(dir.path());
    // The other connection writes nothing, so the test relies on beginTransaction() taking the
    // write lock at once. With a deferred begin no lock would be held and the append would
    // succeed.
    other->beginTransaction();
    const std::optional<Error> e = append();
    // Rolled back before the first ASSERT, which leaves the function on failure, and before the
    // second append, which needs the lock free.
    other->rollback();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->kind(), ErrorKind::Busy);
    EXPECT_TRUE(e->message().startsWith(QStringLiteral("База данных занята"))) << e->what();
    EXPECT_TRUE(e->message().contains(QStringLiteral("database is locked")));
    EXPECT_FALSE(append().has_value());  // once the lock is gone the write lands
}

TEST_F(EngineFailures, WriteRefusedByTheEngineIsReportedAsNoRightToWrite) {
    // query_only makes SQLite refuse writes on this connection with its read-only error while file
    // permissions stay as they are, so the test works for the superuser too.
    writer->executeScript(QStringLiteral("PRAGMA query_only=1;"));
    const std::optional<Error> e = append();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->kind(), ErrorKind::ReadOnly);
    EXPECT_TRUE(e->message().startsWith(QStringLiteral("Нет права записи"))) << e->what();
}

// Opens the alias of base and reports the failure as "<kind>|<message>". The superuser writes
// into any folder whatever its permissions, so as the superuser the open runs in a child process
// that gives up its rights first: the folder's permissions then bind it as they bind a user.
QString openAliasFailure(const QString& base) {
    // The result is plain text because in the child process it has to travel through a pipe, where
    // an exception could not.
    auto attempt = [&base]() -> QString {
        try {
            DatabasePtr db = Database::openAlias(base);
            Table t(db, QStringLiteral("tblSubjects"));
            t.open();
        } catch (const Error& e) {
            return QString::number(int(e.kind())) + u'|' + e.message();
        }
        return QStringLiteral("opened");
    };
    if (geteuid() != 0) return attempt();
    int fds[2];
    if (pipe(fds) != 0) return QStringLiteral("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The group is given up before the user: once setuid has dropped the superuser's rights,
        // setgid would be refused.
        const QByteArray out =
            (setgid(65534) == 0 && setuid(65534) == 0) ? attempt().toUtf8() : QByteArray("no setuid");
        const ssize_t written = write(fds[1], out.constData(), size_t(out.size()));
        // _exit ends the child here without running the exit handlers inherited from the parent,
        // and keeps it from going on with the remaining tests.
        _exit(written == out.size() ? 0 : 1);
    }
    // The parent's own copy of the write end has to be closed, or the read loop below would never
    // see the end of the data.
    close(fds[1]);
    QByteArray out;
    char buf[4096];
    // Reads to the end before waiting for the child: a child blocked on a full pipe would never
    // exit. The exit status is not consulted, since missing output already fails the caller's
    // check.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return QString::fromUtf8(out);
}

TEST(DatabaseFolder, ReadOnlyFolderOfTheAliasIsReportedAsSuch) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString folder = QDir(base.path()).filePath(QString::fromLatin1(kAliasFolder));
    Database::openFolder(folder, true)->executeScript(QStringLiteral("CREATE TABLE tblSubjects (NoSbj INTEGER PRIMARY KEY);"));
    const auto readAndEnter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // Everyone may reach and read the database; nobody but the superuser may write the folder.
    QFile::setPermissions(base.path(), readAndEnter | QFile::WriteOwner);
    // The files stay readable to everyone, so the folder's missing write permission is what the
    // open has to report.
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        QFile::setPermissions(QDir(folder).filePath(name), readAndEnter | QFile::WriteOwner);
    QFile::setPermissions(folder, readAndEnter);
    const QString failure = openAliasFailure(base.path());
    // Write permission returns before the checks, so that the temporary directory can delete its
    // contents whatever the outcome.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(failure.startsWith(QString::number(int(ErrorKind::ReadOnly)) + u'|')) << failure.toStdString();
    // section() from field 1 keeps everything after the first bar, so a bar within the message
    // would not cut it short.
    EXPECT_TRUE(failure.section(u'|', 1).startsWith(QStringLiteral("В папку базы данных ") +
                                                    QDir::toNativeSeparators(folder) +
                                                    QStringLiteral(" нельзя записывать.")))
        << failure.toStdString();
}

}  // namespace
