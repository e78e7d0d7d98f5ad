/*
 * Turns a set of answers into the result to display and picks the texts for captions and for the
 * sample. A Scorer prepares its weights and rules once, for one build and variant; score then only
 * reads them, so one object can serve many answer sets.
 */
#include "FactorResult.h"

#include "FactorDefs.h"
#include "text/Format.h"

namespace factor {

// Members are initialised in the order of their declaration: enabled must stay declared before
// rules, which is compiled from it.
Scorer::Scorer(Build b, int v)
    : build(b),
      variant(v),
      weights(secondaryWeightsFor(b, v)),
      enabled(b == Build::Children ? EnableAddRules(v) : allAddRules()),
      rules(CompileAddRules(v, enabled)) {}

Result Scorer::score(const ItemAnswers& answers, const QVector<StenBounds>& bounds) const {
    const int p = variantDef(variant).factors;
    Result r;
    r.raw = CalcRawScores(variant, answers);
    r.answered = answers.answered();
    r.stens.fill(0, p + kSecondaryCount);
    // Raw scores and the answered count are already set, so this return still delivers them, with
    // zero stens and no rule hits. Fewer bounds than primary factors count as no norm set.
    if (bounds.size() < p || r.answered == 0) return r;
    r.stens = CalcStens(variant, r.raw, r.answered, bounds, weights);
    r.ruleHits = EvalAddRules(rules, enabled, r.stens, p);
    return r;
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
    // Below any real line count, so the first question is taken even if it needs 0 lines.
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

}  // namespace factor
