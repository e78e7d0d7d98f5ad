#pragma once
// Temporary installations for tests: an alias database built from the real schema scripts, the
// operator password file, the run flag, and a whole installation made by the setup tool.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "db/Database.h"

namespace testsupport {

// The text of schema/<name> of the source tree named by OSTREL_SOURCE_DIR; throws db::Error
// when it cannot be read, so a test never runs on a half-built database.
QString schemaScript(const QString& name);

// The alias database under base (the folder is made), with the given schema scripts applied in
// order and the run flag row set, as the shell leaves it when it starts a program.
db::DatabasePtr makeAliasDatabase(const QString& base, const QStringList& scripts);

// Writes the operator password file of the installation in base; false when it cannot.
bool writePassword(const QString& base, const QByteArray& password);

// The run flag of tblRun.
bool runFlag(const db::DatabasePtr& database);
void setRunFlag(const db::DatabasePtr& database, bool on);

// Lays out an installation in base as the setup tool makes it: everything the tool writes (it
// runs once per test run; each call gets its own copy), the program's folder and the operator
// password "12". False when the setup tool is not available or fails. A test using it
// declares the dependency with ostrel_test_uses_setup(<target>).
bool makeInstallation(const QString& base, const QString& programFolder);

// An item table filled with count rows: NoQ n and in field "<word> n".
void fillItems(const db::DatabasePtr& database, const QString& table, int count,
               const QString& word = QStringLiteral("Утверждение"),
               const QString& field = QStringLiteral("Field1"));

// The text of a PDF file as pdftotext -layout reads it; empty when pdftotext is missing or
// fails (havePdfText tells which, so a test can skip).
bool havePdfText();
QString pdfText(const QString& pdf);
// The first page of a PDF file as pdftoppm draws it at 100 dpi; a null image when pdftoppm is
// missing or fails.
QImage pdfImage(const QString& pdf);

}  // namespace testsupport
