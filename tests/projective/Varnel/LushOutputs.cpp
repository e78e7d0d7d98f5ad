/*
 * Turns colour test data into text for two outputs. The export passes a per-subject callback to
 * WriteCardExport, which hands over card values and rows by position, so the field order of
 * LushExportRowFields and the indices in the callback must change together. The interpretation
 * file is built purely from the arguments as a list of lines, with no table or window involved.
 */
#include "LushOutputs.h"

#include <QRegularExpression>

namespace varnel {

using namespace UnitC0mm0n;

namespace {

const QString kSep = QStringLiteral("~");

// A text part of a field: separators and line breaks become blanks, an empty text stays empty.
QString cleanPart(const QString& text)
{
    return text.isEmpty() ? text : ExportField(text);
}

QString choiceText(const QByteArray& resp, int from)
{
    // A response too short for this half gives eight blanks: with 4 bytes stored and from = 8, mid
    // returns nothing and the padding fills the column.
    return QString::fromLatin1(resp.mid(from, 8).leftJustified(8, ' '));
}

}  // namespace

QStringList LushExportRowFields()
{
    return {QStringLiteral("Date"), QStringLiteral("Resp")};
}

TextContent WriteColourExport(const CardSample& sample, TextFileWriter& out)
{
    // Every subject in scope is written, with its rows or without.
    return WriteCardExport(
        sample, out, QStringLiteral("VarnelExport"),
        [&](const SampleSubject& s) {
            // Positions in the card: 0 is NoSbj, 1 to 9 the plain fields, 10 Note and 11 Test.
            const QVariantList& c = s.card;
            QString line = ExportValue(c[0]) + kSep + QString::number(s.rows.size());
            for (int i = 1; i <= 9; ++i)  // FIO, Sex, BDay, Group1..Group6
                line += kSep + ExportValue(c[i]);
            line += kSep + cleanPart(c[10].toString()) + kSep + cleanPart(c[11].toString());
            out.line(line);
            for (const QVariantList& r : s.rows) {
                const QByteArray resp = r[1].toByteArray();
                out.line(ExportValue(r[0]) + kSep + choiceText(resp, 0) + kSep +
                         choiceText(resp, 8));
            }
        },
        true);
}

QStringList InterpretationFileLines(const ColourSubject& subject,
                                    const std::array<ColourChoice, 2>& choices,
                                    const std::array<bool, 2>& eligible,
                                    const QStringList& indexLines, const QList<InterText>& texts)
{
    QStringList lines{subject.fio + QStringLiteral(", ") + subject.sex,
                      QStringLiteral("Дата рождения ") + subject.bday,
                      QStringLiteral("Дата теста ") + subject.testDate, subject.age};
    for (int k = 0; k < 2; ++k)
        if (eligible[k])
            lines << QStringLiteral("Выбор%1: ").arg(k + 1) + QString::fromLatin1(choices[k]);
    lines << QString();
    // The slots run downwards because indexLines is ordered from УТ to ВК; a missing slot gives an
    // empty line.
    for (int slot = VK; slot >= UT; --slot)
        lines << indexLines.value(slot);
    lines << QString();
    // "\r\n" stands first in the pattern so that it counts as one break; otherwise it would add an
    // empty line.
    lines << subject.note.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    lines << QString();
    for (const InterText& t : texts) {
        lines << QString() << QStringLiteral("Функция ") + t.fnctn;
        lines << t.cntnt.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    }
    return lines;
}

}  // namespace varnel
