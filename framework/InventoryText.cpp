/*
 * Turns stored inventory results into text: a '~'-separated export of cards and their rows, and
 * the plain lines of a result heading and a questionnaire copy. The export writes one line per
 * subject followed by that subject's row lines, which the caller's callback supplies. The field
 * lists fix the order in which a row's values are read by index, so the two must change together.
 */
#include "InventoryText.h"

#include <array>

#include "UnitC0mm0n.h"
#include "db/Database.h"
#include "text/Dates.h"
#include "text/Format.h"

namespace UnitC0mm0n {

namespace {

const QString kSep = QStringLiteral("~");
// A Resp holding this character (Cyrillic small о) marks a row kept as scale values.
constexpr char kScaleRowMark = char(238);

QString fieldText(const QVariant& v) { return ExportValue(v); }

// The same text as bytes for the row lines, whose fields are numbers and dates; a number
// needs no separator check.
QByteArray fieldBytes(const QVariant& v)
{
    if (v.typeId() == QMetaType::LongLong) return QByteArray::number(v.toLongLong());
    return fieldText(v).toLatin1();
}

}  // namespace

QStringList InventoryExportCardFields()
{
    return {QStringLiteral("NoSbj"),  QStringLiteral("FIO"),    QStringLiteral("Sex"),
            QStringLiteral("BDay"),   QStringLiteral("Group1"), QStringLiteral("Group2"),
            QStringLiteral("Group3"), QStringLiteral("Group4"), QStringLiteral("Group5"),
            QStringLiteral("Group6"), QStringLiteral("Note"),   QStringLiteral("Test")};
}

QStringList InventoryExportRowFields()
{
    return {QStringLiteral("NoT"), QStringLiteral("Date"), QStringLiteral("Summ"),
            QStringLiteral("Resp"), QStringLiteral("Scales")};
}

char ExportAnswerChar(quint8 code, bool answered)
{
    // Code 0 gives '0' whether answered or not. An answered 3 gives '3', while an unanswered 3 or
    // an answered 12 gives a blank, so each item stays one character wide.
    if (answered && code <= 9) return char('0' + code);
    return code == 0 ? '0' : ' ';
}

QByteArray ExportRowLine(const QVariantList& r, int scaleCount,
                         const std::function<QByteArray(const QByteArray& resp)>& answerChars)
{
    // Digits, dates, blanks and separators only: built as bytes, since these lines are most of
    // a large export.
    QByteArray line = fieldBytes(r[0]) + '~' + fieldBytes(r[1]) + '~' + fieldBytes(r[2]);
    const QByteArray resp = r[3].toByteArray();
    // The mark decides how the rest of the line is built: scale values from r[4], or answers from
    // Resp.
    if (resp.contains(kScaleRowMark)) {
        std::array<qint16, kScalesWords> words{};
        BytesToWords(r[4].toByteArray(), words.data(), int(words.size()));
        line += '~';
        // Scales start at word 1, and each is written one higher than stored: words 4 and 6 for
        // two scales give "~5~7~" before the closing mark. The second bound keeps a large
        // scaleCount inside the array.
        for (int i = 1; i <= scaleCount && i < kScalesWords; ++i)
            line += QByteArray::number(words[i] + 1) + '~';
        return line + kScaleRowMark;  // о in code page 1251
    }
    const QByteArray chars = answerChars(resp);
    const qsizetype at = line.size();
    // Makes room for a separator and a character per answer, which the loop then fills exactly:
    // "12" becomes "~1~2".
    line.resize(at + 2 * chars.size());
    char* p = line.data() + at;
    for (char c : chars) {
        *p++ = '~';
        *p++ = c;
    }
    return line;
}

TextContent WriteInventoryExport(const CardSample& sample, TextFileWriter& out, const QString& word,
                                 const std::function<QByteArray(const QVariantList& row)>& rowLine)
{
    return WriteCardExport(sample, out, word, [&](const SampleSubject& s) {
        // The row count goes second, right after the first card value, so a reader knows how many
        // row lines follow. A card of 7, a name and a sex with two rows starts "7~2~", and the
        // loop adds the rest from index 1.
        QString line = fieldText(s.card[0]) + kSep + QString::number(s.rows.size());
        for (int i = 1; i < s.card.size(); ++i) line += kSep + fieldText(s.card[i]);
        out.line(line);
        for (const QVariantList& r : s.rows) out.line(rowLine(r));
    });
}

QStringList RsltTextHead(const QString& word, const RsltTextSubject& subject)
{
    QStringList lines;
    lines << QStringLiteral(" ") + word + QStringLiteral(" RegNo ") + QString::number(subject.noSbj) +
                 QStringLiteral("    TestNo") + QString::number(subject.rowPosition);
    lines << QStringLiteral(" ФИО: ") + subject.fio << QStringLiteral(" Пол: ") + subject.sex
          << QStringLiteral(" Дата рождения: ") + subject.bday
          << QStringLiteral(" Дата теста: ") + subject.testDate;
    // The captions set the number of lines; value(k) gives an empty string where attrValues is
    // shorter.
    for (int k = 0; k < subject.attrCaptions.size(); ++k)
        lines << QStringLiteral(" ") + subject.attrCaptions[k] + QStringLiteral(": ") +
                     subject.attrValues.value(k);
    lines << QStringLiteral(" Комментарий: ") + subject.note << QString();
    return lines;
}

QStringList QstnCopyLines(const QString& title, const QString& answerLine, const QStringList& items)
{
    QStringList lines{title, QString()};
    // Numbers start at 1 and are padded to three places, so item texts line up through 999. The
    // same answer line and a blank follow each item.
    for (int n = 0; n < items.size(); ++n)
        lines << text::format(QStringLiteral("%3d. "), {n + 1}) + items[n] << answerLine << QString();
    return lines;
}

}  // namespace UnitC0mm0n
