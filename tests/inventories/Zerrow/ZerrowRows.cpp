/*
 * Moves answers between result rows and memory: the codec turns them into the Resp bytes and back,
 * scoring runs before a save, and the framework's row functions do the writing.
 */
#include "ZerrowRows.h"

#include "framework/core/ResultRows.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Format.h"

namespace zerrow {

namespace {

// Completeness is read from the stored count, not from Resp; 376 answers are not enough.
bool allAnswered(const db::Table& rslt) { return rslt.asInt(u"Summ"_qs) == kItemCount; }

}  // namespace

void NewRsltRow(bool append, db::Table& rslt, int ageMonths)
{
    UnitC0mm0n::NewResultRow(append, rslt, ageMonths, blankResp());
}

Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm)
{
    if (rslt.isEmpty()) {
        // The flag is set on this path too, so a caller never reads an undefined value.
        if (olderForm) *olderForm = false;
        return blankAnswers();
    }
    return DecodeResp(rslt.asBytes(u"Resp"_qs), olderForm);
}

ZerrowScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow)
{
    // Sex comes from the current row of sbj, so the subject must be selected before the call.
    const ZerrowScores scores =
        ScoreAnswers(answers, UnitC0mm0n::SexCode(sbj.asString(u"Sex"_qs)));
    UnitC0mm0n::SaveScoredRow(
        sbj, rslt, kNoTest,
        {EncodeResp(answers), scores.answeredCount, kItemCount, scalesBlob(scores), -1},
        appendRow, blankResp());
    return scores;
}

void DeleteRsltRow(db::Table& sbj, db::Table& rslt)
{
    UnitC0mm0n::DeleteRsltRow(sbj, rslt, kNoTest, allAnswered);
}

QStringList LoadScaleTexts(const db::Table& scaleTable)
{
    QStringList texts;
    // Texts are placed by position alone; a missing or reordered row would shift the index of
    // those after it.
    scaleTable.forEach({u"cont"_qs}, [&](const QVariantList& row) {
        texts << row[0].toString();
        return true;
    });
    return texts;
}

int profileNormSet(const QString& tSex)
{
    // The match is exact and case-sensitive, so an empty mark or "-" falls through to the pooled
    // norms.
    if (tSex == u"м"_qs) return kNormMale;
    if (tSex == u"ж"_qs) return kNormFemale;
    return kNormPooled;
}

}  // namespace zerrow
