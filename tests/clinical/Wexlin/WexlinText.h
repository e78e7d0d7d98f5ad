#pragma once
// The texts of the two questionnaires' results: the index labels of the main window and of the
// group window, the result text, the export's row line, the question list and the report's
// scale lines. QtCore only.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "WexlinScoring.h"

namespace wexlin {

// An index label: its text and its colour as stored (0x00BBGGRR).
struct IndexLabel {
    QString text;
    qint64 color = 0;
};

// The main window's labels of a single result: aggression and hostility (sub-test 0), or the
// anxiety total in `host` (sub-test 1). Both empty when nothing is answered.
struct ResultLabels {
    IndexLabel agr, host;
};
ResultLabels ResultIndexLabels(int sub, const Scores& scores);

// The group window's labels of the indices summed over n testings: the mean with one decimal
// and the level of the mean. Empty with n = 0.
ResultLabels MeanIndexLabels(int sub, const Indices& sums, int n);

// The detail panel's score: "Балл - 5 (50%)", for sub-test 1 followed by the scale's level.
QString ScaleScoreText(int sub, int scale, int score);

// The result text after the subject part: the indices with their levels, the table of the
// eight abbreviations and values (raw scores, or percentages of the scales' items), then each
// scale's description. Each entry is one piece; the writer ends each with CR LF.
QStringList ResultTextPieces(int sub, const Scores& scores, bool percent,
                             const QStringList& scaleTexts);

// The export's line of a row (the fields of UnitC0mm0n::ExportRowFields): "NoT~Date~Summ", then
// 75 answer fields, "1" for "Да", "2" for "Нет", a blank for none, decoded from the row's own
// Resp; a row kept as scale values gives its values instead.
QByteArray ExportRowLine(int sub, const QVariantList& row);

// The question list: the title, then per item its number, its text and the answers line.
QStringList QstnCopyLines(int sub, const QStringList& items);

// "ФА  [Физическая агрессия] - 6": a scale's line in the printed report.
QString ReportScaleLine(int sub, int scale, int score);

}  // namespace wexlin
