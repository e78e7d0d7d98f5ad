/*
 * Gives each test a fresh database in a temporary folder and resets the process-wide state that
 * the framework code reads. SetUp runs the table scripts before it adds the tblRun row, and the
 * helpers for subjects and the run flag use the same connection.
 */
#include "framework/testsupport/FrameworkFixture.h"

#include <QDir>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/TestInstallation.h"

void FrameworkFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    base = dir.path();
    db = db::Database::openFolder(base + u"/DBNetKvari0"_qs, true);
    // The installation's own tables: the subject card, the run flag and the attribute groups of
    // the shell, the display settings and special scales of the framework, and two result tables.
    for (const char* script : {"shell.sql", "framework.sql", "jandor.sql", "ptsd.sql"})
        db->executeScript(testsupport::schemaScript(QString::fromLatin1(script)));
    db::Table run(db, u"tblRun"_qs);
    run.open();
    run.append();
    run.setValue(u"Run"_qs, true);
    run.post();

    // These globals outlive a test, so a selection left by an earlier one would carry over.
    UnitC0mm0n::SlctSbj.clear();
    UnitC0mm0n::SlctCount = 0;
    UnitC0mm0n::BaseDir = base;
    UnitC0mm0n::ProgramDir = base;
    ui::setMessageHandler([this](const ui::MessageRequest& r) {
        messages.append(r.text);
        return answer;
    });
}

void FrameworkFixture::TearDown() {
    // The handler captures this fixture and must be gone before the fixture is destroyed.
    ui::setMessageHandler({});
    // Leaves the temporary folder before its removal, since some systems refuse to delete the
    // current directory.
    QDir::setCurrent(QDir::tempPath());
}

QVector<int> FrameworkFixture::addSubjects(const QStringList& tests) {
    db::Table t(db, u"tblSubjects"_qs);
    t.open();
    QVector<int> ids;
    for (const QString& test : tests) {
        t.append();
        t.setValue(u"FIO"_qs, u"Испытуемый "_qs + QString::number(ids.size() + 1));
        t.setValue(u"Test"_qs, test);
        t.setValue(u"StrComm"_qs, ids.size() % 2);
        t.post();
        ids.append(static_cast<int>(t.currentKey()));
    }
    return ids;
}

bool FrameworkFixture::runFlag() { return testsupport::runFlag(db); }

void FrameworkFixture::setRunFlag(bool on) { testsupport::setRunFlag(db, on); }
