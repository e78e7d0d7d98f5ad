#pragma once
// Test fixture of the projective programs: a temporary database with the subject card index and
// the projective tables, built from the real schema scripts, and messages answered in place of
// dialogs.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "db/Table.h"
#include "ui/Messages.h"

class ProjectiveDb : public testing::Test {
public:
    static QString schemaScript(const char* name)
    {
        QFile f(QDir(qEnvironmentVariable("OSTREL_SOURCE_DIR"))
                    .filePath(QStringLiteral("schema/") + QLatin1String(name)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }

protected:

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString script = schemaScript("projective.sql");
        ASSERT_FALSE(script.isEmpty()) << "OSTREL_SOURCE_DIR must name the source tree";
        database = db::Database::openFolder(dir.path(), true);
        database->executeScript(schemaScript("shell.sql"));
        database->executeScript(script);
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages << r.text;
            return answers.isEmpty() ? ui::Button(QMessageBox::Yes) : answers.takeFirst();
        });
    }

    void TearDown() override { ui::setMessageHandler({}); }

    // A subject card with a status string of 64 "0"; returns its NoSbj.
    int addSubject(db::Table& sbj, const QString& fio, const QDate& bday = QDate(1980, 3, 15))
    {
        sbj.append();
        sbj.setValue(QStringLiteral("FIO"), fio);
        sbj.setValue(QStringLiteral("Sex"), QStringLiteral("ж"));
        sbj.setValue(QStringLiteral("BDay"), bday);
        sbj.setValue(QStringLiteral("Test"), QString(64, QLatin1Char('0')));
        sbj.post();
        return sbj.asInt(QStringLiteral("NoSbj"));
    }

    // Makes every later change of a subject card fail, as a database error would.
    void failSubjectWrites()
    {
        database->executeScript(QStringLiteral(
            "CREATE TRIGGER sbj_fail BEFORE UPDATE ON tblSubjects BEGIN SELECT RAISE(ABORT, "
            "'disk full'); END;\n"));
    }

    QTemporaryDir dir;
    db::DatabasePtr database;
    QStringList messages;
    QList<ui::Button> answers;
};
