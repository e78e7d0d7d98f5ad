// The one rule every program's rows follow: the status mark after a delete and the age a row
// keeps.
#include "framework/core/ResultRows.h"

#include <gtest/gtest.h>

#include "db/Table.h"
#include "framework/testsupport/RsltRowsFixture.h"

using namespace UnitC0mm0n;

namespace {

constexpr int kNoTest = 5;

class ResultRowsTest : public testsupport::RsltRowsFixture {
  protected:
    void SetUp() override { openRows(QStringLiteral("tormic.sql"), QStringLiteral("EysTblRslt")); }

    void addRow(bool complete) {
        NewResultRow(true, *rslt, 0, QByteArray(100, '\0'));
        rslt->edit();
        rslt->setValue(QStringLiteral("cmplt"), complete);
        rslt->post();
    }
};

// The status after a delete: '*' while a complete row remains, '0' when none does; deleting an
// incomplete row among others leaves the mark alone, deleting the last row (complete or not)
// sets it from what is left: nothing, so '0', whatever stale mark the card had.
TEST_F(ResultRowsTest, DeleteSetsTheStatusFromTheCompleteRowsLeft) {
    const struct {
        const char* name;
        std::vector<bool> complete;
        int deleted;  // 0-based
        QChar before, after;
    } cases[] = {
        {"the only complete row", {true}, 0, '*', '0'},
        {"another complete row remains", {true, false, true}, 0, '*', '*'},
        {"a complete row, only incomplete ones left", {false, true, false}, 1, '*', '0'},
        {"an incomplete row among others: mark untouched", {false, true}, 0, '?', '?'},
        {"the last row, incomplete, under a stale mark", {false}, 0, '*', '0'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addSubject(QStringLiteral("ж"));
        for (bool complete : c.complete) addRow(complete);
        setStatus(kNoTest, c.before);
        rslt->first();
        rslt->moveBy(c.deleted);
        DeleteRsltRow(*sbj, *rslt, kNoTest);
        EXPECT_EQ(rslt->recordCount(), int(c.complete.size()) - 1);
        EXPECT_EQ(status(kNoTest), c.after);
    }
}

// The status after a save: a complete testing marks '*'; an incomplete one leaves the mark (it may
// be the operator's own). A save that keeps the mark in step with the rows sets it from them, also
// when an incomplete testing replaces the only complete row.
TEST_F(ResultRowsTest, SaveMarksTheStatus) {
    const struct {
        const char* name;
        std::vector<bool> complete;  // the rows before the save; the last one is current
        bool appendRow, completeSave;
        StatusMark mark;
        QChar before, after;
    } cases[] = {
        {"a complete testing in a new row", {}, true, true, StatusMark::ByTesting, '0', '*'},
        {"a complete testing over an incomplete row", {false}, false, true, StatusMark::ByTesting,
         '0', '*'},
        {"an incomplete testing in a new row", {true}, true, false, StatusMark::ByTesting, '?',
         '?'},
        {"an incomplete over the only complete row", {true}, false, false, StatusMark::ByTesting,
         '*', '*'},
        {"from the rows: an incomplete over the only complete row", {true}, false, false,
         StatusMark::FromRows, '*', '0'},
        {"from the rows: an incomplete over a complete row, another left", {true, true}, false,
         false, StatusMark::FromRows, '*', '*'},
        {"from the rows: a stale mark without a complete row", {false}, true, false,
         StatusMark::FromRows, '*', '0'},
        {"from the rows: a complete testing", {}, true, true, StatusMark::FromRows, '0', '*'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addSubject(QStringLiteral("ж"));
        for (bool complete : c.complete) addRow(complete);
        setStatus(kNoTest, c.before);
        rslt->last();
        const qint64 current = c.complete.empty() ? -1 : rslt->currentKey();
        ScoredRow row;
        row.resp = QByteArray(100, '1');
        row.itemCount = 100;
        row.answered = c.completeSave ? 100 : 40;
        row.scales = QByteArray(2 * kScalesWords, '\0');
        EXPECT_EQ(
            SaveScoredRow(*sbj, *rslt, kNoTest, row, c.appendRow, QByteArray(100, '\0'), c.mark),
            c.completeSave);
        EXPECT_EQ(rslt->recordCount(), int(c.complete.size()) + (c.appendRow ? 1 : 0));
        EXPECT_EQ(status(kNoTest), c.after);
        // The saved row stays current, and a replaced row is the one written.
        EXPECT_EQ(rslt->asInt(QStringLiteral("Summ")), row.answered);
        if (!c.appendRow) {
            EXPECT_EQ(rslt->currentKey(), current);
        }
    }
}

// A row's age counts whole days from the birth; a testing dated before the birth has no age.
// The stored Age follows a valid age and keeps its value where there is none.
TEST_F(ResultRowsTest, AgeOfARowIsNeverMadeUp) {
    addRow(false);
    const struct {
        QDate date;
        int age;
    } cases[] = {
        {QDate(2005, 3, 15), 300},  // 9131 days / 30.45 = 299.9
        {QDate(1980, 3, 15), 0},
        {QDate(1980, 3, 14), -1},   // the day before the birth
        {QDate(1905, 3, 15), -1},   // a two-digit year read into the wrong century
        {QDate(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        rslt->edit();
        rslt->setValue(QStringLiteral("Date"), c.date.isValid() ? QVariant(c.date) : QVariant());
        rslt->setValue(QStringLiteral("Age"), 7);
        rslt->post();
        EXPECT_EQ(ResultRowAge(*sbj, *rslt), c.age);
        EXPECT_EQ(KeepRowAge(*sbj, *rslt), c.age);
        rslt->refresh();
        EXPECT_EQ(rslt->asInt(QStringLiteral("Age")), c.age >= 0 ? c.age : 7);
    }
}

}  // namespace
