#pragma once
// The norm sets of a variant as its norm table keeps them: one NormRecord per row in the blob
// "fld", in row order. The first rows ship with the installation (builtInNormSets) and are
// neither saved over nor deleted. A row whose blob cannot be read is reported and left out
// without hiding the rows after it.

#include <QStringList>
#include <QVector>

#include "Scoring.h"

namespace db {
class Table;
}

namespace factor {

struct NormSet {
    NormRecord rec;
    QVector<StenBounds> bounds;
    qint64 key = 0;        // the row of the norm table
    bool builtIn = false;  // one of the first rows, which ship with the installation
};

struct NormList {
    QVector<NormSet> sets;
    // Row numbers (1-based, in row order) whose blob could not be read; they are left out.
    QVector<int> unreadableRows;
};

// Walks the norm table in row order. Database errors pass to the caller.
NormList LoadNormSets(db::Table& norms, Build build, int variant);
QVector<NormChoiceEntry> normChoiceEntries(const NormList& list);
// "Ошибка чтения." with the row numbers left out; empty when every row was read.
QString unreadableMessage(const NormList& list);

enum class NormWrite { Written, BuiltIn, Failed };

// Writes rec into the set's row, or into a new row when key is 0 (the row and its blob in one
// post, so no empty row is ever left behind). A built-in set is refused and nothing written.
// A database error leaves the table as it was and gives Failed; *newKey gets the written row.
NormWrite WriteNormSet(db::Table& norms, Build build, const NormSet& set, qint64* newKey = nullptr);

enum class NormDelete { Deleted, BuiltIn, Missing, Failed };
// Deletes the set's row unless it is built in; Missing when the table or row is gone.
NormDelete DeleteNormSet(db::Table& norms, const NormSet& set);

// Reads one set's row again; false when the row is missing or its blob unreadable.
bool ReadNormSet(db::Table& norms, Build build, int variant, NormSet& set);

}  // namespace factor
