#include "JandorText.h"

#include "db/Database.h"
#include "framework/UnitC0mm0n.h"
#include "text/Dates.h"
#include "text/Format.h"

namespace jandor {

using UnitC0mm0n::TextContent;

namespace {

const QString kSep = QStringLiteral("~");
// A Resp holding this character (Cyrillic small о) marks a row kept as scale values.
constexpr char kScaleRowMark = char(238);

QString fieldText(const QVariant& v) { return UnitC0mm0n::ExportValue(v); }

// The same text as bytes for the row lines, whose fields are numbers and dates; a number
// needs no separator check.
QByteArray fieldBytes(const QVariant& v)
{
    if (v.typeId() == QMetaType::LongLong) return QByteArray::number(v.toLongLong());
    return fieldText(v).toLatin1();
}

char answerChar(quint8 code)
{
    switch (code) {
    case kTrue: return '1';
    case kFalse: return '2';
    case 0: return '0';
    default: return ' ';
    }
}

// NoT, Date, Summ and the 480 answers, or for a row kept as scale values the 18 stored values
// each plus 1 and the closing о.
QByteArray rowLine(const QVariantList& r)
{
    // Digits, dates, blanks and separators only: built as bytes, since these lines are most of
    // a large export.
    QByteArray line = fieldBytes(r[0]) + '~' + fieldBytes(r[1]) + '~' + fieldBytes(r[2]);
    const QByteArray resp = r[3].toByteArray();
    if (resp.contains(kScaleRowMark)) {
        std::array<qint16, UnitC0mm0n::kScalesWords> words{};
        UnitC0mm0n::BytesToWords(r[4].toByteArray(), words.data(), int(words.size()));
        line += '~';
        for (int i = 1; i <= kScaleCount; ++i) line += QByteArray::number(words[i] + 1) + '~';
        return line + char(0xEE);  // о in code page 1251
    }
    const Answers a = DecodeResp(resp);
    const qsizetype at = line.size();
    line.resize(at + 2 * kItemCount);
    char* p = line.data() + at;
    for (int i = 0; i < kItemCount; ++i) {
        *p++ = '~';
        *p++ = answerChar(a[i]);
    }
    return line;
}

}  // namespace

QStringList exportCardFields()
{
    return UnitC0mm0n::CardExportFields();
}

QStringList exportRowFields()
{
    return {QStringLiteral("NoT"), QStringLiteral("Date"), QStringLiteral("Summ"),
            QStringLiteral("Resp"), QStringLiteral("Scales")};
}

TextContent WriteCardExport(const UnitC0mm0n::CardSample& sample, UnitC0mm0n::TextFileWriter& out)
{
    return UnitC0mm0n::WriteCardExport(sample, out, QStringLiteral("Jandor"),
                                       [&](const UnitC0mm0n::SampleSubject& s) {
        QString line = fieldText(s.card[0]) + kSep + QString::number(s.rows.size());
        for (int i = 1; i < s.card.size(); ++i) line += kSep + fieldText(s.card[i]);
        out.line(line);
        for (const QVariantList& r : s.rows) out.line(rowLine(r));
    });
}

QStringList RsltTextLines(const RsltTextSubject& subject, const JandorScores& scores,
                          const QList<ScaleTexts>& scaleTexts,
                          const std::optional<NearestProfileText>& nearest)
{
    QStringList lines;
    lines << QStringLiteral(" Jandor RegNo ") + QString::number(subject.noSbj) +
                 QStringLiteral("    TestNo") + QString::number(subject.rowPosition);
    lines << QStringLiteral(" ФИО: ") + subject.fio << QStringLiteral(" Пол: ") + subject.sex
          << QStringLiteral(" Дата рождения: ") + subject.bday
          << QStringLiteral(" Дата теста: ") + subject.testDate;
    for (int k = 0; k < subject.attrCaptions.size(); ++k)
        lines << QStringLiteral(" ") + subject.attrCaptions[k] + QStringLiteral(": ") +
                     subject.attrValues.value(k);
    lines << QStringLiteral(" Комментарий: ") + subject.note << QString();
    if (nearest) {
        lines << QString()
              << QStringLiteral("Наиболее близкий стандартный профиль: ") + nearest->name.toUpper()
              << text::format(QStringLiteral("Коэффициент корреляции: %0.2f"), {nearest->r})
              << QString() << nearest->description << QString() << QString();
    }
    QString abbr = QStringLiteral("       Шкалы "), raw = QStringLiteral("  Сырой балл "),
            tScore = QStringLiteral("      Т-балл ");
    for (int i = 0; i < kScaleCount; ++i) {
        abbr += QLatin1Char('\t') + scaleAbbr(i + 1);
        raw += QLatin1Char('\t') + QString::number(scores.raw[i]);
        tScore += QLatin1Char('\t') + text::format(QStringLiteral("%1.2f"), {scores.stdScore[i] / 100.0});
    }
    lines << abbr << QString() << raw << QString() << QStringLiteral(" Сырой балл+ ") << QString()
          << tScore << QString() << QString();
    for (int i = 0; i < kScaleCount; ++i) {
        const ScaleTexts t = scaleTexts.value(i);
        QString textOf = t.cont;
        // Level texts only for a scale that has something to show, as on the screen.
        if (scores.answeredKeyed[i] > 0 && scores.raw[i] >= 0) {
            if (scores.level[i] > 0) textOf += QStringLiteral("\r\n") + t.contH;
            if (scores.level[i] < 0) textOf += QStringLiteral("\r\n") + t.contL;
        }
        lines << QStringLiteral(" ") << QStringLiteral("Шкала: ") + scaleAbbr(i + 1) +
                                            QStringLiteral(". ") + textOf
              << QString();
    }
    return lines;
}

QStringList QstnCopyLines(const QStringList& items)
{
    QStringList lines{QStringLiteral("  Jandor-Вопросы"), QString()};
    for (int n = 0; n < items.size(); ++n) {
        lines << text::format(QStringLiteral("%3d. "), {n + 1}) + items[n]
              << QStringLiteral("             Верно        Неверно") << QString();
    }
    return lines;
}

}  // namespace jandor
