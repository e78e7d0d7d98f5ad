/*
 * Builds the contents of a result row for the factor tests and hands them to UnitC0mm0n, which
 * does the writing. Answers are encoded into Resp, raw scores are laid out as the words of Scales,
 * and both travel in one ScoredRow. ScoreAndSaveRslt computes the scores itself, while
 * WriteRsltRow takes the words from its caller. Reading goes the other way, through DecodeResp.
 */
#include "FactorRows.h"

#include "FactorDefs.h"
#include "db/Table.h"
#include "framework/core/ResultRows.h"
#include "framework/core/UnitC0mm0n.h"

namespace factor {

namespace {

// The blob has a fixed length: a shorter vector is padded with zeros, a longer one is cut.
QByteArray wordsBlob(const QVector<qint16>& words) {
    QVector<qint16> w = words;
    w.resize(UnitC0mm0n::kScalesWords);
    return UnitC0mm0n::WordsToBytes(w.constData(), w.size());
}

}  // namespace

namespace {

// A fresh row holds every item unanswered ('p') and Summ 0.
UnitC0mm0n::EmptyRow emptyRow(int variant) {
    UnitC0mm0n::EmptyRow row(QByteArray(variantDef(variant).respLength, 'p'));
    row.summ = 0;
    return row;
}

}  // namespace

void InitRsltRow(bool append, db::Table& rslt, int variant, int ageMonths) {
    UnitC0mm0n::NewResultRow(append, rslt, ageMonths, emptyRow(variant));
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
            // A failed post can leave the row in edit state, so the pending change is dropped. The
            // error stops here because r already holds the decoded answers; the next load converts
            // the row again.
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
        // Secondary sums follow the p raw scores directly: with 16 factors they take words 17 to
        // 20.
        for (int j = 1; j <= kSecondaryCount; ++j) w[p + j] = qint16(secondaryRawSum(sw, raw.raw, j));
    }
    w[32] = 15;
    return w;
}

namespace {

UnitC0mm0n::ScoredRow scoredRow(int variant, const ItemAnswers& answers,
                                const QVector<qint16>& scales) {
    const VariantDef& d = variantDef(variant);
    QVector<qint16> words = scales;
    words.resize(UnitC0mm0n::kScalesWords);
    // Set again here because WriteRsltRow passes on words from its caller, which may lack this one
    // or be shorter.
    words[32] = 15;
    return {EncodeResp(answers, d.respLength), answers.answered(), d.items, wordsBlob(words), -1};
}

}  // namespace

bool WriteRsltRow(db::Table& rslt, int variant, const ItemAnswers& answers,
                  const QVector<qint16>& scales) {
    return UnitC0mm0n::WriteResultRow(rslt, scoredRow(variant, answers, scales));
}

bool ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, Build build, int variant,
                      const ItemAnswers& answers) {
    const RawScores raw = CalcRawScores(variant, answers);
    return UnitC0mm0n::SaveScoredRow(sbj, rslt, variant,
                                     scoredRow(variant, answers, scalesWords(build, variant, raw)),
                                     false, emptyRow(variant));
}

}  // namespace factor
