#pragma once
// The texts of a ten-scale result, line by line: the result text file's scores, the report's
// thirteen result lines and description rows, and the score panel of a description. QtCore
// only. A scale or factor is named by its high pole exactly when its deviation is above 0 (a
// factor's score above 20 is the same condition), in the text file and in the report alike.

#include <QList>
#include <QString>
#include <QStringList>

#include "TormicScoring.h"

namespace tormic {

// Which pole names a line: the high one when the deviation is above 0; nothing answered names
// the low pole. Factor 4 and scale 10 are the lie scale ("Ложь").
QString factorLineName(const EysScores& scores, int factor);
QString scaleLineName(const EysScores& scores, int scale);

// The scores of the result text file, after its subject part: an empty line, "Факторы и
// шкалы", then per factor E, N, P an empty line, the factor's line and its three scale lines,
// then an empty line, the lie line and an empty line. Every text line starts with a blank.
QStringList ResultTextScores(const EysScores& scores);

// The report's result lines in the order E, E1, E2, E3, N, N1, ..., P3, L.
QStringList ReportLines(const EysScores& scores);
// The rows of EysTblScale the report describes, ascending: per scale with answered items the
// row of its pole (row 19 for the lie scale).
QList<int> ReportDescriptionRows(const EysScores& scores);

// The score panel of a described scale ('s', 1..10) or factor ('f', 1..4): "Балл", the
// percentile and the degree of expression with the deviation; the bare captions when nothing
// of it is answered.
QString ScorePanelText(const EysScores& scores, char kind, int n);

}  // namespace tormic
