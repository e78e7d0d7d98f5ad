#pragma once
// The multiphasic inventory's text files, line by line: the export line of a result row, the
// result text after its head, and the questionnaire copy's title and answer line. QtCore only;
// the frame asks for the file and writes the lines.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "ZerrowScoring.h"
#include "InventoryText.h"

namespace zerrow {

inline const QString kQstnCopyTitle = QStringLiteral("  MМИЛ-Вопросы");
inline const QString kQstnCopyAnswers = QStringLiteral("             Верно        Неверно");

// One row line of the export (the row fields of ExportRowFields): the 377 answers '1'
// true, '2' false, '0' code 0, a blank unanswered; a row kept as scale values gives its 13
// values each plus 1.
QByteArray exportRowLine(const QVariantList& row);

// The result text after its head: the nearest standard profile (when known), the scale table
// (raw, corrected and T scores) and each scale's interpretation (texts: ZerrowScale.DB in table
// order).
QStringList RsltTextBody(const ZerrowScores& scores, const QStringList& texts,
                         const std::optional<UnitC0mm0n::NearestProfileText>& nearest);

// The report's line of scale (1..13): "Шкала <abbr>   <T %1.2f> (<raw>, <corrected>)".
QString reportScaleLine(const ZerrowScores& scores, int scale);

}  // namespace zerrow
