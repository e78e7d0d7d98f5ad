#include "FerlinRows.h"

#include "framework/InventoryScoring.h"
#include "framework/ResultRows.h"
#include "framework/UnitC0mm0n.h"
#include "text/Format.h"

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
    if (row < 1 || row > scaleTable.recordCount()) return {};
    return scaleTable.valueAt(row - 1, u"CONT"_qs).toString();
}

bool isBuiltInProfile(const db::Table& types)
{
    return !types.isEmpty() && types.asInt(u"Notp"_qs) <= kBuiltInProfiles;
}

double NearestStdProfile(db::Table& types, const QString& profile)
{
    return UnitC0mm0n::FindNearestProfile(types, [&](const db::Table& t) {
               return ProfileCorrelation(profile, t.asString(u"Profile"_qs));
           }).r;
}

namespace {

void setProfileDigits(db::Table& types, const QString& digits, const QString& subjectProfile)
{
    types.edit();
    types.setValue(u"Profile"_qs, digits);
    types.setValue(u"Corr"_qs,
                   text::roundHalfEven(ProfileCorrelation(subjectProfile, digits) * 100));
    UnitC0mm0n::PostOrCancel(types);
}

}  // namespace

bool StoreProfileDigits(db::Table& types, const QString& digits, const QString& subjectProfile)
{
    if (types.isEmpty() || isBuiltInProfile(types)) return false;
    setProfileDigits(types, digits, subjectProfile);
    return true;
}

QString sampleProfileDigits(const UnitC0mm0n::SampleSums& sample)
{
    QString digits;
    for (int i = 0; i < kProfileDigits; ++i) {
        const int mean =
            sample.rows > 0 ? int(UnitC0mm0n::DivRoundEven(sample.sums.value(i), sample.rows)) : 0;
        digits += QChar(u'0' + FerlinScaleLevel(i + 1, mean));
    }
    return digits;
}

bool WriteSampleProfile(db::Table& types, const UnitC0mm0n::SampleSums& sample,
                        const QString& subjectProfile)
{
    if (sample.rows <= 0) return false;
    db::Transaction tx(*types.database());
    if (types.isEmpty() || isBuiltInProfile(types)) UnitC0mm0n::AppendUserProfile(types);
    setProfileDigits(types, sampleProfileDigits(sample), subjectProfile);
    tx.commit();
    return true;
}

}  // namespace ferlin
