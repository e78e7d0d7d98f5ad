#include "RsltRowIo.h"

#include <QDate>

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

QByteArray readAnswerKey(const db::DatabasePtr& database, int noTest) {
    if (!database || !database->tableExists(kKeyTable)) return {};
    db::Table keys(database, kKeyTable);
    keys.open();
    if (!keys.locate("NoTest", noTest)) return {};
    return keys.asString("AnswerKey").toLatin1();
}

}  // namespace matrices
