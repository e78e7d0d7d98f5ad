#include "RsltRowIo.h"

#include <QDate>
#include <cstdlib>

#include "framework/core/ResultRows.h"
#include "framework/core/UnitC0mm0n.h"

namespace matrices {

namespace {

// The fields of the layout besides the shared ones: its answers' details and conditions.
void putAnswers(db::Table& t, const RowImage& row) {
    t.setValue("Rslt", row.rslt);
    t.setValue("Time", row.time);
    t.setValue("TmLmt", row.tmLmt);
    t.setBytes("TmRspn", row.tmRspn);
    if (row.optnsDue) t.setValue("Optns", qint64(row.optns));
}

UnitC0mm0n::EmptyRow emptyRow(const RowImage& row, int noSubject) {
    UnitC0mm0n::EmptyRow r(row.resp);
    r.scales = row.scales;
    r.summ = 0;
    r.fields = [row, noSubject](db::Table& t) {
        t.setValue("NoSubject", noSubject);
        t.setValue("Rslt", 0);
        t.setValue("Time", 0);
        t.setValue("AtrTm", false);
        t.setValue("TmLmt", row.tmLmt);
        t.setValue("Optns", qint64(row.optns));
        t.setBytes("TmRspn", row.tmRspn);
    };
    return r;
}

// The scored testing as the shared library writes it; complete by the testing's own rule (a
// time limit reached also completes it).
UnitC0mm0n::ScoredRow scoredRow(Testing& testing) {
    RowImage row;
    const bool cmplt = testing.complete(row);
    UnitC0mm0n::ScoredRow r;
    r.resp = row.resp;
    r.answered = row.summ;
    r.complete = cmplt;
    r.scales = row.scales;
    r.fields = [row](db::Table& t) { putAnswers(t, row); };
    return r;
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
    if (t.state() == db::TableState::Browse) t.edit();
    t.setValue("TmLmt", testing.tmLmtField());
    t.setValue("Optns", qint64(testing.optns));
    t.post();
}

void newRsltRow(Testing& testing, db::Table& t, bool clear, int age, int noSubject) {
    UnitC0mm0n::NewResultRow(true, t, age, emptyRow(testing.newRow(clear), noSubject));
}

bool completeRsltRow(Testing& testing, db::Table& t) {
    return UnitC0mm0n::WriteResultRow(t, scoredRow(testing));
}

bool saveTesting(Testing& testing, db::Table& sbj, db::Table& rslt, bool newRow) {
    const int noTest = testing.variant().noTest;
    // The row is written through a cursor of its own on the subject's rows, so that a filter on
    // the window's cursor can neither hide the new row nor move the write onto another row.
    db::Table row(rslt.database(), rslt.tableName());
    row.open();
    row.setFilter(QStringLiteral("NoSubject=%1").arg(sbj.asInt("NoSbj")));
    row.setFiltered(true);
    if (!newRow && !row.locateKey(rslt.currentKey()))
        throw db::Error(QStringLiteral("Запись результата не найдена."));
    const UnitC0mm0n::EmptyRow empty = emptyRow(testing.newRow(false), sbj.asInt("NoSbj"));
    UnitC0mm0n::ScoredRow scored = scoredRow(testing);
    const auto putAnswers = scored.fields;
    scored.fields = [&](db::Table& t) {
        putAnswers(t);
        // A network session waits for this row: the shell's negative mark names it.
        const int dest = sbj.asInt("DestTstng");
        const int noT = t.asInt("NoT");
        if (dest < 0 && -dest == noT && std::abs(sbj.asInt("WPlace")) == noTest) {
            sbj.edit();
            sbj.setValue("DestTstng", noT);
            UnitC0mm0n::PostOrCancel(sbj);
        }
    };
    bool cmplt = false;
    try {
        cmplt = UnitC0mm0n::SaveScoredRow(sbj, row, noTest, scored, newRow, empty);
    } catch (const db::Error&) {
        rslt.refresh();
        throw;
    }
    const qint64 key = row.currentKey();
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
