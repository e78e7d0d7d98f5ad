#pragma once
// What the questionnaire's text files hold of its own: the answer part of a card-index export
// line, the scores, the nearest typical profile and the scale texts of a result text, and the
// questionnaire copy. QtCore only.

#include <QByteArray>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "FerlinScoring.h"

namespace ferlin {

// Fields of a result row that the export reads, in this order.
QStringList exportRowFields();

// One result row of the export: NoT, Date and Summ, then per item "~" and its answer ('1'..'4',
// '0' for code 0, a blank when unanswered). A row whose Resp holds the character о (0xEE)
// is written as NoT, Date, Summ, "~", its stored scores of scales 1..6 each plus 1 and each
// followed by "~", and the о. In code page 1251.
QByteArray exportRowLine(const QVariantList& row);

// The nearest typical profile as the texts show it.
struct NearestProfileText {
    QString name;
    double r = 0;
    QString description;
    QString levelText;  // for the subject's total level
};

// The result text after the subject part: the nearest typical profile, the table of the seven
// scores and one paragraph per scale with its text at its level (scaleTexts[s - 1]).
QStringList RsltTextScoreLines(const FerlinScores& scores, const QStringList& scaleTexts,
                               const std::optional<NearestProfileText>& nearest);

// The questionnaire copy from the item texts in item order.
QStringList QstnCopyLines(const QStringList& items);

// "Корреляция<sep>%0.1f%" of r, as the window, the text and the report show it.
QString correlationText(const QString& caption, double r);

}  // namespace ferlin
