#include "FactorRows.h"

#include "FactorDefs.h"
#include "db/Table.h"
#include "framework/core/ResultRows.h"
#include "framework/core/UnitC0mm0n.h"

namespace factor {

namespace {

QByteArray wordsBlob(const QVector<qint16>& words) {
    QVector<qint16> w = words;
    w.resize(UnitC0mm0n::kScalesWords);
    return UnitC0mm0n::WordsToBytes(w.constData(), w.size());
}

}  // namespace

void InitRsltRow(bool append, db::Table& rslt, int variant, int ageMonths) {
    const VariantDef& d = variantDef(variant);
    if (append)
        rslt.append();
    else if (rslt.state() == db::TableState::Browse)
        rslt.edit();
    rslt.setValue("Date", QDate::currentDate());
    rslt.setValue("Cmplt", false);
    rslt.setValue("Summ", 0);
    rslt.setValue("Age", ageMonths);
    rslt.setBytes("Resp", QByteArray(d.respLength, 'p'));
    rslt.setBytes("Scales", wordsBlob({}));
    UnitC0mm0n::PostOrCancel(rslt);
}

DecodedResp LoadItemAnswers(db::Table& rslt, int variant) {
    const VariantDef& d = variantDef(variant);
    DecodedResp r = DecodeResp(rslt.asBytes("Resp"), d.items, d.respLength);
    if (r.converted) {
        try {
            rslt.edit();
            rslt.setBytes("Resp", r.resp);
            rslt.post();
        } catch (const db::Error&) {
            if (rslt.state() != db::TableState::Browse) rslt.cancel();
        }
    }
    return r;
}

QVector<qint16> scalesWords(Build build, int variant, const RawScores& raw) {
    QVector<qint16> w(UnitC0mm0n::kScalesWords, 0);
    const int p = variantDef(variant).factors;
    for (int f = 0; f < p; ++f) w[1 + f] = qint16(raw.raw.value(f));
    if (build == Build::Adult) {
        const SecondaryWeights& sw = adultSecondaryWeights();
        for (int j = 1; j <= kSecondaryCount; ++j) w[p + j] = qint16(secondaryRawSum(sw, raw.raw, j));
    }
    w[32] = 15;
    return w;
}

bool WriteRsltRow(db::Table& rslt, int variant, const ItemAnswers& answers,
                  const QVector<qint16>& scales) {
    const VariantDef& d = variantDef(variant);
    const int answered = answers.answered();
    const bool complete = answered == d.items;
    QVector<qint16> words = scales;
    words.resize(UnitC0mm0n::kScalesWords);
    words[32] = 15;
    if (rslt.state() == db::TableState::Browse) rslt.edit();
    rslt.setBytes("Resp", EncodeResp(answers, d.respLength));
    rslt.setValue("Summ", answered);
    rslt.setValue("Cmplt", complete);
    rslt.setBytes("Scales", wordsBlob(words));
    UnitC0mm0n::PostOrCancel(rslt);
    return complete;
}

bool ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, Build build, int variant,
                      const ItemAnswers& answers) {
    const RawScores raw = CalcRawScores(variant, answers);
    bool complete = false;
    UnitC0mm0n::InTransaction(sbj, rslt, [&] {
        complete = WriteRsltRow(rslt, variant, answers, scalesWords(build, variant, raw));
        if (complete) UnitC0mm0n::WriteTestStatus(sbj, variant, QChar('*'));
    });
    return complete;
}

int rowAgeMonths(const db::Table& sbj, const db::Table& rslt) {
    const QDate birth = sbj.asDate("BDay"), testing = rslt.asDate("Date");
    if (birth.isValid() && testing.isValid() && testing < birth) return -1;
    return UnitC0mm0n::ResultRowAge(sbj, rslt);
}

}  // namespace factor
