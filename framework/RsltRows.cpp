/*
 * Stores a testing so that its row and the subject's status change together or not at all.
 * SaveScoredRow opens the transaction, appends a blank row when asked and then runs the caller's
 * write, which works on the row now current and can use WriteScoredFields. Each row change sets
 * its fields between append or edit and one PostOrCancel.
 */
#include "framework/RsltRows.h"

#include "db/Table.h"

namespace UnitC0mm0n {

void NewEmptyRsltRow(bool append, db::Table& rslt, const QByteArray& resp, int ageMonths) {
    if (append)
        rslt.append();
    else
        rslt.edit();
    rslt.setValue(QStringLiteral("Date"), QDate::currentDate());
    rslt.setValue(QStringLiteral("cmplt"), false);
    rslt.setBytes(QStringLiteral("Resp"), resp);
    // A negative age is stored as 0.
    rslt.setValue(QStringLiteral("Age"), qMax(ageMonths, 0));
    rslt.setBytes(QStringLiteral("Scales"), QByteArray(2 * kScalesWords, '\0'));
    PostOrCancel(rslt);
}

bool WriteScoredFields(db::Table& rslt, const QByteArray& resp, int answered, int itemCount,
                       const QByteArray& scales) {
    // With 90 items, 89 answers give false and 90 give true.
    const bool complete = answered == itemCount;
    rslt.edit();
    rslt.setBytes(QStringLiteral("Resp"), resp);
    rslt.setValue(QStringLiteral("Summ"), answered);
    rslt.setValue(QStringLiteral("cmplt"), complete);
    rslt.setBytes(QStringLiteral("Scales"), scales);
    PostOrCancel(rslt);
    return complete;
}

void SaveScoredRow(db::Table& sbj, db::Table& rslt, int noTest, bool appendRow,
                   const QByteArray& newResp, const std::function<bool()>& write) {
    InTransaction(sbj, rslt, [&] {
        if (appendRow) {
            const QDate bday = sbj.asDate(QStringLiteral("BDay"));
            NewEmptyRsltRow(true, rslt, newResp, CalcAgeMonths(bday, QDate::currentDate()));
        }
        // An incomplete testing leaves the status character as it was.
        if (write()) WriteTestStatus(sbj, noTest, QLatin1Char('*'));
    });
}

}  // namespace UnitC0mm0n
