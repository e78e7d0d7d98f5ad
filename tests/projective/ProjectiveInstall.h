#pragma once
// Window tests of the projective programs: a small installation (alias database from the real
// schema scripts, run flag, display records, attribute tables, operator password "12") and a
// watcher that hands each modal window to the test.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ProjectiveDb.h"

inline db::DatabasePtr makeProjectiveInstallation(const QString& base, const char* programFolder)
{
    QDir(base).mkpath(QStringLiteral("DBNetKvari0"));
    QDir(base).mkpath(QString::fromLatin1(programFolder));
    QFile pw(QDir(base).filePath(QStringLiteral("PssWrd")));
    if (pw.open(QIODevice::WriteOnly))
        pw.write("12");
    pw.close();
    auto database = db::Database::openFolder(QDir(base).filePath(QStringLiteral("DBNetKvari0")),
                                             true);
    for (const char* s : {"shell.sql", "framework.sql", "projective.sql"})
        database->executeScript(ProjectiveDb::schemaScript(s));
    db::Table run(database, QStringLiteral("tblRun"));
    run.open();
    run.append();
    run.setValue(QStringLiteral("Run"), true);
    run.post();
    db::Table init(database, QStringLiteral("tblInit"));
    init.open();
    for (int n = 1; n <= 31; ++n) {
        init.append();
        init.setValue(QStringLiteral("NoFnt"), n);
        init.post();
    }
    db::Table names(database, QStringLiteral("DPSName"));
    names.open();
    names.append();
    for (int k = 1; k <= 6; ++k)
        names.setValue(QStringLiteral("Fld%1").arg(k), QStringLiteral("Признак %1").arg(k));
    names.post();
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

// While alive, hands every modal window that becomes active to the handler, once.
class ModalHandler {
public:
    explicit ModalHandler(std::function<void(QWidget*)> handler) : handler_(std::move(handler))
    {
        last_ = QApplication::activeModalWidget();
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == last_ || !w->isVisible())
                return;
            last_ = w;
            handler_(w);
        });
        timer_.start();
    }

private:
    QTimer timer_;
    std::function<void(QWidget*)> handler_;
    QWidget* last_ = nullptr;
};
