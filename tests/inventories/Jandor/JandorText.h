#pragma once
// The inventory's text files, line by line: the card-index export, the result text of one
// result and the copy of the questionnaire. QtCore only; the main window asks for the file and
// hands the lines to the framework's writer.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "JandorScoring.h"
#include "framework/UnitTextFile.h"

namespace db {
class Table;
}

namespace jandor {

// Fields the export reads of each subject and of each result row, in this order.
QStringList exportCardFields();
QStringList exportRowFields();

// The card-index export of the sample (subjects without result rows are left out): the header
// "JandorExport <subjects written>", then per subject its line and one line per row. With no
// subject to write nothing is written and the result is Nothing. When the walk gives another
// number of subjects than the header counted (the card index changed meanwhile), db::Error is
// thrown and the file must be dropped.
UnitC0mm0n::TextContent WriteCardExport(const UnitC0mm0n::CardSample& sample,
                                        UnitC0mm0n::TextFileWriter& out);

using UnitC0mm0n::RsltTextSubject;
// The nearest standard profile, when it is known.
struct NearestProfileText {
    QString name;
    double r = 0;
    QString description;
};
// One scale's texts of jandorScale.db.
struct ScaleTexts {
    QString cont, contH, contL;
};

QStringList RsltTextLines(const RsltTextSubject& subject, const JandorScores& scores,
                          const QList<ScaleTexts>& scaleTexts,
                          const std::optional<NearestProfileText>& nearest);

// The questionnaire copy from the item texts in item order.
QStringList QstnCopyLines(const QStringList& items);

}  // namespace jandor
