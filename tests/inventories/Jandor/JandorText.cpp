#include "JandorText.h"

#include "db/Database.h"
#include "framework/UnitC0mm0n.h"
#include "text/Dates.h"
#include "text/Format.h"

namespace jandor {

using UnitC0mm0n::ExportField;
using UnitC0mm0n::TextContent;

namespace {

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
// each plus 1 and the closing mark.
QByteArray rowLine(const QVariantList& r)
{
    const QByteArray resp = r[3].toByteArray();
    if (resp.contains(UnitC0mm0n::kScaleRowMark))
        return UnitC0mm0n::ScaleValuesRowLine(r, kScaleCount);
    // Digits, dates, blanks and separators only: built as bytes, since these lines are most of
    // a large export.
    QByteArray line = UnitC0mm0n::ExportRowStart(r);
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

QStringList exportCardFields() { return UnitC0mm0n::ExportCardFields(); }

QStringList exportRowFields() { return UnitC0mm0n::ExportRowFields(); }

TextContent WriteCardExport(const UnitC0mm0n::CardSample& sample, UnitC0mm0n::TextFileWriter& out)
{
    return UnitC0mm0n::WriteCardExport(sample, QStringLiteral("JandorExport"), rowLine, out);
}

QStringList RsltTextLines(const RsltTextSubject& subject, const JandorScores& scores,
                          const QList<ScaleTexts>& scaleTexts,
                          const std::optional<NearestProfileText>& nearest)
{
    QStringList lines = UnitC0mm0n::RsltTextHeader(QStringLiteral("Jandor"), subject);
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
