#pragma once
// The text outputs every inventory writes, line by line: the card-index export (streamed from a
// CardSample), the head of a result text and the copy of the questionnaire. QtCore only; a
// program adds its answer characters and its own parts, and the main window asks for the file
// and hands the lines to the framework's writer.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "framework/core/UnitTextFile.h"

namespace UnitC0mm0n {

// The export's character of one answer code: the code's digit when it is one of the test's
// answers, '0' for code 0, a blank for an unanswered item.
char ExportAnswerChar(quint8 code, bool answered);

// The export's characters of items answers[0..count - 1].
QByteArray ExportAnswerChars(const quint8* answers, int count,
                             const std::function<bool(quint8)>& answered);

// "Верно" or "Неверно" of a true/false answer code; empty for an unanswered item.
QString TrueFalseWord(quint8 code);

// One row line of the export from the row fields of ExportRowFields: NoT, Date, Summ and
// "~" + the character of each item (answerChars(Resp) gives one per item, in item order); a row
// whose Resp holds the character о (238 in code page 1251) is kept as scale values and is written
// as NoT, Date, Summ, the Scales words 1..scaleCount each plus 1 and followed by "~", then о.
QByteArray ExportRowLine(const QVariantList& row, int scaleCount,
                         const std::function<QByteArray(const QByteArray& resp)>& answerChars);

// The nearest standard profile, when it is known.
struct NearestProfileText {
    QString name;
    double r = 0;
    QString description;
};

// The questionnaire copy: title, an empty line, then per item "%3d. " + its text, the answer
// line and an empty line.
QStringList QstnCopyLines(const QString& title, const QString& answerLine, const QStringList& items);

}  // namespace UnitC0mm0n
