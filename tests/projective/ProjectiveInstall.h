/*
 * Creates the program folder and operator password under a base folder, builds the alias database
 * from three schema scripts, then seeds the tables through it and returns it open for the test.
 */
#pragma once
// Window tests of the projective programs: a small installation (alias database from the real
// schema scripts, run flag, display records, attribute tables, operator password "12").

#include <QDir>
#include <QFile>
#include <QTest>

#include "ProjectiveDb.h"
#include "framework/testsupport/TestInstallation.h"

inline db::DatabasePtr makeProjectiveInstallation(const QString& base, const char* programFolder)
{
    QDir(base).mkpath(QString::fromLatin1(programFolder));
    testsupport::writePassword(base, "12");
    auto database = testsupport::makeAliasDatabase(
        base, {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"),
               QStringLiteral("projective.sql")});
    // Each record is posted on its own, so the table ends with 31 rows numbered 1 to 31.
    db::Table init(database, QStringLiteral("tblInit"));
    init.open();
    for (int n = 1; n <= 31; ++n) {
        init.append();
        init.setValue(QStringLiteral("NoFnt"), n);
        init.post();
    }
    // One row carries all six attribute names, so a single post follows the loop.
    db::Table names(database, QStringLiteral("DPSName"));
    names.open();
    names.append();
    for (int k = 1; k <= 6; ++k)
        names.setValue(QStringLiteral("Fld%1").arg(k), QStringLiteral("Признак %1").arg(k));
    names.post();
    // Attribute k has its own table, ProGroup1 to ProGroup6, each given one value under number 1.
    for (int k = 1; k <= 6; ++k) {
        db::Table values(database, QStringLiteral("ProGroup%1").arg(k));
        values.open();
        values.append();
        values.setValue(QStringLiteral("NoPro"), 1);
        values.setValue(QStringLiteral("Prof"), QStringLiteral("не указано"));
        values.post();
    }
    return database;
}
