/*
 * Connects the inventory's scoring to the shared result-row routines. Answers are scored with the
 * subject's sex, packed into a ScoredRow and handed over to be stored; reading goes the other way
 * through DecodeResp. The subject table must stand on the owner of the current row, because sex,
 * age and status come from it.
 */
#include "JandorRows.h"

#include "framework/core/ResultRows.h"
#include "framework/core/UnitC0mm0n.h"
#include "UnitItemScreen.h"
#include "text/Colors.h"

namespace jandor {

namespace {

const QString kResp = QStringLiteral("Resp");
const QString kCmplt = QStringLiteral("cmplt");
const QString kAge = QStringLiteral("Age");

bool rowComplete(const db::Table& rslt) { return rslt.asBool(kCmplt); }

}  // namespace

QByteArray scalesBlob(const JandorScores& s)
{
    // Value-initialised, so word 0 and the words after 18 stay zero. Sp, index 3, lands in word 4.
    std::array<qint16, UnitC0mm0n::kScalesWords> words{};
    for (int i = 0; i < kScaleCount; ++i) words[i + 1] = qint16(s.raw[i]);
    return UnitC0mm0n::WordsToBytes(words.data(), int(words.size()));
}

void NewRsltRow(bool append, db::Table& rslt, int ageMonths)
{
    UnitC0mm0n::NewResultRow(append, rslt, ageMonths, blankResp());
}

Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm)
{
    if (rslt.isEmpty()) {
        // DecodeResp is not reached here, so the flag has to be set by hand.
        if (olderForm) *olderForm = false;
        return blankAnswers();
    }
    return DecodeResp(rslt.asBytes(kResp), olderForm);
}

int rowAgeMonths(const db::Table& sbj, const db::Table& rslt)
{
    return UnitC0mm0n::ResultRowAge(sbj, rslt);
}

namespace {

UnitC0mm0n::ScoredRow scoredRow(const Answers& answers, const JandorScores& scores, int ageMonths)
{
    return {EncodeResp(answers), scores.answeredCount, kItemCount, scalesBlob(scores), ageMonths};
}

}  // namespace

bool WriteRsltRow(db::Table& rslt, const Answers& answers, const JandorScores& scores,
                  int ageMonths)
{
    return UnitC0mm0n::WriteResultRow(rslt, scoredRow(answers, scores, ageMonths));
}

JandorScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow)
{
    const JandorScores scores =
        CalcScaleLevels(answers, sexCodeOf(sbj.asString(QStringLiteral("Sex"))));
    // The -1 stands in place of a known age: the saved row ends up with the age at its own date,
    // 300 months for a birth on 15.03.1980 and a row of 15.03.2005.
    UnitC0mm0n::SaveScoredRow(sbj, rslt, kNoTest, scoredRow(answers, scores, -1), appendRow,
                              blankResp());
    return scores;
}

void DeleteRsltRow(db::Table& sbj, db::Table& rslt)
{
    UnitC0mm0n::DeleteRsltRow(sbj, rslt, kNoTest, rowComplete);
}

}  // namespace jandor
