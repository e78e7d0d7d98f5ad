#pragma once
// The questionnaires' text outputs: the card-index export under the export-scope dialog
// (streamed, subject by subject), the row line of an export with one character per answer, the
// questionnaire copy, and the answer reader the answer-distribution window gets. Nothing here
// writes to the database.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "framework/core/RespCodes.h"
#include "framework/core/SpclSclVariants.h"

class QWidget;

namespace db {
class Table;
}

namespace quest {

using RowLine = std::function<QByteArray(const QVariantList& row)>;

// "NoT~Date~Summ" of an export row, then per item "~" and the item's answer character (answers
// as one code per item; answerChar gives the character of a code).
QByteArray AnswerRowLine(const QVariantList& row, const Codes& answers,
                         const std::function<char(quint8 code)>& answerChar);
// The digit of an answer 1..answers ('1', '2', ...), a blank for an open item.
char AnswerDigit(quint8 code, int answers);

// The export row line of a questionnaire whose Resp is in the pair coding: a row kept as scale
// values (its Resp holds the mark) gives its `scales` values, any other its answers as digits.
// The decoding is the scoring's own, so every reader takes a stored answer the same way.
RowLine PairCodeRowLine(int items, const PairCoding& coding, int scales);

// The export-scope dialog, then the export of the scope chosen (the current subject, the
// selected subjects or the card index as filtered) with the header word: subjects without
// result rows are left out (unless everySubject), "~" and line breaks in names and notes become blanks, the header
// counts the subjects written, and nothing is written (no file made) when there is nothing to
// write: "Множество тестирований пусто. Экспорт невозможен". The subjects are read a batch at a
// time, never moving the tables. A database error is shown. True when a file was written.
bool ExportCardIndex(QWidget* owner, const db::Table& sbj, const db::Table& rslt,
                     const QString& filters, int filterIndex, const QString& headerWord,
                     const RowLine& rowLine, bool everySubject = false);

// The questionnaire copy: the heading and an empty line, then per item "%3d. " + its text and
// the answers line.
QStringList QstnCopyLines(const QString& heading, const QStringList& items,
                          const QString& answersLine);

// The answer distribution's reader of Resp: one code per item, the scoring's decoding; open
// items read as 0.
UnitSpclScl::AnswerReader RespReader(int items, const PairCoding& coding);

}  // namespace quest
