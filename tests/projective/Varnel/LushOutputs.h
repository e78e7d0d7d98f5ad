#pragma once
// The colour test's text outputs: the card-index export (VarnelExport) and the lines of the
// interpretation text file. Neither reads a window; the callers hand in what they show.

#include <QString>
#include <QStringList>
#include <array>

#include "UnitC0mmLush.h"
#include "framework/core/UnitTextFile.h"

namespace varnel {

// What the export reads of a result row (of the card: ExportCardFields), in this order.
QStringList LushExportRowFields();

// Writes the export of every subject of the sample, rows or none: the header
// "VarnelExport <subjects written>", then per subject its card line (NoSbj, its row count, FIO,
// Sex, BDay, Group1..Group6, and Note joined to Test by "~") and one line per row (Date, choice 1,
// choice 2, eight characters each). "~" and line breaks inside names, notes and statuses become
// blanks. Nothing when the sample holds no subject. Throws db::Error when the card index changed
// under the walk, so that the header never counts another number of subjects than follow.
UnitC0mm0n::TextContent WriteColourExport(const UnitC0mm0n::CardSample& sample,
                                          UnitC0mm0n::TextFileWriter& out);

// The subject and row as the main window shows them.
struct ColourSubject {
    QString fio, sex, bday, testDate, age, note;
};
// One interpretation text of LushIntTbl.
struct InterText {
    QString fnctn, cntnt;
};

// The interpretation text file: the subject, the interpreted choices, the index lines (as
// IndexLines gives them) in the order ВК, СО, УК, УТ, the note, and every text with its function.
QStringList InterpretationFileLines(const ColourSubject& subject,
                                    const std::array<ColourChoice, 2>& choices,
                                    const std::array<bool, 2>& eligible,
                                    const QStringList& indexLines, const QList<InterText>& texts);

}  // namespace varnel
