/*
 * Turns a finished diagnosis, an export row or the questionnaire's topics into plain text without
 * touching files or scores. ResultTextLines builds on TypeLabel, and ExportRowLine on DecodeResp;
 * the functions keep no state between calls.
 */
#include "SaxtelText.h"

#include "framework/core/UnitTextFile.h"
#include "text/Format.h"

namespace saxtel {

QString TypeLabel(const Diagnosis& d) {
    const int n = int(d.letters.size());
    return n == 1 || n == 2 ? QStringLiteral("Диагностирован тип")
                            : QStringLiteral("Тип\r\nне диагностирован");
}

QByteArray ExportRowLine(const QVariantList& row) {
    // A missing or short Resp still yields all 150 numbers, as DecodeResp fills up with zeros.
    const Answers a = DecodeResp(row.value(3).toByteArray());
    QByteArray line = UnitC0mm0n::ExportValue(row.value(1)).toLatin1();
    for (quint8 v : a) line += '~' + QByteArray::number(v);
    return line;
}

QStringList ResultTextLines(const Result& r, const QString& typeText) {
    const Diagnosis& d = r.diagnosis;
    QString t = QStringLiteral(" ") + TypeLabel(d);
    if (!d.types.isEmpty() && d.letters.size() <= 2)
        t += QStringLiteral(": ") + d.letters + QStringLiteral("\r\n ") + typeText;
    t += QStringLiteral("\r\n\r\nТипы\r\n\r\n");
    for (int i = 1; i <= kTypes; ++i)
        t += ScaleName(i) + QStringLiteral(": ") + QString::number(r.scores.raw[i]) +
             QStringLiteral("\r\n");
    t += QStringLiteral("\r\n\r\nДополнительные шкалы\r\n\r\n") + r.extraText;
    t += QStringLiteral("\r\nСпециальные шкалы\r\n\r\n") + r.specialText;
    // Splitting at the end also separates the line breaks inside the label and the passed texts.
    // One empty entry after a final break is dropped.
    QStringList lines = t.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QStringList QstnCopyLines(const QList<TopicText>& topics) {
    QStringList lines{QStringLiteral("  ПД0-Вопросы"), QString()};
    int n = 0;
    for (const TopicText& t : topics) {
        // The title is appended after formatting, so percent signs in it stay as they are.
        lines << text::format(QStringLiteral("%3d. "), {++n}) + t.title;
        for (QString s : t.statements) {
            if (s.isEmpty()) continue;
            s.remove(QLatin1Char('\n'));
            s.replace(QLatin1Char('\r'), QLatin1Char(' '));
            // The limit excludes the indent, so a line can reach 257 characters.
            lines << QStringLiteral("  ") + s.left(255);
        }
        lines << QString();
    }
    return lines;
}

}  // namespace saxtel
