/*
 * Creates, scores, ages and deletes result rows and keeps the subject's status character in line
 * with them. A save first makes a row if one is needed, then counts the age from that row's date,
 * writes the scored fields in one post and sets the status last. Saving and deleting each run as
 * one transaction over both tables, while the row functions beneath them cancel their own edit on
 * a database error.
 */
#include "ResultRows.h"

#include <QDate>

#include "UnitC0mm0n.h"
#include "db/Table.h"

namespace UnitC0mm0n {

namespace {

const QString kCmplt = QStringLiteral("Cmplt");

// Whether any row of the subject's (the table's) rows is marked complete; the cursor stays.
bool anyCompleteRow(const db::Table& rslt) {
    const int n = rslt.recordCount();
    for (int i = 0; i < n; ++i)
        if (rslt.valueAt(i, kCmplt).toBool()) return true;
    return false;
}

// Sets the fields of the row being edited and posts them; on a database error the edit is
// cancelled, so the row is left as it was, and the error goes on.
void setAndPost(db::Table& rslt, const std::function<void()>& set) {
    try {
        set();
    } catch (const db::Error&) {
        rslt.cancel();
        throw;
    }
    PostOrCancel(rslt);
}

}  // namespace

QByteArray ScalesBytes(const ScalesWords& words) {
    return WordsToBytes(words.data(), int(words.size()));
}

void NewResultRow(bool append, db::Table& rslt, int ageMonths, const EmptyRow& row) {
    if (append)
        rslt.append();
    else if (rslt.state() == db::TableState::Browse)
        rslt.edit();
    setAndPost(rslt, [&] {
        rslt.setValue(u"Date"_qs, QDate::currentDate());
        rslt.setValue(u"cmplt"_qs, false);
        rslt.setValue(u"Age"_qs, qMax(ageMonths, 0));
        if (row.summ) rslt.setValue(u"Summ"_qs, *row.summ);
        if (row.resp) rslt.setBytes(u"Resp"_qs, *row.resp);
        if (row.scales) rslt.setBytes(u"Scales"_qs, *row.scales);
        if (row.fields) row.fields(rslt);
    });
}

bool WriteResultRow(db::Table& rslt, const ScoredRow& row) {
    // A layout's own verdict wins over the count; without one, 3 answers of 3 are complete and 2
    // are not.
    const bool complete = row.complete.value_or(row.answered >= row.itemCount);
    if (rslt.state() == db::TableState::Browse) rslt.edit();
    setAndPost(rslt, [&] {
        if (row.datedToday) rslt.setValue(u"Date"_qs, QDate::currentDate());
        if (row.resp) rslt.setBytes(u"Resp"_qs, *row.resp);
        rslt.setValue(u"Summ"_qs, row.answered);
        rslt.setValue(u"cmplt"_qs, complete);
        if (row.ageMonths >= 0) rslt.setValue(u"Age"_qs, row.ageMonths);
        if (row.scales) rslt.setBytes(u"Scales"_qs, *row.scales);
        if (row.fields) row.fields(rslt);
    });
    return complete;
}

int ResultRowAge(const db::Table& sbj, const db::Table& rslt) {
    if (sbj.isEmpty() || rslt.isEmpty()) return -1;
    return CalcAgeMonths(sbj.asDate(u"BDay"_qs), rslt.asDate(u"Date"_qs));
}

int KeepRowAge(const db::Table& sbj, db::Table& rslt) {
    const int age = ResultRowAge(sbj, rslt);
    // Nothing is written when the stored Age already agrees. NULL is tested separately, so that an
    // empty Age is filled even when the counted age is 0.
    if (age < 0 || (!rslt.isNull(u"Age"_qs) && rslt.asInt(u"Age"_qs) == age)) return age;
    try {
        rslt.edit();
        rslt.setValue(u"Age"_qs, age);
        rslt.post();
    } catch (const db::Error&) {
        rslt.cancel();
        throw;
    }
    return age;
}

int AgeToday(const db::Table& sbj) {
    if (sbj.isEmpty()) return -1;
    return CalcAgeMonths(sbj.asDate(u"BDay"_qs), QDate::currentDate());
}

bool SaveScoredRow(db::Table& sbj, db::Table& rslt, int noTest, ScoredRow row, bool appendRow,
                   const EmptyRow& emptyRow, StatusMark mark) {
    bool complete = false;
    InTransaction(sbj, rslt, [&] {
        if (appendRow || rslt.isEmpty()) NewResultRow(true, rslt, AgeToday(sbj), emptyRow);
        // Has to follow the making of the row, because ResultRowAge reads the current row's Date.
        // It replaces any age the caller put in row, and -1 leaves the stored Age alone.
        row.ageMonths = row.datedToday ? AgeToday(sbj) : ResultRowAge(sbj, rslt);
        complete = WriteResultRow(rslt, row);
        if (complete) {
            WriteTestStatus(sbj, noTest, QLatin1Char('*'));
        } else if (mark == StatusMark::FromRows) {
            // Scanned after the write, so the row just posted counts with what it now holds.
            WriteTestStatus(sbj, noTest, QLatin1Char(anyCompleteRow(rslt) ? '*' : '0'));
        }
    });
    return complete;
}

void DeleteRsltRow(db::Table& sbj, db::Table& rslt, int noTest,
                   const std::function<bool(const db::Table&)>& complete) {
    if (rslt.isEmpty()) return;
    auto isComplete = [&](const db::Table& t) {
        return complete ? complete(t) : t.asBool(kCmplt);
    };
    InTransaction(sbj, rslt, [&] {
        // Read before the removal, as afterwards the cursor no longer stands on this row.
        const bool wasComplete = isComplete(rslt);
        rslt.remove();
        if (!wasComplete && !rslt.isEmpty()) return;
        bool another = false;
        // The scan ends at the first complete row. Deleting the complete one of a complete and an
        // incomplete row finds none here and gives "0".
        for (rslt.first(); !rslt.isEmpty() && !rslt.eof() && !another; rslt.next())
            another = isComplete(rslt);
        WriteTestStatus(sbj, noTest, QLatin1Char(another ? '*' : '0'));
    });
}

}  // namespace UnitC0mm0n
