#pragma once
// A temporary installation with the shell's tables and a few result tables, an application
// object for the windows, and a message handler that records every message and answers it.

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <deque>
#include <gtest/gtest.h>

#include "db/Database.h"
#include "ui/Messages.h"

class QWidget;

// Types text as key presses; the test library's key clicks know only Latin letters.
void typeText(QWidget* w, const QString& text);

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A subject card; returns its NoSbj.
    int addSubject(const QString& fio, const QString& sex = QStringLiteral("м"),
                   const QString& test = QString(64, '0'), QDate bday = QDate(1990, 5, 17));
    // count subjects "Испытуемый 0", "Испытуемый 1", ... with blank status strings, in one go.
    void addSubjects(int count);
    // A result row of table for the subject; returns its NoT.
    int addResult(const QString& table, int noSubject, int summ, bool complete,
                  QDate date = QDate(2020, 1, 1), int noExp = 0);
    int countRows(const QString& table, const QString& field = {}, const QVariant& value = {});
    QVariant fieldOf(const QString& table, const QString& keyField, const QVariant& key,
                     const QString& field);
    // Writes fields of a subject card.
    void setSubject(int noSbj, const QVariantMap& values);
    // The 32 free rows of the work-place table (once), then a work place folder holding the
    // work-place program and its tables, registered active as noWp; returns its path.
    QString addWorkPlace(int noWp);
    bool runFlag();
    void setRunFlag(bool on);

    // Every message shown since SetUp, and the buttons that answer the next ones (Yes when
    // none is queued).
    QStringList messages;
    QVector<ui::Icon> icons;
    std::deque<ui::Button> answers;

    QTemporaryDir dir;
    QString root;
    db::DatabasePtr db;
};
