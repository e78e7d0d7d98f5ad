/*
 * Answers and scores are turned here into the fields of a result row and back, while the row
 * changes themselves go through the shared UnitC0mm0n helpers. A save scores the answers first, so
 * Resp, Summ and Scales come from one and the same set. Loading takes the opposite path, from the
 * row's bytes to item codes.
 */
#include "FerlinRows.h"

#include "InventoryScoring.h"
#include "framework/core/ResultRows.h"
#include "framework/core/UnitC0mm0n.h"
#include "UnitItemScreen.h"

namespace ferlin {

namespace {

bool holdsAllAnswers(const db::Table& rslt) { return rslt.asInt(u"Summ"_qs) == kItemCount; }

}  // namespace

void NewRsltRow(bool append, db::Table& rslt, int ageMonths)
{
    if (rslt.state() == db::TableState::Edit || rslt.state() == db::TableState::Insert)
        UnitC0mm0n::PostOrCancel(rslt);
    UnitC0mm0n::NewResultRow(append, rslt, ageMonths, blankResp());
}

Answers LoadItemAnswers(const db::Table& rslt)
{
    // The blank bytes decode to codes 10 and 9, not to kNoAnswer, so test such items with
    // isAnswered.
    if (rslt.isEmpty()) return DecodeResp(blankResp());
    return DecodeResp(rslt.asBytes(u"Resp"_qs));
}

FerlinScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow)
{
    const FerlinScores scores = ScoreAnswers(answers);
    UnitC0mm0n::SaveScoredRow(
        sbj, rslt, kNoTest,
        {EncodeResp(answers), scores.answeredCount, kItemCount, scalesBlob(scores), -1},
        appendRow, blankResp());
    return scores;
}

void DeleteRsltRow(db::Table& sbj, db::Table& rslt)
{
    UnitC0mm0n::DeleteRsltRow(sbj, rslt, kNoTest, holdsAllAnswers);
}

QString ScaleText(const db::Table& scaleTable, int scale, int level)
{
    const int row = scaleTextRow(scale, level);
    // Rows count from 1 here but from 0 in valueAt, hence the row - 1 below.
    if (row < 1 || row > scaleTable.recordCount()) return {};
    return scaleTable.valueAt(row - 1, u"CONT"_qs).toString();
}

}  // namespace ferlin
