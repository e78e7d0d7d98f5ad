/*
 * Turns the pick codes and packed factor counts of one testing into signs, grid places, chart
 * points and display strings. ReactionsOf unpacks the counts and has FactorSign turn each pair
 * into a sign; DescriptionLines and VectorPopupText take the resulting array, FactorPopupText a
 * single entry of it. PickKind and ResponseChartPoints bypass the signs and read codes straight
 * from the response. No state is kept between calls. Factors, series and card positions count from
 * 1 in the arguments, vectors and plans from 0.
 */
#include "CzInterp.h"

namespace marvik {

namespace {

// Must stay a single UTF-16 unit, like kPlusMinus: DescriptionLines recognises a reaction by the
// first character of its sign and looks for "!" in the second.
const QString kDash = QString(QChar(0x2013));
const QString kPlusMinus = QString(QChar(0x00B1));

// Codes 1 and 2 are sympathetic and 3 and 4 antipathetic in the foreground; 5 to 8 repeat that for
// the background. With plan 1 and sym false, a is 3 and codes 7 and 8 match. Code 0 matches
// nothing.
bool inPlan(int plan, int code, bool sym)
{
    const int a = sym ? 1 : 3;
    switch (plan) {
    case 0: return code == a || code == a + 1;
    case 1: return code == a + 4 || code == a + 5;
    default: return code == a || code == a + 1 || code == a + 4 || code == a + 5;
    }
}

QStringList textLines(const QString& text)
{
    QString t = text;
    // CRLF has to go before the lone CR, or each CRLF would turn into two line ends. An empty text
    // still yields one empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

const char* const kRoman[6] = {"I", "II", "III", "IV", "V", "VI"};

}  // namespace

const std::array<const char*, 4> VectorHeads = {"  S", "  P", " Sch", "  C"};

// Row 0 is a real grid row as well as the default, so check kind before using row.
PickPlace PickKind(const CzResponse& r, int plan, int series, int position)
{
    const int c = r.code(series, position);
    if (inPlan(plan, c, true))
        return {PickKindValue::Sym, 6 - series};
    if (inPlan(plan, c, false))
        return {PickKindValue::Anti, series - 1};
    return {};
}

// Counts that fit no branch, such as 5 and 2, give an empty sign.
QString FactorSign(int s, int a)
{
    const QString bangs[4] = {QString(), QStringLiteral("!"), QStringLiteral("!!"),
                              QStringLiteral("!!!")};
    if (s <= 1) {
        if (a <= 1)
            return QStringLiteral("0");
        if (a <= 3)
            return kDash;
        // Four to six antipathetic picks give one to three marks; the limit of 6 also keeps the
        // index inside bangs.
        return a <= 6 ? kDash + bangs[a - 3] : QString();
    }
    if (s <= 3) {
        if (a <= 1)
            return QStringLiteral("+");
        if (a <= 3)
            return kPlusMinus;
        return a == 4 ? kPlusMinus + bangs[1] : QString();
    }
    if (s == 4)
        return a <= 1 ? QStringLiteral("+!") : (a == 2 ? kPlusMinus + bangs[1] : QString());
    if (s <= 6 && a <= 1)
        return QStringLiteral("+") + bangs[s - 3];
    return {};
}

// Each word holds 16 × sympathetic + antipathetic, and plan 1 starts eight words after plan 0. A
// word of 35 gives s = 2 and a = 3, hence "±".
FactorReactions ReactionsOf(const ScaleWords& words, int plan)
{
    FactorReactions out;
    for (int i = 1; i <= kFactorCount; ++i) {
        const int v = words[plan * 8 + i];
        const int s = v / 16, a = v % 16;
        // The order follows the struct's fields: Anti comes before Sym.
        out[i - 1] = {FactorSign(s, a), a, s};
    }
    return out;
}

QString FactorHead(int factor)
{
    return QString::fromLatin1(FactorLetters[factor - 1]);
}

// Vector k covers factors 2k + 1 and 2k + 2, so k = 1 names the third and fourth.
QString VectorText(int k)
{
    static const char* const begins[4] = {" Сексуальное влечение: ", " Пароксизмальное влечение: ",
                                          " Влечение Я: ", " Влечение к общению: "};
    return QString::fromUtf8(begins[k]) +
           QStringLiteral("факторы %1 и %2 (заполнитель: текст интерпретации в поставку не входит).")
               .arg(FactorHead(2 * k + 1), FactorHead(2 * k + 2));
}

QString FactorField(int factor, int kind)
{
    // FactorHead can't supply the letter, because the fourth head has two characters.
    const QString letters = QStringLiteral("hseykpdm");
    return QStringLiteral("fld") + letters.at(factor - 1) + QString::number(kind);
}

QStringList DescriptionLines(const FactorReactions& reactions, const DescriptionTexts& texts,
                             const NearestTypeText& nearest)
{
    QStringList out;
    // A field absent from the table reads as an empty text and so adds one empty line.
    auto add = [&](const QString& field) { out << textLines(texts.value(field)); };
    out << QStringLiteral("              Значения потребностей");
    QString signs(6, QLatin1Char(' '));
    for (int f = 1; f <= kFactorCount; ++f)
        signs += QStringLiteral("  ") + reactions[f - 1].Sign + FactorHead(f);
    out << signs;
    for (int f = 1; f <= kFactorCount; ++f) {
        const QString& sign = reactions[f - 1].Sign;
        out << sign + FactorHead(f);
        // An empty sign leaves a null character that matches no branch, so the factor gets its
        // heading without texts.
        const QChar first = sign.isEmpty() ? QChar() : sign.at(0);
        // One mark is enough: "+!" and "+!!!" read the same general text.
        const bool strong = sign.size() > 1 && sign.at(1) == QLatin1Char('!');
        if (first == QLatin1Char('+') || first == kDash.at(0)) {
            add(FactorField(f, first == QLatin1Char('+') ? 2 : 1));
            add(strong ? QStringLiteral("fld30") : QStringLiteral("fld20"));
        } else if (first == QLatin1Char('0')) {
            add(FactorField(f, 0));
            for (int n = 0; n <= 4; ++n)
                add(QStringLiteral("fld0%1").arg(n));
        } else if (first == kPlusMinus.at(0)) {
            add(FactorField(f, 0));
            for (int n = 0; n <= 2; ++n)
                add(QStringLiteral("fld1%1").arg(n));
        }
        out << QString();
    }
    out << QStringLiteral("                                *  *  *") << QString()
        << QStringLiteral(" Наиболее Близкий Стандартный Тип") << QStringLiteral(" ") + nearest.name
        << QStringLiteral(" степень соответсвия ") + nearest.matchLabel << QString();
    // Without this check an empty description would still add a line.
    if (!nearest.description.isEmpty())
        out << textLines(nearest.description);
    out.prepend(QString());
    return out;
}

FactorPopup FactorPopupText(const TypeFact0r& reaction, int factor, const QString& general)
{
    static const char* const abbr[8] = {" h ", " s ", " e ", " hy", " k ", " p ", " d ", " m "};
    FactorPopup p;
    // lines: the text's length in 36-character lines rounded halves to even, then three more
    const qint64 whole = general.size() / 36, rest = general.size() % 36;
    // A text of 126 characters is 3.5 lines and goes up to 4, giving 7; 162 is 4.5, stays at 4 and
    // also gives 7.
    p.lines = int(whole + (2 * rest > 36 || (2 * rest == 36 && whole % 2 == 1) ? 1 : 0)) + 3;
    p.text = reaction.Sign + QString::fromLatin1(abbr[factor - 1]) + QStringLiteral("\r\n") + general;
    return p;
}

QString VectorPopupText(int k, const FactorReactions& reactions)
{
    // The last vector alone goes without the leading line break.
    return (k < 3 ? QStringLiteral("\r\n") : QString()) + QString::fromLatin1(VectorHeads[k]) +
           QLatin1Char(' ') + reactions[2 * k].Sign + QLatin1Char(' ') + reactions[2 * k + 1].Sign +
           QStringLiteral("\r\n") + VectorText(k);
}

QString PortraitInfoText(int code, int n)
{
    // Subtracting 1 first keeps card 8 in series 1. For n = 20, r = 19 / 8 + 1 = 3 and p = 19 % 8
    // + 1 = 4.
    const int r = (n - 1) / 8 + 1, p = (n - 1) % 8 + 1;
    return (code < 0 ? QString() : QString::number(code)) + QStringLiteral(" №") +
           QString::number(n) + QStringLiteral(" (") + QString::number(p) +
           FactorHead(PortraitFactorTable[r - 1][p - 1]) + QLatin1Char('.') +
           QString::fromLatin1(kRoman[r - 1]) + QLatin1Char(')');
}

std::array<ResponsePoint, 48> ResponseChartPoints(const CzResponse& r, int plan)
{
    static const quint32 colours[9] = {0x000000, 0x0000FF, 0x000080, 0xFF0000, 0x800000,
                                       0x0000FF, 0x000080, 0xFF0000, 0x800000};
    std::array<ResponsePoint, 48> out{};
    for (int s = 1; s <= kSeriesCount; ++s)
        for (int p = 1; p <= kCardsPerSeries; ++p) {
            int c = r.code(s, p);
            // Cleared before the colour lookup, so a pick of the other plan also gets colour 0.
            // Plan 2 keeps its codes as they are.
            if ((plan == 0 && c > 4) || (plan == 1 && c < 5))
                c = 0;
            out[(s - 1) * 8 + p - 1] = {c, colours[c]};
        }
    return out;
}

QString CompletionText(bool hasPicks, const CzResponse& r, bool complete)
{
    if (!hasPicks)
        return QStringLiteral("Тестирование\r\nне проводилось");
    // Both %1 marks take the same number, so a finished test shows its own pick count as the
    // total.
    if (complete)
        return QStringLiteral("Тест завершен.\r\n%1 из %1").arg(r.PickCount);
    return QStringLiteral("Тест незавершен.\r\n%1 из %2").arg(r.PickCount).arg(r.BackgroundOn ? 48 : 24);
}

}  // namespace marvik
