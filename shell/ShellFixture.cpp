/*
 * Before each test, builds a throwaway database by running SQL scripts and appending seed rows;
 * the helpers then read and change it. SetUp must succeed first, since it fills the db handle that
 * the database helpers use. Each helper opens its own db::Table on that handle, so they share rows
 * through the database and not through an open cursor. addSubject returns a key that can be passed
 * on to addResult, setSubject or fieldOf. Messages go to a handler bound to the fixture object, so
 * it is installed and removed around each test.
 */
#include "ShellFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QFile>

#include "WpExchange.h"
#include "db/Table.h"
#include "ui/Startup.h"
#include "db/testsupport/TableRows.h"

namespace {

// Widgets need an application object before the first test creates one, in the locale the
// programs set at start.
void ensureApplication() {
    if (QCoreApplication::instance()) return;
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static.
    static int argc = 1;
    static char name[] = "shell_test";
    static char* argv[] = {name, nullptr};
    // The application is never deleted: later tests find it through instance() and reuse it, as Qt
    // allows only one.
    ui::useRussianTexts(*new QApplication(argc, argv));
}

// A file that can't be opened gives an empty string, which SetUp turns into a failed assertion for
// shell.sql.
QString readSchema(const QString& name) {
    QFile f(qEnvironmentVariable("OSTREL_SOURCE_DIR") + QStringLiteral("/schema/") + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// The result tables the shell's tests read, as the installation defines them: the common
// fields, the testing conditions of a timed test, and the instrument number of the shared table
// of three tests.
const char* const kResultSchemas[] = {"jandor.sql", "tormic.sql", "matrices.sql", "ptsd.sql"};

}  // namespace

void ShellFixture::SetUp() {
    ensureApplication();
    // A failed assertion leaves SetUp and skips the test body, but TearDown still runs, so it must
    // not rely on db.
    ASSERT_TRUE(dir.isValid());
    root = dir.path();
    db = db::Database::openFolder(root + QStringLiteral("/DBNetKvari0"), true);
    const QString shellSchema = readSchema(QStringLiteral("shell.sql"));
    ASSERT_FALSE(shellSchema.isEmpty()) << "schema/shell.sql not found";
    db->executeScript(shellSchema);
    db->executeScript(readSchema(QStringLiteral("framework.sql")));
    for (const char* script : kResultSchemas) db->executeScript(readSchema(QString::fromLatin1(script)));

    // runFlag and setRunFlag go straight to the first row, so this one must exist.
    db::Table run(db, QStringLiteral("tblRun"));
    run.open();
    run.append();
    run.setValue(QStringLiteral("Run"), false);
    run.post();

    db::Table names(db, QStringLiteral("DPSName"));
    names.open();
    names.append();
    const char* captions[] = {"Образование", "Профессия", "Специальность", "Стаж", "Город",
                              "Группа"};
    for (int k = 0; k < 6; ++k)
        names.setValue(QStringLiteral("Fld%1").arg(k + 1), QString::fromUtf8(captions[k]));
    names.post();
    // ProGroup1 to ProGroup6 get three rows each; the last one in ProGroup2 reads "Значение 2.3".
    for (int t = 1; t <= 6; ++t) {
        db::Table values(db, QStringLiteral("ProGroup%1").arg(t));
        values.open();
        for (int v = 1; v <= 3; ++v) {
            values.append();
            values.setValue(QStringLiteral("Prof"), QStringLiteral("Значение %1.%2").arg(t).arg(v));
            values.post();
        }
    }
    db::Table descr(db, QStringLiteral("OOstrel"));
    descr.open();
    for (int r = 1; r <= 32; ++r) {
        descr.append();
        descr.setValue(QStringLiteral("NoRec"), r);
        descr.setValue(QStringLiteral("Cont"),
                       QStringLiteral("Семейство %1\r\nОписание семейства %1.").arg(r));
        descr.post();
    }

    // Texts and icons are appended together, so one index fits both lists. Answers are taken from
    // the front, in the order the test queued them.
    ui::setMessageHandler([this](const ui::MessageRequest& r) {
        messages.append(r.text);
        icons.append(r.icon);
        if (answers.empty()) return ui::Button(QMessageBox::Yes);
        const ui::Button b = answers.front();
        answers.pop_front();
        return b;
    });
}

void ShellFixture::TearDown() {
    ui::setMessageHandler({});
    // Moves out of the fixture's folder in case a test made it current, since some systems refuse
    // to delete a current directory when QTemporaryDir cleans up.
    QDir::setCurrent(QDir::tempPath());
}

int ShellFixture::addSubject(const QString& fio, const QString& sex, const QString& test,
                             QDate bday) {
    db::Table t(db, QStringLiteral("tblSubjects"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("FIO"), fio);
    t.setValue(QStringLiteral("Sex"), sex);
    t.setValue(QStringLiteral("Test"), test);
    t.setValue(QStringLiteral("BDay"), bday);
    t.post();
    return static_cast<int>(t.currentKey());
}

int ShellFixture::addResult(const QString& table, int noSubject, int summ, bool complete,
                            QDate date, int noExp) {
    db::Table t(db, table);
    t.open();
    t.append();
    t.setValue(QStringLiteral("NoSubject"), noSubject);
    t.setValue(QStringLiteral("Summ"), summ);
    t.setValue(QStringLiteral("Cmplt"), complete);
    // An invalid date or a zero noExp leaves its field unset, so by default NoExp is not touched
    // in tables that lack it.
    if (date.isValid()) t.setValue(QStringLiteral("Date"), date);
    if (noExp) t.setValue(QStringLiteral("NoExp"), noExp);
    t.post();
    return static_cast<int>(t.currentKey());
}

int ShellFixture::countRows(const QString& table, const QString& field, const QVariant& value) {
    db::Table t(db, table);
    t.open();
    // Without a field name value is ignored and the whole table is counted.
    if (field.isEmpty()) return t.recordCount();
    int n = 0;
    for (const QVariantList& r : db::collectRows(t, {field}))
        if (r[0] == value) ++n;
    return n;
}

QVariant ShellFixture::fieldOf(const QString& table, const QString& keyField, const QVariant& key,
                               const QString& field) {
    db::Table t(db, table);
    t.open();
    // A missing row gives an invalid QVariant and does not itself fail the test.
    if (!t.locate(keyField, key)) return {};
    return t.value(field);
}

void ShellFixture::setSubject(int noSbj, const QVariantMap& values) {
    db::Table t(db, QStringLiteral("tblSubjects"));
    t.open();
    // On failure this returns from the helper only; the calling test carries on, already marked as
    // failed.
    ASSERT_TRUE(t.locate(QStringLiteral("NoSbj"), noSbj));
    t.edit();
    for (auto it = values.begin(); it != values.end(); ++it) t.setValue(it.key(), it.value());
    t.post();
}

QString ShellFixture::addWorkPlace(int noWp) {
    db::Table wps(db, QStringLiteral("TblPathWp"));
    wps.open();
    // Starting after the existing rows makes this run once: an empty table gets 1 to 32, while a
    // later call starts at 33 and adds nothing.
    for (int w = wps.recordCount() + 1; w <= 32; ++w) {
        wps.append();
        wps.setValue(QStringLiteral("NoWP"), w);
        wps.setValue(QStringLiteral("NoUser"), 0);
        wps.setValue(QStringLiteral("atrWp"), false);
        wps.post();
    }
    const QString path = root + QStringLiteral("/wp%1").arg(noWp);
    QDir().mkpath(path);
    QFile program(path + QStringLiteral("/Velmore"));
    // Opening for writing is enough to create the file, which stays empty.
    EXPECT_TRUE(program.open(QIODevice::WriteOnly));
    shell::CreateWpTables(shell::WpDataPath(path));
    // noWp must lie between 1 and 32, as other numbers have no row to find.
    EXPECT_TRUE(wps.locate(QStringLiteral("NoWP"), noWp));
    wps.edit();
    wps.setValue(QStringLiteral("NoUser"), noWp);
    wps.setValue(QStringLiteral("PathWp"), path);
    wps.setValue(QStringLiteral("CompName"), QStringLiteral("Компьютер %1").arg(noWp));
    wps.setValue(QStringLiteral("atrWp"), true);
    wps.post();
    return path;
}

bool ShellFixture::runFlag() {
    db::Table run(db, QStringLiteral("tblRun"));
    run.open();
    run.first();
    return run.asBool(QStringLiteral("Run"));
}

void ShellFixture::setRunFlag(bool on) {
    db::Table run(db, QStringLiteral("tblRun"));
    run.open();
    run.first();
    run.edit();
    run.setValue(QStringLiteral("Run"), on);
    run.post();
}

void typeText(QWidget* w, const QString& text) {
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack
    // and w has handled all the text on return. "Аб" gives press and release of "А", then of "б".
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &release);
    }
}
