/*
 * Builds three plain-text outputs from scores, a database row or the item texts, without any
 * widget or file access. Each function returns its lines or bytes, and the caller puts them out.
 */
#include "BrantisText.h"

#include <QDate>

#include "text/Dates.h"
#include "text/Format.h"

namespace brantis {

QStringList ResultTextLines(const RawScores& scores, const ScaleResult& result) {
    QStringList lines;
    lines << QStringLiteral("      Значения шкал") << QStringLiteral(" ");
    for (int k = 0; k < kScaleCount; ++k)
        lines << QStringLiteral(" ") + ScaleAbbreviations()[k] + QStringLiteral(":") +
                     ScaleText(scores, result, k)
              << QStringLiteral(" ");
    return lines;
}

QByteArray ExportRowLine(const QVariantList& row) {
    QByteArray line = text::dateToText(row.value(1).toDate()).toLatin1();
    const Answers a = DecodeResp(row.value(3).toByteArray());
    // The separator comes before each answer, so the date is field 0 and item n is field n.
    for (quint8 code : a) {
        line += '~';
        line += isAnswer(code) ? char('0' + code) : ' ';
    }
    return line;
}

QStringList QstnCopyLines(const QStringList& items) {
    QStringList lines{QStringLiteral("  Brantis-Вопросы"), QString()};
    for (int i = 0; i < items.size(); ++i) {
        lines << text::format(QStringLiteral("%3d. "), {i + 1}) + items[i];
        QString answers;
        // AnswerSetOf counts items from 1 while the list counts from 0, hence i + 1.
        for (const QString& c : AnswerCaptions(AnswerSetOf(i + 1))) answers += QStringLiteral("   ") + c;
        lines << answers << QString();
    }
    return lines;
}

}  // namespace brantis
