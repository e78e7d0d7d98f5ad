#pragma once
// The texts of an adjustment-inventory result: the level line of a scale, the description
// panel's score text, the result text file's scale lines, and the export's answer characters.
// QtCore only.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "OrvathScoring.h"

namespace orvath {

// The level name and " балл %d (%d)" with the raw score and the norm grade of scale 1..6
// ("Средний  балл 12 (6)": the level name ends in a blank).
QString LevelScoreText(const OrvathScores& scores, const ScaleLevels& levels, int scale);

// The description panel's two lines: a blank and the level line, CR LF, a blank and the
// scale's phrase for its level.
QString DescriptionScoreText(const OrvathScores& scores, const ScaleLevels& levels, int scale);

// The result text file's lines after the subject part (which ends in an empty line): per scale
// a blank, the scale name, ":" and the level line; a blank and the phrase; an empty line.
QStringList ResultTextScales(const OrvathScores& scores, const ScaleLevels& levels);

// The export's character of an answer: "2" for "Да", "0" for "Нет", "1" for "Не могу
// выбрать", a blank for no answer.
char ExportAnswerChar(quint8 code);
// The export line of a result row (ExportRowFields: NoT, Date, Summ, Resp, Scales): the date,
// then "~" and the answer character of each of the 200 items. A row whose Summ is 0 has no
// answers to write.
QByteArray ExportRowLine(const QVariantList& row);

}  // namespace orvath
