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

#include "UnitTextFile.h"

namespace UnitC0mm0n {

// Fields the export reads of each subject and of each result row, in this order.
QStringList InventoryExportCardFields();
QStringList InventoryExportRowFields();  // NoT, Date, Summ, Resp, Scales

// The export's character of one answer code: the code's digit when it is one of the test's
// answers, '0' for code 0, a blank for an unanswered item.
char ExportAnswerChar(quint8 code, bool answered);

// One row line of the export from the row fields of InventoryExportRowFields: NoT, Date, Summ and
// "~" + the character of each item (answerChars(Resp) gives one per item, in item order); a row
// whose Resp holds the character о (238 in code page 1251) is kept as scale values and is written
// as NoT, Date, Summ, the Scales words 1..scaleCount each plus 1 and followed by "~", then о.
QByteArray ExportRowLine(const QVariantList& row, int scaleCount,
                         const std::function<QByteArray(const QByteArray& resp)>& answerChars);

// The card-index export of the sample (subjects without result rows are left out): the header
// "<word> <subjects written>", then per subject its line (number, row count, the other card
// fields) and rowLine of each of its rows. With no subject to write nothing is written and the
// result is Nothing. When the walk gives another number of subjects than the header counted
// (the card index changed meanwhile), db::Error is thrown and the file must be dropped.
TextContent WriteInventoryExport(const CardSample& sample, TextFileWriter& out, const QString& word,
                                 const std::function<QByteArray(const QVariantList& row)>& rowLine);

// The subject part of a result text.
struct RsltTextSubject {
    int noSbj = 0;
    int rowPosition = 1;  // of the current row among the subject's rows
    QString fio, sex, bday, testDate, note;
    QStringList attrCaptions, attrValues;  // the six attributes as the subject card shows them
};

// The nearest standard profile, when it is known.
struct NearestProfileText {
    QString name;
    double r = 0;
    QString description;
};

// The head of a result text: " <word> RegNo <n>    TestNo<k>", the name, sex, birth and test
// dates, the six attributes and the note, then an empty line.
QStringList RsltTextHead(const QString& word, const RsltTextSubject& subject);

// The questionnaire copy: title, an empty line, then per item "%3d. " + its text, the answer
// line and an empty line.
QStringList QstnCopyLines(const QString& title, const QString& answerLine, const QStringList& items);

}  // namespace UnitC0mm0n
