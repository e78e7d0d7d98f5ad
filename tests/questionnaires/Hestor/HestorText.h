#pragma once
// The professional-readiness questionnaire's texts: the sphere lines of the result text, the
// export line of a result row, the questionnaire copy, the sphere colours and the reader of the
// rating positions for the answer distribution. QtCore only.

#include <QByteArray>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "HestorScoring.h"

namespace hestor {

// Normal and selected colour of sphere 1..5 (stored colours, $BBGGRR).
struct SphereColor {
    quint32 normal, selected;
};
SphereColor SphereColors(int sphere);

// Per sphere: " <name>:  <score> (<round(score × 100 / 60)>%)   <skill>,<attitude>,<wish>".
QStringList ResultTextSpheres(const HestorScores& scores);

// The export line of a result row (the export's row fields NoT, Date, Summ, Resp, Scales): the
// date, then per item "~" and the grade codes (0..3) of its skill, attitude and wish. A row
// never scored (Summ 0) has all digits 0.
QByteArray ExportRowLine(const QVariantList& row);

// "  ОПГ-Вопросы", an empty line, then per item "%3d. " + its text, the line of the three
// rating headings and an empty line.
QStringList QstnCopyText(const QStringList& items);

// The 150 rating positions of a Resp: position (i - 1) × 3 + r holds the grade code of rating r
// of item i, 0 when not rated.
std::vector<quint8> RatingPositions(const QByteArray& resp);

}  // namespace hestor
