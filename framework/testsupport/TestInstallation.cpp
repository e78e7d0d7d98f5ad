/*
 * Makes the temporary databases and installation folders that tests start from, and reads PDF
 * files back through external tools. A whole installation is made once by the setup tool, kept as
 * a template and copied for each caller, so a test can change its own copy freely. The lighter
 * way, makeAliasDatabase, runs just the named scripts and adds the tblRun row that runFlag and
 * setRunFlag work on. The installation and PDF helpers report failure by false or an empty result,
 * while an unreadable schema script throws.
 */
#include "framework/testsupport/TestInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "db/Table.h"

namespace testsupport {

namespace {

const QString kRunTable = QStringLiteral("tblRun");
const QString kRun = QStringLiteral("Run");

// The setup tool's output, made on first use and kept for the whole run.
QString templateInstallation() {
    static QTemporaryDir dir;
    // The static initializer runs at the first call and its result is kept even when it is false,
    // so a failed setup is not tried again. The tool has two minutes and must end normally with
    // exit code 0.
    static const bool made = [] {
        if (!dir.isValid()) return false;
        QProcess setup;
        setup.start(QStringLiteral(OSTREL_SETUP_EXE), {dir.filePath(QStringLiteral("inst"))});
        return setup.waitForFinished(120000) && setup.exitStatus() == QProcess::NormalExit &&
               setup.exitCode() == 0;
    }();
    return made ? dir.filePath(QStringLiteral("inst")) : QString();
}

bool copyTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    const QDir source(from);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        // QFile::copy does not overwrite, so the target must not already hold a file of the same
        // name. The first failure ends the whole copy and leaves what was copied so far.
        if (entry.isDir() ? !copyTree(entry.filePath(), target)
                          : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

}  // namespace

QString schemaScript(const QString& name) {
    QFile f(QDir(qEnvironmentVariable("OSTREL_SOURCE_DIR"))
                .filePath(QStringLiteral("schema/") + name));
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("нет схемы %1 (OSTREL_SOURCE_DIR)").arg(name));
    return QString::fromUtf8(f.readAll());
}

db::DatabasePtr makeAliasDatabase(const QString& base, const QStringList& scripts) {
    const QString folder = QDir(base).filePath(QString::fromLatin1(db::kAliasFolder));
    QDir().mkpath(folder);
    auto database = db::Database::openFolder(folder, true);
    for (const QString& name : scripts) database->executeScript(schemaScript(name));
    db::Table run(database, kRunTable);
    // The flag functions go to the first row of tblRun and expect it to exist, so it is added
    // here. One of the scripts must therefore create the table.
    run.open();
    run.append();
    run.setValue(kRun, true);
    run.post();
    return database;
}

bool writePassword(const QString& base, const QByteArray& password) {
    QFile pw(QDir(base).filePath(QStringLiteral("PssWrd")));
    // Opening for writing empties an existing file, so an earlier password is replaced. A short
    // write counts as failure.
    return pw.open(QIODevice::WriteOnly) && pw.write(password) == password.size();
}

bool runFlag(const db::DatabasePtr& database) {
    db::Table run(database, kRunTable);
    run.open();
    run.first();
    return run.asBool(kRun);
}

void setRunFlag(const db::DatabasePtr& database, bool on) {
    db::Table run(database, kRunTable);
    run.open();
    run.first();
    run.edit();
    run.setValue(kRun, on);
    run.post();
}

bool makeInstallation(const QString& base, const QString& programFolder) {
    const QString source = templateInstallation();
    if (source.isEmpty()) return false;
    // The steps stop at the first failure. The password comes after the copy, so it replaces one
    // that the template may bring along.
    return copyTree(source, base) && QDir(base).mkpath(programFolder) && writePassword(base, "12");
}

void fillItems(const db::DatabasePtr& database, const QString& table, int count,
               const QString& word, const QString& field) {
    db::Table items(database, table);
    items.open();
    for (int n = 1; n <= count; ++n) {
        items.append();
        items.setValue(QStringLiteral("NoQ"), n);
        items.setValue(field, word + QStringLiteral(" %1").arg(n));
        items.post();
    }
}

bool havePdfText() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString pdfText(const QString& pdf) {
    if (!havePdfText()) return {};
    QProcess proc;
    // The final "-" sends the text to standard output, from where it is read below.
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!proc.waitForFinished(30000)) return {};
    return QString::fromUtf8(proc.readAllStandardOutput());
}

QImage pdfImage(const QString& pdf) {
    QTemporaryDir dir;
    // pdftoppm adds the suffix itself and, with -singlefile, no page number, so "page" is read
    // back as "page.png". The image is loaded before the temporary folder is removed on return.
    const QString out = dir.filePath(QStringLiteral("page"));
    QProcess proc;
    proc.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"),
                                            QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                            pdf, out});
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0) return {};
    return QImage(out + QStringLiteral(".png"));
}

}  // namespace testsupport
