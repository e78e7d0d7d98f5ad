#pragma once
// The inventory's text files, line by line: the card-index export, the result text of one
// result and the copy of the questionnaire. QtCore only; the main window asks for the file and
// hands the lines to the framework's writer.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "JandorScoring.h"
#include "InventoryText.h"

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

using UnitC0mm0n::NearestProfileText;
using UnitC0mm0n::RsltTextSubject;

// One scale's texts of jandorScale.db.
struct ScaleTexts {
    QString cont, contH, contL;
};

// One row line of the export (the row fields of exportRowFields).
QByteArray exportRowLine(const QVariantList& row);

// The result text after its head (the scores and the scale texts).
QStringList RsltTextBody(const JandorScores& scores, const QList<ScaleTexts>& scaleTexts,
                         const std::optional<NearestProfileText>& nearest);
QStringList RsltTextLines(const RsltTextSubject& subject, const JandorScores& scores,
                          const QList<ScaleTexts>& scaleTexts,
                          const std::optional<NearestProfileText>& nearest);

// The questionnaire copy's title and the answer line under each item.
inline const QString kQstnCopyTitle = QStringLiteral("  Jandor-Вопросы");
inline const QString kQstnCopyAnswers = QStringLiteral("             Верно        Неверно");
// The questionnaire copy from the item texts in item order.
QStringList QstnCopyLines(const QStringList& items);

}  // namespace jandor
