#pragma once
// Reading and writing the battery's blobs on the current row of a table.

#include "PtsdDefs.h"

namespace db {
class Table;
}

namespace ptsd {

// The battery's buffers: one result record, the options record and a norm set.
inline SclScrRecord SclScrBuf;
inline OptnRecord OptnBuf;
inline NormRows NormBuf;

// which = -1 selects OptnBuf (field SclScrVal of ptsdOptn), any other value SclScrBuf (field
// SclScrVal of ptsdRslt). Mode 'r' reads, any other mode writes (edit, post). A database error
// gives false and leaves the buffer, and the row, as they were.
bool ReadWriteSclScrVal(char mode, int which, db::Table& table);
// The same for field NValue and NormBuf.
bool ReadWriteNValue(char mode, db::Table& table);

}  // namespace ptsd
