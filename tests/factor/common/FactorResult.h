#pragma once
// The result of one testing as both factor programs show it: raw scores, stens under the norm
// set in force and the additional rules that hold; the captions of the result panel; and the
// texts the display-settings sample is made of.

#include <QString>
#include <QVector>
#include <functional>

#include "AddRules.h"
#include "Answers.h"
#include "Scoring.h"

namespace factor {

struct Result {
    RawScores raw;
    int answered = 0;
    // P primary stens then F1..F4; all 0 without answers or without a norm set.
    QVector<int> stens;
    QVector<int> ruleHits;  // additional rules that hold
};

struct Scorer {
    Build build = Build::Children;
    int variant = 1;
    SecondaryWeights weights;
    AddRuleFlags enabled{};
    AddRules rules{};

    Scorer(Build build, int variant);
    // The stens come from these answers alone: without answers, or without a norm set, there
    // are none (never those of the result shown before).
    Result score(const ItemAnswers& answers, const QVector<StenBounds>& bounds) const;
};

// "Вып. заданий %d" while items remain, "Тест завершен (%d)" once every item is answered.
QString answeredText(int answered, int items);
// The factor caption of the result panel: the abbreviation and "-" for stens up to 5, else "+".
QString factorCaption(const QString& abbr, int sten);

// The texts of the display-settings sample: the question needing the most lines (the longer
// text on equal lines), the longest text of each answer column (the first on equal length) and
// the longest of those three (the later column on equal length).
struct SampleTexts {
    QString qstn;
    QString rsp[3];
    QString longestAnswer;
};
struct SampleItem {
    QString qstn;
    QString rsp[3];
};
SampleTexts FindLongestTexts(const QVector<SampleItem>& items,
                             const std::function<int(const QString&)>& lineCount);

}  // namespace factor
