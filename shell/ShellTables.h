#pragma once
// The shell's work on its own tables apart from any window: the run flag, the network options
// record and the removal of a subject with every result.

#include <optional>

#include "NetOptions.h"
#include "db/Table.h"

namespace shell {

// Sets Run of the one row of tblRun.db (adding the row when the table has none). False when
// the table cannot be written.
bool SetRunFlag(db::Table& tblRun, bool run);
// Re-reads Run from tblRun.db (closing and opening the table, as another program writes it);
// nothing when it cannot be read.
std::optional<bool> ReadRunFlag(db::Table& tblRun);

// The network options from record 8 of the display-settings table; the standard options when
// the table or the record cannot be read.
NetOptions ReadNetOptions(db::Table& tblInit);
// Stores the network options into that record. Throws db::Error (the record missing included),
// having written nothing.
void WriteNetOptions(db::Table& tblInit, const NetOptions& options);

// Deletes the current subject of tblSbj with its result rows of every test (for the shared
// result table of tests 27..29 only the rows of those instruments), all or nothing. A result
// table that does not exist holds no row. Throws db::Error, having changed nothing.
void DeleteSubjectWithResults(const db::DatabasePtr& database, db::Table& tblSbj);

}  // namespace shell
