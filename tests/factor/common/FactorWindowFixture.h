#pragma once
// What the window tests of both factor programs share: an installation made by the setup tool,
// subjects and result rows put in by hand, a testing run through the test screen and the save
// dialog, and the stored rows read back.

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "Scoring.h"
#include "db/Database.h"
#include "ui/Messages.h"

namespace factor {

class FactorEys;
class TFormExp;

class FactorWindowFixture : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    static QDate today() { return QDate::currentDate(); }
    int addSubject(const QString& fio, const QString& sex, const QDate& bday);
    // A row of the subject dated `date` whose first `answered` items are answered `code`.
    qint64 addRow(int noSbj, int answered, QDate date = QDate(2025, 3, 15), int variant = 1,
                  quint8 code = 1);

    // Runs a testing from "СТАРТ" of the window: the screen gets `keys` (the instruction shown
    // before or over it is closed with a key), then the save dialog the password and the choice
    // (0 new, 1 replace, 2 discard). Returns the choice the dialog proposed.
    int runTesting(FactorEys& window, const std::function<void(TFormExp&)>& keys, int choice);
    // Waits for the instruction to be closed, then answers 1 to every item and leaves.
    static void answerAll(TFormExp& s);
    // Lets an instruction the screen has queued open and be answered, then waits until the
    // screen is the window on top, so that keys reach it.
    static void waitOnTop(TFormExp& s);
    // Answers n items with the last answer of each, then aborts with Alt+F10.
    static std::function<void(TFormExp&)> answerSome(int n, int* openedOn = nullptr);

    struct Row {
        qint64 noT;
        QDate date;
        int age, summ;
        bool cmplt;
        QByteArray resp, scales;
    };
    // The result file and the report of a row without answers, from both menus, each say so in
    // a plain message and give nothing.
    void expectOutputsRefusedAsEmpty(FactorEys& window);

    QVector<Row> rowsOf(int noSbj, int variant = 1);
    QString status(int noSbj);
    void setIntComm(int noSbj, qint64 noT);
    static int months(const QDate& birth, const QDate& at);

    QTemporaryDir dir;
    QString base;
    db::DatabasePtr database;
    QStringList messages;
    QList<ui::Icon> icons;
    QList<ui::Button> answers;
};

}  // namespace factor
