#pragma once
// A temporary installation folder with the tables the framework's tests need, made by the
// installation's own table scripts, and an answering message handler that records every message
// shown.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "db/Database.h"
#include "ui/Messages.h"

class FrameworkFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Adds subjects with the given Test fields; returns their NoSbj in order.
    QVector<int> addSubjects(const QStringList& tests);
    bool runFlag();
    void setRunFlag(bool on);
    // Every message text shown since SetUp; the handler answers with `answer`.
    QStringList messages;
    ui::Button answer = QMessageBox::Yes;

    QTemporaryDir dir;
    QString base;
    db::DatabasePtr db;
};
