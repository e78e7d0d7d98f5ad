#pragma once
// Result rows and norm sets of the achievement-motivation method, as the questionnaires' frame
// stores them: the row's shape (Summ counts the situations done, 18 = complete), what a save
// writes, and the norm set read from a row of KelvorNorms.

#include <optional>

#include "KelvorScoring.h"
#include "framework/core/QuestShape.h"
#include "framework/core/SpclSclCalc.h"
#include "framework/core/UnitC0mm0n.h"

namespace db {
class Table;
}

namespace kelvor {

const quest::RowShape& rowShape();
// Resp, the situations done and the Scales words (word 0 = 0, words 1..3 the raw scores).
quest::RowContent rowContent(const Cells& cells);

// The cells of the current row; blank cells for a subject without rows. Marks are read also
// from a row whose Summ is 0, so that a testing broken off in its first situation continues
// where it stopped.
Cells LoadItemAnswers(const db::Table& rslt);

// Stores the cells in the current row, or with appendRow (or without a row) in a new one; a
// complete row marks the subject's status. One transaction; db::Error passes on.
void SaveKelvorRow(db::Table& sbj, db::Table& rslt, const Cells& cells, bool appendRow);

// The means and SDs x 100 of NValue (24 bytes: three means, then three SDs, little-endian
// 32-bit); absent when the blob has another size.
std::optional<KelvorNormValues> NormValuesOf(const QByteArray& nvalue);
QByteArray NormValueBytes(const KelvorNormValues& norms);

// The display settings of the situation screen: the defaults, overridden by record 26 of
// tblInit when the table holds it (tblInit may be null). Fills DefDspSettings and CurDspSettings.
UnitC0mm0n::TDspSettings DefaultDspSettings();
bool LoadDspSettings(db::Table* tblInit);

// The answer distribution's description of the test: its 324 cells as items, each carrying the
// first mark (option 1) or not (option 2); a cell belongs to the scale of its statement; a
// testing enters the counts when it has a done situation.
UnitSpclScl::TSpclSclTest DistributionTest();

}  // namespace kelvor
