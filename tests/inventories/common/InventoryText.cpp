/*
 * Builds the inventories' export lines and the questionnaire copy as plain values, leaving the
 * writing to the caller. An export row is either a line of scale values or a line of item
 * characters; for the latter the caller's answerChars decodes the Resp, and ExportAnswerChars can
 * supply the characters.
 */
#include "InventoryText.h"

#include <array>

#include "InventoryScoring.h"
#include "framework/core/UnitC0mm0n.h"
#include "db/Database.h"
#include "text/Dates.h"
#include "text/Format.h"

namespace UnitC0mm0n {

char ExportAnswerChar(quint8 code, bool answered)
{
    // An answered code above 9 has no single digit and falls through to the blank.
    if (answered && code <= 9) return char('0' + code);
    return code == 0 ? '0' : ' ';
}

QByteArray ExportAnswerChars(const quint8* answers, int count,
                             const std::function<bool(quint8)>& answered)
{
    // Each code's character found once (a row holds a few codes), not answered asked per item.
    std::array<char, 256> of{};  // 0: not found yet
    QByteArray chars(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        char& c = of[answers[i]];
        // ExportAnswerChar never gives a zero byte, so 0 can mark an empty entry; answered must
        // depend on the code alone.
        if (!c) c = ExportAnswerChar(answers[i], answered(answers[i]));
        chars[i] = c;
    }
    return chars;
}

QString TrueFalseWord(quint8 code)
{
    return code == kAnswerTrue    ? QStringLiteral("Верно")
           : code == kAnswerFalse ? QStringLiteral("Неверно")
                                  : QString();
}

QByteArray ExportRowLine(const QVariantList& r, int scaleCount,
                         const std::function<QByteArray(const QByteArray& resp)>& answerChars)
{
    const QByteArray resp = r[3].toByteArray();
    // Tested before answerChars, since such a Resp holds no item answers to decode.
    if (resp.contains(kScaleRowMark)) return ScaleValuesRowLine(r, scaleCount);
    QByteArray line = ExportRowStart(r);
    const QByteArray chars = answerChars(resp);
    const qsizetype at = line.size();
    line.resize(at + 2 * chars.size());
    // Taken after the resize, which may move the buffer; each item then fills exactly two bytes.
    char* p = line.data() + at;
    for (char c : chars) {
        *p++ = '~';
        *p++ = c;
    }
    return line;
}

QStringList QstnCopyLines(const QString& title, const QString& answerLine, const QStringList& items)
{
    QStringList lines{title, QString()};
    for (int n = 0; n < items.size(); ++n)
        lines << text::format(QStringLiteral("%3d. "), {n + 1}) + items[n] << answerLine << QString();
    return lines;
}

}  // namespace UnitC0mm0n
