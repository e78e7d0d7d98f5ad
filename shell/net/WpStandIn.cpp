/*
 * Plays the work place's side of the exchange on the first row of tblRslt in a given data folder.
 * Each function opens that row afresh through openRow, so nothing is kept between calls and all
 * state passes through the row: Read and PasswordAccepted look at it, Start raises a bit of
 * IntComm, and Finish writes the result and ends the testing.
 */
#include "WpStandIn.h"

#include "WpExchange.h"
#include "WpResultForms.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/Unitslct.h"

namespace shell::wpstandin {

namespace {

void openRow(const QString& dataFolder, db::Table& t) {
    t.setDatabase(db::Database::openFolder(dataFolder));
    t.setTableName(QStringLiteral("tblRslt"));
    t.open();
    t.first();
    if (t.isEmpty()) throw db::Error(QStringLiteral("Нет назначения."));
}

}  // namespace

Assignment Read(const QString& dataFolder) {
    db::Table t;
    openRow(dataFolder, t);
    Assignment a;
    a.fio = t.asString(QStringLiteral("Fio"));
    // The sign of WPlace is dropped: 17 and -17 both read as test 17.
    a.noTest = std::abs(t.asInt(QStringLiteral("WPlace")));
    a.noT = t.asInt(QStringLiteral("noT"));
    a.armed = t.asBool(QStringLiteral("NetAccept"));
    a.started = (t.asInt(QStringLiteral("IntComm")) & kWpStartedBit) != 0;
    a.hasPassword = !t.asString(QStringLiteral("PssWrd")).isEmpty();
    return a;
}

bool PasswordAccepted(const QString& dataFolder, const QString& typed) {
    db::Table t;
    openRow(dataFolder, t);
    const QString stored = t.asString(QStringLiteral("PssWrd"));
    // Only the hash form the shell writes; a plain text there is not trusted.
    return UnitC0mm0n::IsHashForm(stored) && UnitC0mm0n::PasswordMatches(typed, stored);
}

void Start(const QString& dataFolder) {
    db::Table t;
    openRow(dataFolder, t);
    t.edit();
    // The bit is added with OR, so the other bits of IntComm stay as they were.
    t.setValue(QStringLiteral("IntComm"), t.asInt(QStringLiteral("IntComm")) | kWpStartedBit);
    UnitC0mm0n::PostOrCancel(t);
}

void Finish(const QString& dataFolder, int answered, bool complete, QDate date) {
    db::Table t;
    openRow(dataFolder, t);
    const int noTest = std::abs(t.asInt(QStringLiteral("WPlace")));
    const int units = WpResultUnits(noTest);
    // complete overrides answered: with 10 and complete, all units are still filled.
    std::optional<WpResultFields> r = SampleWpResult(noTest, complete ? units : answered);
    if (!r) {
        r = WpResultFields{};
        r->summ = answered;
        r->cmplt = complete;
    }
    t.edit();
    // An empty block is skipped, so the row keeps what it held there.
    if (!r->resp.isEmpty()) t.setBytes(QStringLiteral("Resp"), r->resp);
    if (!r->sclScrVal.isEmpty()) t.setBytes(QStringLiteral("SclScrVal"), r->sclScrVal);
    t.setValue(QStringLiteral("Summ"), r->summ);
    t.setValue(QStringLiteral("Cmplt"), r->cmplt);
    t.setValue(QStringLiteral("Date"), date);
    t.setValue(QStringLiteral("NetAccept"), false);
    UnitC0mm0n::PostOrCancel(t);
}

}  // namespace shell::wpstandin
