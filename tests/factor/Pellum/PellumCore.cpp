/*
 * Turns norm rows and item answers into scores, and scores into what the result panel shows.
 * LoadNormList builds sten bounds for each norm row it can read; a Scorer, made for one variant,
 * takes one such set of bounds and yields raw scores, stens and the rules that hold. The remaining
 * functions choose text records, captions and sample texts from plain values and touch no table.
 */
#include "PellumCore.h"

#include <QHash>
#include <algorithm>

#include "FactorDefs.h"
#include "db/Table.h"
#include "framework/UnitC0mm0n.h"
#include "text/Format.h"

namespace pellum {

using namespace factor;

NormList LoadNormList(db::Table& norms, int variant) {
    NormList list;
    for (norms.first(); !norms.eof(); norms.next()) {
        NormSet set;
        // Sets read before the bad row stay in the list, so a caller has to look at readError to
        // tell a cut list from a whole one.
        if (!NormRecord::parse(norms.asBytes(QStringLiteral("fld")), Build::Children, &set.rec)) {
            list.readError = true;
            break;
        }
        set.bounds = BuildStenBounds(variant, set.rec.means, set.rec.sds, set.rec.divisor);
        list.sets.append(set);
    }
    return list;
}

QVector<NormChoiceEntry> normChoiceEntries(const NormList& list) {
    QVector<NormChoiceEntry> out;
    for (const NormSet& s : list.sets) out.append({s.rec.sex, s.rec.ageFrom(), s.rec.ageTo()});
    return out;
}

// Members are initialized in the order the struct declares them. The rules are compiled from
// enabled, so enabled must stay declared ahead of rules.
Scorer::Scorer(int v)
    : variant(v),
      weights(secondaryWeightsFor(Build::Children, v)),
      enabled(EnableAddRules(v)),
      rules(CompileAddRules(v, enabled)) {}

Result Scorer::score(const ItemAnswers& answers, const QVector<StenBounds>& bounds) const {
    const int p = variantDef(variant).factors;
    Result r;
    r.raw = CalcRawScores(variant, answers);
    r.answered = answers.answered();
    // Filled before the early return, so callers get one entry per scale even without a result: 12
    // + 4 = 16 for variant 1.
    r.stens.fill(0, p + kSecondaryCount);
    // Without a norm set there is nothing to compare the raw scores with.
    if (bounds.size() < p || r.answered == 0) return r;
    r.stens = CalcStens(variant, r.raw, r.answered, bounds, weights);
    r.ruleHits = EvalAddRules(rules, enabled, r.stens, p);
    return r;
}

int FactorTextRecord(int variant, int scale) {
    const VariantDef& d = variantDef(variant);
    if (scale < 0 || scale >= d.abbr.size()) return 0;
    // Secondary scales go by position, not abbreviation: with 12 factors, scale 15 gives 19 + 3 =
    // 22.
    if (scale >= d.factors) return 19 + (scale - d.factors);
    const QString abbr = d.abbr[scale];
    const int adult = adultOrder().indexOf(abbr);
    if (adult >= 0) return adult + 1;
    return abbr == QLatin1String("D") ? 17 : 18;
}

QString answeredText(int answered, int items) {
    return text::format(answered < items ? QStringLiteral("Вып. заданий %d")
                                         : QStringLiteral("Тест завершен (%d)"),
                        {answered});
}

QString factorCaption(const QString& abbr, int sten) {
    return abbr + (sten <= 5 ? QLatin1Char('-') : QLatin1Char('+'));
}

SampleTexts FindLongestTexts(const QVector<SampleItem>& items,
                             const std::function<int(const QString&)>& lineCount) {
    SampleTexts out;
    // Starts at -1 so that the first question is taken even if its line count is 0.
    int bestLines = -1;
    for (const SampleItem& it : items) {
        const int lines = lineCount(it.qstn);
        if (lines > bestLines || (lines == bestLines && it.qstn.size() > out.qstn.size())) {
            bestLines = lines;
            out.qstn = it.qstn;
        }
        for (int a = 0; a < 3; ++a)
            if (it.rsp[a].size() > out.rsp[a].size()) out.rsp[a] = it.rsp[a];
    }
    for (const QString& r : out.rsp)
        if (r.size() >= out.longestAnswer.size()) out.longestAnswer = r;
    return out;
}

}  // namespace pellum
