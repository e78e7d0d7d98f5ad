#pragma once
// The text outputs of the portrait test: the result text of one testing (".czd") and the
// card-index export, both written through the framework's text-file writer.

#include <QString>
#include <QPair>
#include <QStringList>
#include <QVector>

#include "UnitC0mmCz.h"
#include "framework/core/UnitTextFile.h"

namespace marvik {

// What the result text says of the subject.
struct CzTextSubject {
    int noSbj = 0;
    int rowPosition = 1;  // position of the current row among the subject's rows
    QString fio, sex, bday, testDate, note;
    QStringList attrCaptions, attrValues;  // six each
};

// The result text: the subject, the two profile tables and the description texts of the
// foreground plan and, with more than 24 picks, of the background plan beside them.
QStringList RsltTextLines(const CzTextSubject& subject, const CzResponse& r,
                          const QStringList& foregroundText, const QStringList& backgroundText);

// The description text in the printout's two columns: the first 28 lines on the left and the
// next 28 on the right, then blocks of 64 lines, left and right in turn. Each pair is one page.
QVector<QPair<QStringList, QStringList>> DescriptionColumns(const QStringList& lines);

// The fields the export reads of a result row (the card's are the framework's ExportCardFields).
QStringList ExportRowFields();

// The card-index export: the header counts the subjects written; per subject an empty line, its
// card line of 14 fields and one line of 9 fields per result row. currentRowDate, when valid,
// stands for the date of the subject's first row (the current subject's current row).
UnitC0mm0n::TextContent WriteCzExport(const UnitC0mm0n::CardSample& sample,
                                      UnitC0mm0n::TextFileWriter& out,
                                      const QVariant& currentRowDate = {});

}  // namespace marvik
