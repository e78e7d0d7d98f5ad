#pragma once
// The texts of a vocational result: the result text file's lines after the subject part, the
// export's row line, the test screen's heading of an item and the questionnaire copy with its
// part and type headings. QtCore only.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "GavrelScoring.h"

namespace gavrel {

// After the subject part and its empty line: the six types from "Конвенциональный" back to "Реалистический" with their
// scores, an empty line, "Код: " with the code, the consistency and the differentiation text.
// Every line starts with a blank.
QStringList ResultTextScores(const TypeScores& scores, const GavrelCode& code);

// A result row of the export from the row fields NoT, Date, Summ, Resp: its date, then per item
// "~" and "1" for "Да", "0" for "Нет", a blank for an open item.
QByteArray ExportRowLine(const QVariantList& row);

// The part titles and the two instruction lines of each part.
QString partTitle(int part);
QString partLines(int part);

// The questionnaire copy of the items (item n at index n − 1): the heading, then the items
// under the headings of their parts and type blocks, each with the answers line.
QStringList QstnCopyLines(const QStringList& items);

}  // namespace gavrel
