// The database server's own behaviour: its settings file, its refusals in Russian, two
// programs on two connections, and a server that stops in the middle of a save.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "PgEngine.h"
#include "Table.h"
#include "testsupport/TestServer.h"

using namespace db;

namespace {

const char* kServerSchema = R"(
CREATE TABLE tblSubjects (NoSbj INTEGER PRIMARY KEY AUTOINCREMENT, FIO TEXT, BDay DATE, Note MEMO);
CREATE TABLE JandorRslt ("NoT" INTEGER PRIMARY KEY AUTOINCREMENT, NoSubject INTEGER, Date DATE,
  Resp BLOB, Cmplt BOOLEAN);
CREATE INDEX JandorRslt__IndxNoS ON JandorRslt (NoSubject);
CREATE TABLE tblRun (Run BOOLEAN);
)";

QString settingsPath(const QTemporaryDir& dir) { return dir.filePath(QString::fromLatin1(kServerSettingsFile)); }

void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

ErrorKind openFails(const QString& folder, QString* message = nullptr) {
    try {
        Database::openFolder(folder);
    } catch (const Error& e) {
        if (message) *message = e.message();
        return e.kind();
    }
    return ErrorKind::Other;
}

TEST(ServerSettingsFile, ASettingsFileWithAPasswordOrWithoutAServerIsRefused) {
    struct Case { const char* text; const char* says; };
    const Case cases[] = {
        {"[server]\nhost=127.0.0.1\nport=5432\ndatabase=d\nuser=u\npassword=secret\n", "пароль"},
        {"[server]\nhost=127.0.0.1\nport=5432\ndatabase=d\nuser=u\nPassword=secret\n", "пароль"},
        {"[server]\nport=5432\ndatabase=d\nuser=u\n", "host"},
        {"[server]\nhost=h\nport=abc\ndatabase=d\nuser=u\n", "port"},
        {"[server]\nhost=h\nport=5432\nuser=u\n", "database"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        writeText(settingsPath(dir), c.text);
        QString message;
        openFails(dir.path(), &message);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says), Qt::CaseInsensitive)) << c.text << message.toStdString();
    }
}

TEST(ServerSettingsFile, WrittenSettingsReadBackWithoutAPassword) {
    QTemporaryDir dir;
    writeServerSettings(settingsPath(dir), {QStringLiteral("db.centre.local"), 6543, QStringLiteral("ostrel"), QStringLiteral("оператор")});
    const ServerSettings s = readServerSettings(settingsPath(dir));
    EXPECT_EQ(s.host, "db.centre.local");
    EXPECT_EQ(s.port, 6543);
    EXPECT_EQ(s.database, "ostrel");
    EXPECT_EQ(s.user, "оператор");
    QFile f(settingsPath(dir));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().toLower().contains("password"));
    EXPECT_TRUE(Database::isServerFolder(dir.path()));
}

TEST(ServerSettingsFile, AServerThatDoesNotAnswerIsSaidSoInRussian) {
    QTemporaryDir dir;
    // Port 1 of the loopback: nothing listens there.
    writeServerSettings(settingsPath(dir), {QStringLiteral("127.0.0.1"), 1, QStringLiteral("ostrel"), QStringLiteral("ostrel")});
    QString message;
    EXPECT_EQ(openFails(dir.path(), &message), ErrorKind::ServerUnreachable);
    EXPECT_TRUE(message.contains(QStringLiteral("не отвечает"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("127.0.0.1:1/ostrel"))) << message.toStdString();
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::testServer()) {
            if (test::serverRequired()) FAIL() << "the test database server is not running";
            GTEST_SKIP() << "no test database server";
        }
        name = test::createServerDatabase(dir.path());
        database = Database::openFolder(dir.path());
        database->executeScript(QString::fromLatin1(kServerSchema));
    }
    void TearDown() override {
        database.reset();
        if (!name.isEmpty()) test::dropServerDatabase(name);
    }

    QTemporaryDir dir;
    QString name;
    DatabasePtr database;
};

TEST_F(ServerTest, RefusedLoginAndMissingDatabaseAreToldApart) {
    ServerSettings s = readServerSettings(settingsPath(dir));
    struct Case { QString user, database; ErrorKind kind; const char* says; };
    const Case cases[] = {
        {QStringLiteral("nosuchoperator"), s.database, ErrorKind::LoginRefused, "отказал во входе"},
        {s.user, QStringLiteral("nosuchdatabase"), ErrorKind::NoDatabase, "нет базы данных"},
    };
    for (const Case& c : cases) {
        QTemporaryDir other;
        ServerSettings t = s;
        t.user = c.user;
        t.database = c.database;
        writeServerSettings(settingsPath(other), t);
        QString message;
        EXPECT_EQ(openFails(other.path(), &message), c.kind) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << message.toStdString();
        // The advice names the settings file that points this folder at the server.
        EXPECT_TRUE(message.contains(QStringLiteral("в файле настроек сервера ") +
                                     QDir::toNativeSeparators(settingsPath(other))))
            << message.toStdString();
    }
}

TEST_F(ServerTest, TwoProgramsOnTwoConnectionsSeeEachOthersWholeSaves) {
    auto second = Database::openFolder(dir.path());
    Table a(database, "tblSubjects"), b(second, "tblSubjects");
    Table ra(database, "JandorRslt"), rb(second, "JandorRslt");
    for (Table* t : {&a, &b, &ra, &rb}) t->open();
    QByteArray resp;
    for (int i = 0; i < 256; ++i) resp.append(char(i));
    auto save = [&](Table& subjects, Table& results, const QString& fio, const QByteArray& bytes) {
        Transaction tx(*subjects.database());
        subjects.append();
        subjects.setValue("FIO", fio);
        subjects.post();
        results.append();
        results.setValue("NoSubject", subjects.asInt("NoSbj"));
        results.setValue("Date", QDate(2026, 12, 17));
        results.setBytes("Resp", bytes);
        results.setValue("Cmplt", true);
        results.post();
        tx.commit();
        return subjects.asInt("NoSbj");
    };
    const int first = save(a, ra, QStringLiteral("Первая Анна"), resp);
    const int second_ = save(b, rb, QStringLiteral("Вторая Вера"), resp.left(3) + QByteArray(1, '\0') + resp.right(5));
    EXPECT_NE(first, second_);
    for (Table* t : {&a, &b, &ra, &rb}) t->refresh();
    EXPECT_EQ(a.recordCount(), 2);
    EXPECT_EQ(b.recordCount(), 2);
    ASSERT_TRUE(a.locate("NoSbj", second_));
    EXPECT_EQ(a.asString("FIO"), "Вторая Вера");
    ASSERT_TRUE(rb.locate("NoSubject", first));
    EXPECT_EQ(rb.asBytes("Resp"), resp);
    EXPECT_TRUE(rb.asBool("Cmplt"));
    ASSERT_TRUE(ra.locate("NoSubject", second_));
    EXPECT_EQ(ra.asBytes("Resp"), resp.left(3) + QByteArray(1, '\0') + resp.right(5));
}

TEST_F(ServerTest, AGivenKeyIsNeverHandedOutAgain) {
    Table t(database, "tblSubjects");
    t.open();
    t.append();
    t.setValue("NoSbj", 50);
    t.setValue("FIO", QStringLiteral("Заданный"));
    t.post();
    t.append();
    t.setValue("FIO", QStringLiteral("Следующий"));
    t.post();
    EXPECT_EQ(t.asInt("NoSbj"), 51);
    t.remove();
    t.append();
    t.setValue("FIO", QStringLiteral("После удаления"));
    t.post();
    EXPECT_EQ(t.asInt("NoSbj"), 52);
}

TEST_F(ServerTest, AWalkLetsOtherStatementsRunBetweenItsRows) {
    Table t(database, "tblSubjects");
    t.open();
    Transaction fill(*database);
    for (int i = 0; i < 2500; ++i) {  // more than one batch of a streamed walk
        t.append();
        t.setValue("FIO", QStringLiteral("Субъект %1").arg(i, 4, 10, QLatin1Char('0')));
        t.post();
    }
    fill.commit();
    Table look(database, "tblSubjects");
    look.open();
    for (bool inTransaction : {false, true}) {
        std::optional<Transaction> tx;
        if (inTransaction) tx.emplace(*database);
        int seen = 0;
        t.forEach({"NoSbj", "FIO"}, [&](const QVariantList& row) {
            EXPECT_TRUE(look.locate("NoSbj", row[0]));
            EXPECT_EQ(look.asString("FIO"), row[1].toString());
            ++seen;
            return true;
        });
        EXPECT_EQ(seen, 2500);
        // A walk stopped early leaves nothing behind that the next one would trip on.
        int stopped = 0;
        t.forEach({"NoSbj"}, [&](const QVariantList&) { return ++stopped < 10; });
        EXPECT_EQ(stopped, 10);
        if (tx) tx->commit();
    }
}

// A private cluster for a test that stops its server, in a folder of its own; stopped at the end.
// OSTREL_PG_SCRIPT names the cluster script.
class PrivateCluster {
public:
    PrivateCluster() {
        // The server runs as a user of its own, which must reach the folder.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                               QFile::ExeOther);
    }
    ~PrivateCluster() {
        if (started_) run(QStringLiteral("stop"));
        if (started_) qputenv("PGPASSFILE", oldPass_);
    }
    static QString script() { return qEnvironmentVariable("OSTREL_PG_SCRIPT"); }
    bool run(const QString& command) {
        QProcess p;
        p.start(QStringLiteral("bash"), {script(), command, dir_.filePath("c")});
        p.waitForFinished(120000);
        return p.exitCode() == 0 && p.exitStatus() == QProcess::NormalExit;
    }
    // Starts the cluster; its settings (host, port, database, user) and password file in force.
    bool start() {
        if (!run(QStringLiteral("start"))) return false;
        started_ = true;
        // The private cluster's own settings: its env file says where it listens.
        QFile env(dir_.filePath("c/env"));
        if (!env.open(QIODevice::ReadOnly)) return false;
        settings.host = QStringLiteral("127.0.0.1");
        settings.database = QStringLiteral("ostrel");
        settings.user = QStringLiteral("ostrel");
        QString passFile;
        for (const QByteArray& line : env.readAll().split('\n')) {
            if (line.contains("OSTREL_PG_PORT=")) settings.port = line.mid(line.indexOf('=') + 1).trimmed().toInt();
            if (line.contains("PGPASSFILE=")) passFile = QString::fromUtf8(line.mid(line.indexOf('=') + 1).trimmed());
        }
        oldPass_ = qgetenv("PGPASSFILE");
        qputenv("PGPASSFILE", passFile.toUtf8());
        return settings.port > 0;
    }
    ServerSettings settings;

private:
    QTemporaryDir dir_;
    QByteArray oldPass_;
    bool started_ = false;
};

#define SKIP_WITHOUT_CLUSTER_SCRIPT()                                                        \
    if (PrivateCluster::script().isEmpty() || !test::testServer()) {                          \
        if (test::serverRequired()) FAIL() << "the cluster script is not known";              \
        GTEST_SKIP() << "no cluster script";                                                  \
    }

// The server is stopped between the writes of a save and its commit: the save is reported as
// not made, nothing of it is stored, and once the server is back the same connection saves it
// whole. Runs on a cluster of its own, since it stops the server.
TEST(ServerStop, AServerStoppedMidSaveLeavesTheRowsWholeOrAbsent) {
    SKIP_WITHOUT_CLUSTER_SCRIPT();
    PrivateCluster cluster;
    ASSERT_TRUE(cluster.start());
    QTemporaryDir dir;
    writeServerSettings(settingsPath(dir), cluster.settings);
    auto database = Database::openFolder(dir.path());
    database->executeScript(QString::fromLatin1(kServerSchema));
    Table t(database, "JandorRslt");
    t.open();
    QByteArray resp(4000, '\x5a');
    // One save: three rows in one transaction; stopping the server between the writes and the
    // commit when asked.
    auto save = [&](bool stopServer) {
        Transaction tx(*database);
        for (int i = 0; i < 3; ++i) {
            t.append();
            t.setValue("NoSubject", 7);
            t.setBytes("Resp", resp);
            t.post();
        }
        if (stopServer && !cluster.run(QStringLiteral("kill"))) throw std::runtime_error("kill failed");
        tx.commit();
    };
    try {
        save(true);
        ADD_FAILURE() << "a save on a stopped server was reported as made";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::ConnectionLost) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("прервалась"))) << e.message().toStdString();
    }
    EXPECT_FALSE(database->inTransaction());
    ASSERT_TRUE(cluster.run(QStringLiteral("restart")));
    // The same Database reconnects; nothing of the lost save is there.
    t.refresh();
    EXPECT_EQ(t.recordCount(), 0);
    save(false);
    auto fresh = Database::openFolder(dir.path());
    Table check(fresh, "JandorRslt");
    check.open();
    EXPECT_EQ(check.recordCount(), 3);
    for (check.first(); !check.eof(); check.next()) EXPECT_EQ(check.asBytes("Resp"), resp);
}

// Passes a client's sessions on to the server, and can cut a session the moment the server has
// answered a COMMIT, before the answer reaches the client: the server has stored the work and
// the client never hears so, as when the server or the network dies at the commit.
class CommitCutter {
public:
    explicit CommitCutter(int serverPort) : serverPort_(serverPort) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 16);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~CommitCutter() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
        for (std::thread& t : sessions_) t.join();
    }
    int port() const { return port_; }
    // The next COMMIT's session is cut after the server's answer; onCut runs then.
    std::atomic<bool> cutNextCommit{false};
    std::function<void()> onCut;
    // New sessions are turned away while set.
    std::atomic<bool> refuse{false};
    std::atomic<int> cuts{0};

private:
    void acceptLoop() {
        for (;;) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            if (stopping_ || refuse) {
                ::close(client);
                continue;
            }
            sessions_.emplace_back([this, client] { pass(client); });
        }
    }
    void pass(int client) {
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(serverPort_));
        if (::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(client);
            ::close(server);
            return;
        }
        bool cutting = false;
        char buf[65536];
        for (;;) {
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(fds, 2, 200) < 0 || stopping_) break;
            if (fds[0].revents) {
                const ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                // A simple query "COMMIT": 'Q', its length, the text and a zero byte.
                const QByteArray chunk(buf, n);
                if (cutNextCommit && chunk.contains(QByteArray("Q\0\0\0\x0b" "COMMIT\0", 12))) {
                    cutNextCommit = false;
                    cutting = true;
                }
                if (::send(server, buf, size_t(n), MSG_NOSIGNAL) != n) break;
            }
            if (fds[1].revents) {
                const ssize_t n = ::recv(server, buf, sizeof buf, 0);
                if (n <= 0) break;
                if (cutting) {
                    // The server has answered the COMMIT: the work is stored. The client is
                    // left without the answer.
                    ++cuts;
                    if (onCut) onCut();
                    break;
                }
                if (::send(client, buf, size_t(n), MSG_NOSIGNAL) != n) break;
            }
        }
        ::close(client);
        ::close(server);
    }

    int serverPort_ = 0;
    int port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> sessions_;
};

// The answer to a save's COMMIT is lost: the program asks the server what became of it before it
// says anything. Stored, the save counts as made; with the server gone at that moment, the save
// is told to be of unknown outcome, and a retry asks again first and never stores it twice.
TEST(ServerStop, ACommitWhoseAnswerIsLostIsLookedUpAndNeverStoredTwice) {
    SKIP_WITHOUT_CLUSTER_SCRIPT();
    PrivateCluster cluster;
    ASSERT_TRUE(cluster.start());
    CommitCutter cutter(cluster.settings.port);
    ServerSettings viaCutter = cluster.settings;
    viaCutter.port = cutter.port();
    QTemporaryDir dir;
    // The password file names the server's port; the same password serves the cutter's.
    {
        QFile pass(qEnvironmentVariable("PGPASSFILE"));
        ASSERT_TRUE(pass.open(QIODevice::ReadOnly));
        QByteArray lines;
        for (QByteArray line : pass.readAll().split('\n')) {
            QList<QByteArray> f = line.split(':');
            if (f.size() >= 5) f[1] = QByteArray::number(cutter.port());
            lines += f.join(':') + '\n';
        }
        QFile own(dir.filePath(QStringLiteral("pgpass")));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write(lines);
        own.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    qputenv("PGPASSFILE", QFile::encodeName(dir.filePath(QStringLiteral("pgpass"))));
    writeServerSettings(settingsPath(dir), viaCutter);
    auto database = Database::openFolder(dir.path());
    database->executeScript(QString::fromLatin1(kServerSchema));
    Table t(database, "JandorRslt");
    t.open();
    // A save as the programs make it: rows of one testing in one transaction; «Повторить»
    // first asks what became of a commit of unknown outcome.
    std::function<CommitOutcome()> pending;
    const auto save = [&](int subject) {
        if (pending) {
            const CommitOutcome o = pending();
            if (o == CommitOutcome::Unknown) return false;
            pending = nullptr;
            if (o == CommitOutcome::Committed) return true;
        }
        try {
            Transaction tx(*database);
            for (int i = 0; i < 2; ++i) {
                t.append();
                t.setValue("NoSubject", subject);
                t.post();
            }
            tx.commit();
            return true;
        } catch (const Error& e) {
            if (e.kind() == ErrorKind::CommitUnknown) pending = e.resolvePendingCommit;
            return false;
        }
    };
    const auto rowsOf = [&](int subject) {
        auto fresh = Database::openFolder(dir.path());
        Table check(fresh, "JandorRslt");
        check.setFilter(QStringLiteral("NoSubject=%1").arg(subject));
        check.setFiltered(true);
        check.open();
        return check.recordCount();
    };

    // The server answers again at once: the lost answer is looked up and the save is made.
    cutter.cutNextCommit = true;
    EXPECT_TRUE(save(1));
    EXPECT_EQ(cutter.cuts, 1);
    EXPECT_EQ(rowsOf(1), 2);

    // The server dies the moment it has stored the save: nothing can be asked, and the outcome
    // is said to be unknown, not that nothing was stored.
    cutter.onCut = [&] {
        cutter.refuse = true;
        cluster.run(QStringLiteral("kill"));
    };
    cutter.cutNextCommit = true;
    try {
        Transaction tx(*database);
        t.append();
        t.setValue("NoSubject", 2);
        t.post();
        t.append();
        t.setValue("NoSubject", 2);
        t.post();
        tx.commit();
        ADD_FAILURE() << "a commit of unknown outcome was reported as made";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::CommitUnknown) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("ничего не записано"))) << e.message().toStdString();
        ASSERT_TRUE(e.resolvePendingCommit);
        pending = e.resolvePendingCommit;
    }
    // «Повторить» while the server is still down: still unknown, nothing done.
    EXPECT_FALSE(save(2));
    ASSERT_TRUE(cluster.run(QStringLiteral("restart")));
    cutter.refuse = false;
    // «Повторить» with the server back: it says the save was stored; it is not stored again.
    EXPECT_TRUE(save(2));
    EXPECT_FALSE(pending);
    EXPECT_EQ(rowsOf(2), 2);
}

}  // namespace
