#pragma once
// The texts the matrices programs write for people: the per-item answer grid of the main
// window, the protocol file of one result row and the card-index export. Lines only; the
// framework's text-file writer puts them into a file.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include "UnitC0mmRav.h"
#include "framework/core/UnitTextFile.h"

namespace matrices {

// One row per answered item, in item order: the standard and coloured forms "Зад" (series and
// number), "Отв", "Пра", "Время"; the advanced form "Серия", "Задание" (set II as "n (item)"),
// "Ответ", "праОтвет", "Время".
QList<QStringList> AnswerGridRows(const Testing& t);

// What the protocol file says of the subject, as the main window shows it.
struct ProtocolSubject {
    int noSbj = 0;
    int rowPosition = 1;  // of the row among the subject's rows
    QString fio, sex, bday, testDate, age, note;
    QStringList attrCaptions, attrValues;  // six each
    // The evaluation texts of the main window: the form's, or set I's and set II's.
    QStringList evaluation;
};

// The protocol file of the testing in memory (scores and times as the display computed them).
QStringList ProtocolLines(const Testing& t, const ProtocolSubject& s);

// What the printed protocol says and draws of a testing: the whole test, or set I and set II.
struct ReportBlock {
    int first = 1, last = 0;     // its items
    std::array<int, 3> counts{};  // skipped, right, wrong
    int longest = 0;              // seconds of its longest item
    int longestItem = 0;          // that item, numbered within the block (the first of equals)
    QStringList lines;            // its result lines
};
struct ReportContent {
    QVector<int> category;  // per item (index item - 1): 0 skipped, 1 right, 2 wrong
    QList<ReportBlock> blocks;
    int axisMax = 0;        // of the time chart
};
ReportContent ProtocolReport(const Testing& t, const QStringList& evaluation);

// The card-index export: the fields read per subject and per row, and the lines written.
QStringList ExportCardFields(bool advanced);
QStringList ExportRowFields();
// Writes the header and one block per subject that has rows; Nothing when none has. The
// fields are separated by sep, which inside a text field becomes a blank.
UnitC0mm0n::TextContent WriteMatricesExport(const Testing& t, const UnitC0mm0n::CardSample& sample,
                                            QChar sep, UnitC0mm0n::TextFileWriter& out);

}  // namespace matrices
