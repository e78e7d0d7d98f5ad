#pragma once
// A small installation for the matrices windows: the shared, framework and matrices tables, a
// run flag, an operator password, answer keys and one subject; and a script that answers the
// modal windows a flow opens, one handler per window in the order they appear (instruction
// windows it closes by itself).

#include <gtest/gtest.h>

#include <QColor>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>

#include "UnitC0mmRav.h"
#include "db/Database.h"
#include "ui/Messages.h"

class QWidget;

namespace matrices {

class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;
    ModalScript();
    void then(Step step) { steps_.push_back(std::move(step)); }
    int handled() const { return handled_; }
    bool done() const { return steps_.empty(); }
    int instructions() const { return instructions_; }

private:
    QTimer timer_;
    std::deque<Step> steps_;
    QWidget* last_ = nullptr;
    int handled_ = 0;
    int instructions_ = 0;
};

class MatricesWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A subject card; returns its NoSbj.
    int addSubject(const QString& fio = QStringLiteral("Петров Петр"));
    // A result row of the subject in the form's table.
    void addRow(const Variant& v, int noSbj, const RowImage& row);
    bool runFlag();
    QString status(int noSbj);
    int rowCount(const Variant& v);
    // Item pictures 1..count of the form, each one colour all over.
    void addFigures(const Variant& v, int count, const QColor& colour);

    // The key every test uses: item k's right piece is 1 + k mod (pieces of item k).
    static QByteArray keyOf(const Variant& v);

    QTemporaryDir dir;
    QString base;
    db::DatabasePtr database;
    QStringList messages;
    std::deque<ui::Button> answers;  // for questions; Ok/Yes when empty
};

// The start parameter the shell passes.
inline QString param(int noT, int noSbj, int noTest) {
    return QStringLiteral("%1|%2|%3|").arg(noT).arg(noSbj).arg(noTest);
}

// A stored row whose first `answered` items are answered right, 5 seconds each.
RowImage rightRow(const Variant& v, const QByteArray& key, int answered);

// Helpers for the results-saving dialog: type the password and take a choice (0 new row,
// 1 replace, 2 discard).
void answerSaveDialog(QWidget* dialog, int choice);

}  // namespace matrices
