/*
 * Keeps the shell's run flag and network options in single table records and deletes a subject
 * together with its result rows. Both settings are read and written through tables the caller
 * owns, which are opened on demand and left open. Reading falls back to a default or an empty
 * result on a database error, while writing options and deleting let db::Error through.
 */
#include "ShellTables.h"

#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"

namespace shell {

namespace {
const QString kRun = QStringLiteral("Run");
}

bool SetRunFlag(db::Table& tblRun, bool run) {
    try {
        if (!tblRun.isOpen()) tblRun.open();
        if (tblRun.isEmpty()) {
            tblRun.append();
        } else {
            tblRun.first();
            tblRun.edit();
        }
        tblRun.setValue(kRun, run);
        tblRun.post();
        return true;
    } catch (const db::Error&) {
        // Drops the half-made append or edit, so the caller's table isn't left in edit state.
        tblRun.cancel();
        return false;
    }
}

// Empty optional means the read failed, false also covers a table without records; test
// has_value() first, since an optional holding false is itself true in a condition.
std::optional<bool> ReadRunFlag(db::Table& tblRun) {
    try {
        tblRun.close();
        tblRun.open();
        if (tblRun.isEmpty()) return false;
        tblRun.first();
        return tblRun.asBool(kRun);
    } catch (const db::Error&) {
        return std::nullopt;
    }
}

// The network options live in the display record of test 8, which never exchanges its display
// options with work places.
constexpr int kOptionsRecord = 8;

NetOptions ReadNetOptions(db::Table& tblInit) {
    try {
        if (!tblInit.isOpen()) tblInit.open();
        // With 7 records or fewer there is no record 8 to move to, so defaults are returned.
        if (tblInit.recordCount() < kOptionsRecord) return NetOptions{};
        tblInit.setRecNo(kOptionsRecord);
        return NetOptions::fromBtnSz(tblInit.asInt(QStringLiteral("BtnSz")));
    } catch (const db::Error&) {
        return NetOptions{};
    }
}

void WriteNetOptions(db::Table& tblInit, const NetOptions& options) {
    if (!tblInit.isOpen()) tblInit.open();
    if (tblInit.recordCount() < kOptionsRecord)
        throw db::Error(QStringLiteral("Нет записи установок."));
    tblInit.setRecNo(kOptionsRecord);
    tblInit.edit();
    tblInit.setValue(QStringLiteral("BtnSz"), options.toBtnSz());
    UnitC0mm0n::PostOrCancel(tblInit);
}

// Precondition: tblSbj stands on the card to delete, as the master link takes NoSbj from its
// current record.
void DeleteSubjectWithResults(const db::DatabasePtr& database, db::Table& tblSbj) {
    db::Transaction tx(*database);
    db::Table results(database);
    // Linked before opening, so that only the subject's rows are ever read.
    results.setMasterLink(&tblSbj, {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
    for (const TestCatalog::Row& test : TestCatalog::rows()) {
        if (!UnitC0mm0n::OpenRsltTable(test.noTest, database, results, test.resultTable))
            continue;  // a test program that is not installed has no table
        // Each removal shrinks the linked set, so taking the first row until none is left needs no
        // stepping.
        while (!results.isEmpty()) {
            results.first();
            results.remove();
        }
        results.close();
    }
    // The card goes last: removing it earlier would shift the link off this subject while rows
    // remain to be deleted.
    tblSbj.remove();
    tx.commit();
}

}  // namespace shell
