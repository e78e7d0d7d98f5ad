/*
 * Puts calculated scores and levels into the texts of a result and turns a stored row into its
 * export line. LevelScoreText is the shared piece: the description panel's text and the result
 * file's lines both wrap it and add the phrase of the same level. Scale numbers run from 1 to 6
 * while the arrays start at 0, hence the "- 1" at each access.
 */
#include "OrvathText.h"

#include "framework/core/UnitTextFile.h"
#include "text/Format.h"

namespace orvath {

QString LevelScoreText(const OrvathScores& scores, const ScaleLevels& levels, int scale) {
    const int i = scale - 1;
    return levelName(levels.level[i]) +
           text::format(QStringLiteral(" балл %d (%d)"), {scores.raw[i], levels.grade[i]});
}

QString DescriptionScoreText(const OrvathScores& scores, const ScaleLevels& levels, int scale) {
    return QStringLiteral(" ") + LevelScoreText(scores, levels, scale) + QStringLiteral("\r\n ") +
           ScalePhrase(scale, levels.level[scale - 1]);
}

QStringList ResultTextScales(const OrvathScores& scores, const ScaleLevels& levels) {
    QStringList lines;
    for (int s = 1; s <= kScaleCount; ++s) {
        lines << QStringLiteral(" ") + scaleName(s) + QStringLiteral(":") +
                     LevelScoreText(scores, levels, s);
        lines << QStringLiteral(" ") + ScalePhrase(s, levels.level[s - 1]);
        lines << QString();
    }
    return lines;
}

char ExportAnswerChar(quint8 code) {
    switch (code) {
        case kYes: return '2';
        case kNo: return '0';
        case kCannotChoose: return '1';
        // Code 4 and codes outside 1..4 both give a blank, so each item keeps its place in the
        // line.
        default: return ' ';
    }
}

QByteArray ExportRowLine(const QVariantList& row) {
    const Answers a = row.value(2).toInt() == 0 ? blankAnswers()
                                                : DecodeResp(row.value(3).toByteArray());
    QByteArray line = UnitC0mm0n::ExportValue(row.value(1)).toLatin1();
    // Each item adds two bytes, "~" and its character: 400 after the date.
    line.reserve(line.size() + 2 * kItemCount);
    for (quint8 code : a) {
        line += '~';
        line += ExportAnswerChar(code);
    }
    return line;
}

}  // namespace orvath
