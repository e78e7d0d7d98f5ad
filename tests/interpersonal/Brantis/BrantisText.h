#pragma once
// The text outputs of the interpersonal relations questionnaire that need no window: the scale
// part of the result text, the row line of the card-index export and the questionnaire copy.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "BrantisScoring.h"

namespace brantis {

// After the subject part: the caption of the scale values, an empty line, then per scale its
// abbreviation + ":" + its text (three lines) and an empty line; each with one leading blank.
QStringList ResultTextLines(const RawScores& scores, const ScaleResult& result);

// A result row of the export (the fields NoT, Date, Summ, Resp, Scales): its date, then per
// item "~" and the answer's digit, a blank for an open item.
QByteArray ExportRowLine(const QVariantList& row);

// The questionnaire copy: the heading and an empty line, then per item "%3d. " + its text, the
// six captions of its answer set (each after three blanks) and an empty line.
QStringList QstnCopyLines(const QStringList& items);

}  // namespace brantis
