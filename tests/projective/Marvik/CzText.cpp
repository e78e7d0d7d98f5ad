/*
 * Builds the portrait test's text outputs. RsltTextLines gathers the result text in one string,
 * drawing the choices through gridRow and the counts through barRow, then cuts it at the line
 * breaks; the background plan's cells appear only when more than 24 picks are counted.
 * DescriptionColumns deals description lines out to printed pages. WriteCzExport gives the
 * framework a callback that writes one subject, reading each result row by index in the order
 * ExportRowFields sets.
 */
#include "CzText.h"

#include "CzInterp.h"

namespace marvik {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kP = QStringLiteral(" ");
// Three characters for each of the eight factors, the width of a " X " or " . " cell, so the names
// stand over their columns.
const QString kAbbr = QStringLiteral(" h  s  e  hy k  p  d  m ");

QString orBlank(const QString& s)
{
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

// The cells of one grid row of a plan: " X " where the plan's pick of that kind lies.
QString gridRow(const CzResponse& r, int plan, bool sym, int row)
{
    QString cells;
    for (int f = 1; f <= kFactorCount; ++f) {
        // The two grids mirror each other about the dashed line: sympathetic row 0 is series 6 and
        // row 5 series 1, while antipathetic row 0 is series 1. Series 1 thus lies next to the
        // dashes on both sides.
        const int series = sym ? 6 - row : row + 1;
        const int pos = FactorPositions()[series - 1][f - 1];
        const PickPlace k = PickKind(r, plan, series, pos);
        const bool marked = k.kind == (sym ? PickKindValue::Sym : PickKindValue::Anti);
        cells += marked ? QStringLiteral(" X ") : QStringLiteral(" . ");
    }
    return cells;
}

// One level of the bars: a count of 3 in Sym gives crosses at +1, +2 and +3, and negative n reads
// Anti likewise. n must not be 0, as any count reaches that level and the whole row would be
// crossed; the caller draws the zero line itself.
QString barRow(const PlanCounts& c, int n)
{
    QString cells;
    for (int f = 0; f < kFactorCount; ++f)
        cells += (n > 0 ? c.Sym[f] >= n : c.Anti[f] >= -n) ? QStringLiteral(" X ")
                                                           : QStringLiteral(" . ");
    return cells;
}

}  // namespace

QStringList RsltTextLines(const CzTextSubject& s, const CzResponse& r,
                          const QStringList& foregroundText, const QStringList& backgroundText)
{
    const bool both = r.PickCount > 24;
    QString t;
    t += kP + QStringLiteral("Marvik RegNo ") + QString::number(s.noSbj) +
         QStringLiteral("    TestNo") + QString::number(s.rowPosition) + kCrLf;
    const QString captions[4] = {QStringLiteral("ФИО"), QStringLiteral("Пол"),
                                 QStringLiteral("Дата рождения"), QStringLiteral("Дата теста")};
    const QString values[4] = {s.fio, s.sex, s.bday, s.testDate};
    for (int i = 0; i < 4; ++i)
        t += kP + captions[i] + QStringLiteral(": ") + orBlank(values[i]) + kCrLf;
    for (int k = 0; k < 6; ++k)
        t += kP + s.attrCaptions.value(k) + QStringLiteral(": ") + s.attrValues.value(k) + kCrLf;
    t += kP + QStringLiteral("Комментарий: ") + s.note + kCrLf + kCrLf + kP +
         QStringLiteral("Выполнено заданий: ") + QString::number(r.PickCount) +
         QStringLiteral(" из ") + (r.BackgroundOn ? QStringLiteral("48") : QStringLiteral("24")) +
         kCrLf + kCrLf;

    // Profile C: the crosses of both grids, the background beside the foreground.
    t += kCrLf + kP + QStringLiteral("                   П р о ф и л ь С") + kCrLf;
    t += kCrLf + kP + QString(5, QLatin1Char(' ')) + QStringLiteral("Передний план") +
         QString(13, QLatin1Char(' ')) + QStringLiteral("Задний план") + kCrLf + kCrLf + kP + kAbbr +
         QStringLiteral("   ") + kAbbr + kCrLf;
    for (int row = 0; row < 13; ++row) {
        t += kCrLf + kP;
        if (row == 6) {
            t += QStringLiteral("---").repeated(8);
            if (both)
                t += QStringLiteral("   ") + QStringLiteral("---").repeated(8);
            continue;
        }
        const bool sym = row < 6;
        const int gr = sym ? row : row - 7;
        t += gridRow(r, 0, sym, gr);
        if (both)
            t += QStringLiteral("   ") + gridRow(r, 1, sym, gr);
    }

    // Profile B: the counts as columns of crosses above and below the zero line.
    const ProfileBCounts counts = UnpackProfileB(StoredPortraitScales(r.ResponseString));
    t += kCrLf + kCrLf + kP + QStringLiteral("                     П р о ф и л ь В") + kCrLf;
    t += kCrLf + kP + QString(8, QLatin1Char(' ')) + QStringLiteral("Передний план") +
         QString(16, QLatin1Char(' ')) + QStringLiteral("Задний план") + kCrLf + kCrLf + kP +
         QStringLiteral("   ") + kAbbr + QStringLiteral("   ") + QStringLiteral("   ") + kAbbr + kCrLf;
    for (int n = 6; n >= -6; --n) {
        t += kCrLf + kP;
        const QString label = n > 0   ? QStringLiteral("+%1 ").arg(n)
                              : n < 0 ? QStringLiteral("-%1 ").arg(-n)
                                      : QStringLiteral(" 0 ");
        if (n == 0) {
            t += label + QString(24, QLatin1Char(' '));
            if (both)
                t += QStringLiteral("   ") + label;
            continue;
        }
        t += label + barRow(counts[0], n);
        if (both)
            t += QStringLiteral("   ") + label + barRow(counts[1], n);
    }
    t += kCrLf + kCrLf + kP;

    // The description texts in two columns, the background's from the 50th character.
    const QStringList& bg = both ? backgroundText : QStringList();
    // value(i) is empty past the end, so the shorter text leaves its column blank. A line of 49 or
    // more characters is not cut but pushes the background text right: after 60 characters it
    // starts at the 61st.
    for (int i = 0; i < std::max(foregroundText.size(), bg.size()); ++i) {
        QString line = kP + foregroundText.value(i);
        if (i < bg.size()) {
            if (line.size() < 49)
                line = line.leftJustified(49, QLatin1Char(' '));
            line += bg[i];
        }
        t += kCrLf + line;
    }
    return t.split(kCrLf);
}

// 100 lines give two pages: 28 and 28, then 44 on the left and an empty right column. No lines
// give no pages.
QVector<QPair<QStringList, QStringList>> DescriptionColumns(const QStringList& lines)
{
    QVector<QPair<QStringList, QStringList>> pages;
    int at = 0;
    int block = 28;
    while (at < lines.size()) {
        QPair<QStringList, QStringList> page;
        page.first = lines.mid(at, block);
        at += int(page.first.size());
        page.second = lines.mid(at, block);
        at += int(page.second.size());
        pages << page;
        block = 64;
    }
    return pages;
}

QStringList ExportRowFields()
{
    return {QStringLiteral("NoT"), QStringLiteral("Date"), QStringLiteral("Summ"),
            QStringLiteral("Resp")};
}

UnitC0mm0n::TextContent WriteCzExport(const UnitC0mm0n::CardSample& sample,
                                      UnitC0mm0n::TextFileWriter& out,
                                      const QVariant& currentRowDate)
{
    using UnitC0mm0n::ExportValue;
    const QString sep = QStringLiteral("~");
    return UnitC0mm0n::WriteCardExport(sample, out, QStringLiteral("MarvikExport"),
                                       [&](const UnitC0mm0n::SampleSubject& s) {
        out.line();
        // first() needs at least one row; the tests expect subjects without rows to be left out. A
        // valid currentRowDate goes into the card line of each subject written, so it suits a
        // sample of one; the row lines keep their own dates.
        QString line = ExportValue(s.card[0]) + sep + QString::number(s.rows.size()) + sep +
                       ExportValue(s.card[1]) + sep + ExportValue(s.card[2]) + sep +
                       ExportValue(s.card[3]) + sep +
                       ExportValue(currentRowDate.isValid() ? currentRowDate : s.rows.first()[1]);
        for (int i = 4; i < s.card.size(); ++i)
            line += sep + ExportValue(s.card[i]);
        out.line(line);
        for (const QVariantList& r : s.rows) {
            QString row = ExportValue(r[0]) + sep + ExportValue(r[1]) + sep + ExportValue(r[2]);
            // Each series takes nine characters, of which the first is left out and positions 1 to
            // 8 form one field: series index 1 reads characters 10 to 17. The padding keeps the
            // fields eight wide when the stored response is short.
            const QByteArray resp = r[3].toByteArray().leftJustified(kResponseLength, '0');
            for (int series = 0; series < kSeriesCount; ++series)
                row += sep + QString::fromLatin1(resp.mid(series * 9 + 1, 8));
            out.line(row);
        }
    });
}

}  // namespace marvik
