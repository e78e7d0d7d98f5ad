#include "FerlinText.h"

#include <QDate>

#include "framework/TestCatalog.h"
#include "framework/UnitC0mm0n.h"
#include "framework/UnitTextFile.h"
#include "text/Dates.h"
#include "text/Format.h"

namespace ferlin {

namespace {

// A Resp holding this character (о in code page 1251) marks a row kept as scale values.
constexpr char kScaleRowMark = char(0xEE);

QByteArray fieldBytes(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return UnitC0mm0n::ExportField(text::dateToText(v.toDate())).toLatin1();
    if (v.isNull()) return QByteArray(" ");
    return QByteArray::number(v.toLongLong());
}

char answerChar(quint8 code)
{
    if (isAnswered(code)) return char('0' + code);
    return code == 0 ? '0' : ' ';
}

QString abbr(int scale) { return TestCatalog::scaleAbbreviations(kNoTest).value(scale - 1); }

}  // namespace

QStringList exportRowFields()
{
    return {QStringLiteral("NoT"), QStringLiteral("Date"), QStringLiteral("Summ"),
            QStringLiteral("Resp"), QStringLiteral("Scales")};
}

QByteArray exportRowLine(const QVariantList& r)
{
    QByteArray line = fieldBytes(r.value(0)) + '~' + fieldBytes(r.value(1)) + '~' + fieldBytes(r.value(2));
    const QByteArray resp = r.value(3).toByteArray();
    if (resp.contains(kScaleRowMark)) {
        std::array<qint16, UnitC0mm0n::kScalesWords> words{};
        UnitC0mm0n::BytesToWords(r.value(4).toByteArray(), words.data(), int(words.size()));
        line += '~';
        for (int s = 1; s < kTotalScale; ++s) line += QByteArray::number(words[s] + 1) + '~';
        return line + kScaleRowMark;
    }
    const Answers a = DecodeResp(resp);
    for (quint8 code : a) {
        line += '~';
        line += answerChar(code);
    }
    return line;
}

QString correlationText(const QString& caption, double r)
{
    return caption + text::format(QStringLiteral("%0.1f"), {r * 100}) + QStringLiteral("%");
}

QStringList RsltTextScoreLines(const FerlinScores& scores, const QStringList& scaleTexts,
                               const std::optional<NearestProfileText>& nearest)
{
    QStringList lines;
    if (nearest) {
        lines << QString()
              << QStringLiteral("Наиболее близкий стандартный профиль: ") + nearest->name.toUpper()
              << correlationText(QStringLiteral("Корреляция: "), nearest->r) << QString()
              << nearest->description << QString() << nearest->levelText << QString();
    }
    QString abbrLine = QStringLiteral("       Шкалы "), rawLine = QStringLiteral("  Сырой балл ");
    for (int s = 1; s <= kScaleCount; ++s) {
        abbrLine += QLatin1Char('\t') + abbr(s);
        rawLine += QLatin1Char('\t') + QString::number(scores.score[s - 1]);
    }
    lines << abbrLine << QString() << rawLine << QString() << QString();
    for (int s = 1; s <= kScaleCount; ++s)
        lines << QStringLiteral(" ")
              << QStringLiteral("Шкала ") + abbr(s) + QStringLiteral(". ") + scaleTexts.value(s - 1);
    return lines;
}

QStringList QstnCopyLines(const QStringList& items)
{
    QStringList lines{QStringLiteral("  ССПМ-Вопросы"), QString()};
    for (int n = 0; n < items.size(); ++n)
        lines << text::format(QStringLiteral("%3d. "), {n + 1}) + items[n]
              << QStringLiteral("        Верно    Пожауй, верно    Пожалуй, неверно    Неверно")
              << QString();
    return lines;
}

}  // namespace ferlin
