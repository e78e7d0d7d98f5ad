#include "ResultRows.h"

#include <QDate>

#include "UnitC0mm0n.h"
#include "db/Table.h"

namespace UnitC0mm0n {

void NewResultRow(bool append, db::Table& rslt, int ageMonths, const QByteArray& blankResp) {
    if (append)
        rslt.append();
    else if (rslt.state() == db::TableState::Browse)
        rslt.edit();
    rslt.setValue(u"Date"_qs, QDate::currentDate());
    rslt.setValue(u"cmplt"_qs, false);
    rslt.setValue(u"Age"_qs, qMax(ageMonths, 0));
    rslt.setBytes(u"Resp"_qs, blankResp);
    rslt.setBytes(u"Scales"_qs, QByteArray(2 * kScalesWords, '\0'));
    PostOrCancel(rslt);
}

bool WriteResultRow(db::Table& rslt, const ScoredRow& row) {
    const bool complete = row.answered == row.itemCount;
    if (rslt.state() == db::TableState::Browse) rslt.edit();
    rslt.setBytes(u"Resp"_qs, row.resp);
    rslt.setValue(u"Summ"_qs, row.answered);
    rslt.setValue(u"cmplt"_qs, complete);
    if (row.ageMonths >= 0) rslt.setValue(u"Age"_qs, row.ageMonths);
    rslt.setBytes(u"Scales"_qs, row.scales);
    PostOrCancel(rslt);
    return complete;
}

int ResultRowAge(const db::Table& sbj, const db::Table& rslt) {
    if (sbj.isEmpty() || rslt.isEmpty()) return -1;
    return CalcAgeMonths(sbj.asDate(u"BDay"_qs), rslt.asDate(u"Date"_qs));
}

bool SaveScoredRow(db::Table& sbj, db::Table& rslt, int noTest, ScoredRow row, bool appendRow,
                   const QByteArray& blankResp) {
    bool complete = false;
    InTransaction(sbj, rslt, [&] {
        if (appendRow || rslt.isEmpty())
            NewResultRow(true, rslt, CalcAgeMonths(sbj.asDate(u"BDay"_qs), QDate::currentDate()),
                         blankResp);
        row.ageMonths = ResultRowAge(sbj, rslt);
        complete = WriteResultRow(rslt, row);
        if (complete) WriteTestStatus(sbj, noTest, QLatin1Char('*'));
    });
    return complete;
}

}  // namespace UnitC0mm0n
