#include "ZerrowRows.h"

#include "framework/ResultRows.h"
#include "framework/UnitC0mm0n.h"
#include "text/Format.h"

namespace zerrow {

namespace {

bool allAnswered(const db::Table& rslt) { return rslt.asInt(u"Summ"_qs) == kItemCount; }

QString profileField(int scale) { return u"Scl"_qs + QString::number(scale); }

// Writes the values and their r with the current result into the current profile row.
void setProfileValues(db::Table& types, const std::array<int, kScaleCount>& values,
                      const ZerrowScores& current)
{
    for (int i = 0; i < kScaleCount; ++i) types.setValue(profileField(i + 1), values[i]);
    types.setValue(u"Corr"_qs,
                   text::roundHalfEven(profileCorrelation(current, values) * 100));
}

}  // namespace

void NewRsltRow(bool append, db::Table& rslt, int ageMonths)
{
    UnitC0mm0n::NewResultRow(append, rslt, ageMonths, blankResp());
}

Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm)
{
    if (rslt.isEmpty()) {
        if (olderForm) *olderForm = false;
        return blankAnswers();
    }
    return DecodeResp(rslt.asBytes(u"Resp"_qs), olderForm);
}

ZerrowScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow)
{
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
    for (const QVariantList& row : scaleTable.readAll({u"cont"_qs})) texts << row[0].toString();
    return texts;
}

std::array<int, kScaleCount> profileValues(const db::Table& types)
{
    std::array<int, kScaleCount> v{};
    for (int i = 0; i < kScaleCount; ++i) v[i] = types.asInt(profileField(i + 1));
    return v;
}

int profileNormSet(const QString& tSex)
{
    if (tSex == u"м"_qs) return kNormMale;
    if (tSex == u"ж"_qs) return kNormFemale;
    return kNormPooled;
}

bool isBuiltInProfile(const db::Table& types)
{
    return !types.isEmpty() && types.recNo() <= kBuiltInProfiles;
}

double profileCorrelation(const ZerrowScores& s, const std::array<int, kScaleCount>& values)
{
    QVector<double> x, y;
    for (int i = 0; i < kScaleCount; ++i) {
        x << s.tScore[i] / 100.0;
        y << values[i] / 100.0;
    }
    return UnitC0mm0n::ProfileCorrelation(x, y);
}

double NearestStdProfile(db::Table& types, const ZerrowScores& s)
{
    return UnitC0mm0n::FindNearestProfile(types, [&](const db::Table& t) {
               return profileCorrelation(s, profileValues(t));
           }).r;
}

bool StoreProfileValues(db::Table& types, const std::array<int, kScaleCount>& values,
                        const ZerrowScores& current)
{
    if (types.isEmpty() || isBuiltInProfile(types)) return false;
    types.edit();
    setProfileValues(types, values, current);
    UnitC0mm0n::PostOrCancel(types);
    return true;
}

bool WriteSampleProfile(db::Table& types, const UnitC0mm0n::SampleSums& sample,
                        const ZerrowScores& current)
{
    if (sample.rows <= 0) return false;
    db::Transaction tx(*types.database());
    if (types.isEmpty() || isBuiltInProfile(types)) {
        const QString sex = types.isEmpty() ? QString() : types.asString(u"TSex"_qs);
        UnitC0mm0n::AppendUserProfile(types);
        types.edit();
        types.setValue(u"TSex"_qs, sex.isEmpty() ? u"-"_qs : sex);
        UnitC0mm0n::PostOrCancel(types);
    }
    const int normSet = profileNormSet(types.asString(u"TSex"_qs));
    std::array<int, kScaleCount> values{};
    for (int i = 0; i < kScaleCount; ++i)
        values[i] = ZerrowMeanTScore(normSet, i + 1, sample.sums.value(i), sample.rows);
    types.edit();
    setProfileValues(types, values, current);
    UnitC0mm0n::PostOrCancel(types);
    tx.commit();
    return true;
}

}  // namespace zerrow
