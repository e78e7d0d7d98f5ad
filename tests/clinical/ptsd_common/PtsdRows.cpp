/*
 * Moves blobs between the current row of a table and the shared buffers SclScrBuf, OptnBuf and
 * NormBuf. Reads decode the field directly, while both writers go through writeBlob, which does
 * the edit and post and turns a database error into false.
 */
#include "PtsdRows.h"

#include "db/Table.h"

namespace ptsd {
namespace {

bool writeBlob(db::Table& table, const QString& field, const QByteArray& bytes) {
    const bool started = table.state() == db::TableState::Browse;
    try {
        if (started) table.edit();
        table.setBytes(field, bytes);
        table.post();
        return true;
    } catch (const db::Error&) {
        // Cancels only an edit begun here; a row the caller had already put into edit or append
        // stays pending for the caller.
        if (started && table.state() != db::TableState::Browse) table.cancel();
        return false;
    }
}

}  // namespace

bool ReadWriteSclScrVal(char mode, int which, db::Table& table) {
    const QString field = QStringLiteral("SclScrVal");
    if (mode == 'r') {
        try {
            const QByteArray b = table.asBytes(field);
            if (which == -1)
                OptnBuf = OptnRecord::fromBytes(b);
            else
                SclScrBuf = SclScrRecord::fromBytes(b);
            return true;
        } catch (const db::Error&) {
            return false;
        }
    }
    return writeBlob(table, field, which == -1 ? OptnBuf.toBytes() : SclScrBuf.toBytes());
}

bool ReadWriteNValue(char mode, db::Table& table) {
    const QString field = QStringLiteral("NValue");
    if (mode == 'r') {
        try {
            // Decoded into a local first, so a blob that fromBytes rejects leaves NormBuf
            // untouched.
            NormRows n;
            if (!NormRows::fromBytes(table.asBytes(field), &n)) return false;
            NormBuf = n;
            return true;
        } catch (const db::Error&) {
            return false;
        }
    }
    return writeBlob(table, field, NormBuf.toBytes());
}

}  // namespace ptsd
