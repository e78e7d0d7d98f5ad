#pragma once
// Test fixture of the questionnaires' main windows: an installation with the operator password
// "12", the program's folder and schema, its items numbered "<word> n" and subjects 1..4 (odd
// men, even women, born 15.03.1980); message boxes answered from `answers` (Yes when empty)
// and their texts kept in `messages`.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "db/Table.h"
#include "framework/testsupport/TestInstallation.h"
#include "text/Codepage.h"
#include "ui/Messages.h"

namespace quest {

// The lines of a file in code page 1251 with CR LF line ends.
inline QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<missing>")};
    QStringList lines = text::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

class QuestWindowTest : public testing::Test {
  protected:
    // Call from SetUp; the program's tables are filled before the commit by fill.
    void install(const QString& folder, const QString& schema, const QString& itemTable,
                 const QString& itemField, const QString& itemWord, int items,
                 const std::function<void()>& fill = {}) {
        ASSERT_TRUE(dir.isValid());
        base = dir.path();
        QDir(base).mkpath(folder);
        ASSERT_TRUE(testsupport::writePassword(base, "12"));
        database = testsupport::makeAliasDatabase(
            base, {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"), schema});
        db::Transaction tx(*database);
        db::Table t(database, itemTable);
        t.open();
        for (int n = 1; n <= items; ++n) {
            t.append();
            t.setValue("NoQ", n);
            t.setValue(itemField, QStringLiteral("%1 %2").arg(itemWord).arg(n));
            t.post();
        }
        if (fill) fill();
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        for (int n = 1; n <= 4; ++n) {
            sbj.append();
            sbj.setValue("NoSbj", n);
            sbj.setValue("FIO", QStringLiteral("Испытуемый %1").arg(n));
            sbj.setValue("Sex", n % 2 ? QStringLiteral("м") : QStringLiteral("ж"));
            sbj.setValue("BDay", QDate(1980, 3, 15));
            sbj.setValue("Test", QString(64, QLatin1Char('0')));
            sbj.post();
        }
        tx.commit();
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages << r.text;
            if (onMessage) onMessage(r.text);
            return answers.isEmpty() ? ui::Button(QMessageBox::Yes) : answers.takeFirst();
        });
        QDir::setCurrent(base);
    }
    void TearDown() override {
        ui::setMessageHandler({});
        QDir::setCurrent(QDir::tempPath());
    }

    // Character noTest of subject noSbj's status string.
    QChar status(int noSbj, int noTest) {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        sbj.locate("NoSbj", noSbj);
        return sbj.asString("Test").at(noTest - 1);
    }
    // A field of the result row noT of table rsltTable.
    QVariant rowField(const QString& rsltTable, qint64 noT, const char* field) {
        db::Table rslt(database, rsltTable);
        rslt.open();
        rslt.locate("NoT", noT);
        return rslt.value(QString::fromLatin1(field));
    }

    QTemporaryDir dir;
    QString base;
    db::DatabasePtr database;
    QStringList messages;
    QList<ui::Button> answers;
    std::function<void(const QString&)> onMessage;
};

}  // namespace quest
