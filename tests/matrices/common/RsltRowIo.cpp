#include "RsltRowIo.h"

#include <QDate>
#include <cstdlib>

#include "framework/core/UnitC0mm0n.h"

namespace matrices {

namespace {

void beginEdit(db::Table& t) {
    if (t.state() == db::TableState::Browse) t.edit();
}

void putAnswers(db::Table& t, const RowImage& row) {
    t.setBytes("Resp", row.resp);
    t.setValue("Summ", row.summ);
    t.setValue("Rslt", row.rslt);
    t.setValue("Time", row.time);
    t.setValue("TmLmt", row.tmLmt);
    t.setBytes("TmRspn", row.tmRspn);
    if (row.optnsDue) t.setValue("Optns", qint64(row.optns));
}

}  // namespace

RowImage readRowImage(const db::Table& t) {
    RowImage r;
    r.resp = t.asBytes("Resp");
    r.summ = t.asInt("Summ");
    r.cmplt = t.asBool("Cmplt");
    r.scales = t.asBytes("Scales");
    r.tmLmt = t.asInt("TmLmt");
    r.rslt = t.asInt("Rslt");
    r.time = t.asInt("Time");
    r.tmRspn = t.asBytes("TmRspn");
    r.optns = t.isNull("Optns") ? kDefaultOptns : quint32(t.asInt64("Optns"));
    return r;
}

void readRsltRow(Testing& testing, const db::Table& t) {
    if (t.isEmpty()) {
        testing.loadConditions(nullptr);
        return;
    }
    testing.readRow(readRowImage(t));
}

void loadConditions(Testing& testing, const db::Table& t) {
    if (t.isEmpty()) {
        testing.loadConditions(nullptr);
        return;
    }
    const RowImage row = readRowImage(t);
    testing.loadConditions(&row);
}

void writeConditions(Testing& testing, db::Table& t) {
    if (t.isEmpty()) return;
    beginEdit(t);
    t.setValue("TmLmt", testing.tmLmtField());
    t.setValue("Optns", qint64(testing.optns));
    t.post();
}

void newRsltRow(Testing& testing, db::Table& t, bool clear, int age, int noSubject) {
    const RowImage row = testing.newRow(clear);
    t.append();
    t.setValue("NoSubject", noSubject);
    t.setValue("Cmplt", false);
    t.setValue("Date", QDate::currentDate());
    t.setValue("Age", age);
    t.setValue("Summ", 0);
    t.setValue("Rslt", 0);
    t.setValue("Time", 0);
    t.setValue("AtrTm", false);
    t.setBytes("Resp", row.resp);
    t.setValue("TmLmt", row.tmLmt);
    t.setValue("Optns", qint64(row.optns));
    t.setBytes("Scales", row.scales);
    t.setBytes("TmRspn", row.tmRspn);
    t.post();
}

bool completeRsltRow(Testing& testing, db::Table& t) {
    RowImage row;
    const bool cmplt = testing.complete(row);
    beginEdit(t);
    putAnswers(t, row);
    t.setValue("Cmplt", cmplt);
    t.setBytes("Scales", row.scales);
    t.post();
    return cmplt;
}

bool saveTesting(Testing& testing, db::Table& sbj, db::Table& rslt, bool newRow) {
    const int noTest = testing.variant().noTest;
    // The row is written through a cursor of its own, so that a filter on the window's
    // cursor can neither hide the new row nor move the write onto another row.
    db::Table row(rslt.database(), rslt.tableName());
    qint64 key = -1;
    bool cmplt = false;
    try {
        db::Transaction tx(*rslt.database());
        row.open();
        if (newRow) {
            newRsltRow(testing, row, false, 0, sbj.asInt("NoSbj"));
            key = row.currentKey();
        } else {
            key = rslt.currentKey();
            if (!row.locateKey(key)) throw db::Error(QStringLiteral("Запись результата не найдена."));
        }
        // A network session waits for this row: the shell's negative mark names it.
        const int dest = sbj.asInt("DestTstng");
        const int noT = row.asInt("NoT");
        if (dest < 0 && -dest == noT && std::abs(sbj.asInt("WPlace")) == noTest) {
            sbj.edit();
            sbj.setValue("DestTstng", noT);
            sbj.post();
        }
        cmplt = completeRsltRow(testing, row);
        if (cmplt) UnitC0mm0n::WriteTestStatus(sbj, noTest, QLatin1Char('*'));
        tx.commit();
    } catch (const db::Error&) {
        if (sbj.state() == db::TableState::Edit || sbj.state() == db::TableState::Insert)
            sbj.cancel();
        sbj.refresh();
        rslt.refresh();
        throw;
    }
    // The row is stored: a failed re-read must not pass for a failed save, which would be
    // stored a second time when tried again.
    try {
        rslt.refresh();
        rslt.locateKey(key);
    } catch (const db::Error&) {
    }
    return cmplt;
}

QByteArray readAnswerKey(const db::DatabasePtr& database, int noTest) {
    if (!database || !database->tableExists(kKeyTable)) return {};
    db::Table keys(database, kKeyTable);
    keys.open();
    if (!keys.locate("NoTest", noTest)) return {};
    return keys.asString("AnswerKey").toLatin1();
}

}  // namespace matrices
