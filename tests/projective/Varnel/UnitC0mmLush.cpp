/*
 * Checks, codes and scores the two colour rankings of one testing and moves places in them for an
 * editor. LoadLushChoices splits a stored text into Choice; ScoreChoices then rebuilds the codes,
 * tests validity and turns the indices into words. CalcNormDeviation must come first for a choice,
 * because it decides validity and resets СО and ВК, while the other two calculations add УК and УТ
 * without checking anything.
 */
#include "UnitC0mmLush.h"

#include <cmath>
#include <cstdlib>

namespace varnel {

namespace {
bool isColourDigit(char c)
{
    return c >= '0' && c <= '7';
}
qint16 tenths(double v)
{
    // 56.25 becomes 562.5 and then 562, while FormatTenths shows the same index as 56.3, so a
    // stored word and a printed index can differ in the last digit.
    return qint16(std::nearbyint(v * 10));  // halves to the even neighbour
}
}  // namespace

bool IsValidChoice(const QByteArray& text)
{
    if (text.size() != 8)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (!isColourDigit(text.at(i)))
            return false;
        // Eight characters, all in 0..7 and no two alike, can only be a permutation of the eight
        // colours.
        for (int j = i + 1; j < 8; ++j)
            if (text.at(i) == text.at(j))
                return false;
    }
    return true;
}

void ColourResult::rebuildCodes()
{
    Code.fill(0);
    CharCount = 0;
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 8 && i < Choice[k].size(); ++i) {
            const char c = Choice[k].at(i);
            if (c != ' ') {
                Code[8 * k + i] = quint8(c - '0' + 1);
                ++CharCount;
            }
        }
}

void ColourResult::LoadLushChoices(const QByteArray& stored)
{
    // Blanks go in first, so a short text leaves its missing places empty instead of keeping those
    // of an earlier load.
    Choice = {BlankChoice(), BlankChoice()};
    const QByteArray resp = stored.left(250);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 8; ++i) {
            const int p = 8 * k + i;
            if (p < resp.size())
                Choice[k][i] = resp.at(p);
        }
    rebuildCodes();
}

QByteArray ColourResult::respText() const
{
    return Choice[0].leftJustified(8, ' ', true) + Choice[1].leftJustified(8, ' ', true);
}

bool ColourResult::CalcNormDeviation(int k)
{
    // Zeroed before the search, so a choice found invalid halfway keeps no СО or ВК from an
    // earlier run. MainPos may be partly updated by then and counts only after a true result.
    setIndex(k, SO, 0);
    setIndex(k, VK, 0);
    const ColourChoice& ch = Choice[k - 1];
    int d = 0;
    for (int j = 1; j <= 8; ++j) {
        const char c = kNormOrder[j - 1];
        const int found = ch.left(8).indexOf(c);
        if (found < 0)
            return false;
        const int i = found + 1;
        if (c >= '1' && c <= '4')
            MainPos[k - 1][c - '1'] = i;
        // Adds how far a colour lies from its place in kNormOrder. The reversed order gives
        // 7+5+3+1+1+3+5+7 = 32, the largest sum, hence the division by 32. For 01234567 the sum is
        // 18, which is 56.25.
        d += std::abs(j - i);
    }
    const auto& m = MainPos[k - 1];
    setIndex(k, SO, d * 100 * (kIndexUnit / 32));
    // Two different places add up to 3..15, so the divisor is also 3..15: never zero, and it
    // divides kIndexUnit without remainder. For 01234567 this is 20 * 9 / 13.
    setIndex(k, VK, 20 * (18 - m[2] - m[3]) * (kIndexUnit / (18 - m[0] - m[1])));
    return true;
}

void ColourResult::setIndex(int k, IndexSlot slot, qint64 exact)
{
    Exact[k - 1][slot] = exact;
    Index[k - 1][slot] = double(exact) / kIndexUnit;
}

void ColourResult::CalcLateMainColours(int k)
{
    const ColourChoice& ch = Choice[k - 1];
    int sum = 0;
    for (int i = 6; i <= 8 && i <= ch.size(); ++i) {
        const char c = ch.at(i - 1);
        // Places 6, 7 and 8 weigh 1, 2 and 3, so three main colours at the end reach 6 / 6, which
        // is 100.
        if (c >= '1' && c <= '4')
            sum += i - 5;
    }
    setIndex(k, UT, sum * 100 * (kIndexUnit / 6));
}

void ColourResult::CalcEarlyExtraColours(int k)
{
    const ColourChoice& ch = Choice[k - 1];
    int sum = 0;
    for (int i = 1; i <= 3 && i <= ch.size(); ++i) {
        const char c = ch.at(i - 1);
        if (c == '0' || c == '6' || c == '7')
            sum += 4 - i;
    }
    setIndex(k, UK, sum * 100 * (kIndexUnit / 6));
}

ScaleWords ColourResult::ScoreChoices()
{
    rebuildCodes();
    ValidCount = int(IsValidChoice(Choice[0])) + int(IsValidChoice(Choice[1]));
    ScaleWords w = EmptyLushScales();
    for (int k = 1; k <= 2; ++k) {
        Valid[k - 1] = CalcNormDeviation(k);
        if (Valid[k - 1]) {
            CalcLateMainColours(k);
            CalcEarlyExtraColours(k);
        } else {
            // CalcNormDeviation clears two slots only; without this УТ and УК of an earlier
            // scoring would reach the words.
            Index[k - 1].fill(0);
            Exact[k - 1].fill(0);
        }
        const auto& idx = Index[k - 1];
        const int base = 4 * (k - 1);
        w[base + 1] = tenths(idx[VK]);
        w[base + 2] = tenths(idx[SO]);
        w[base + 3] = tenths(idx[UK]);
        w[base + 4] = tenths(idx[UT]);
    }
    return w;
}

QStringList IndexLines(ColourResult& result)
{
    QStringList lines{QStringLiteral("УТ"), QStringLiteral("УК"), QStringLiteral("СО"),
                      QStringLiteral("ВК")};
    for (int k = 1; k <= 2; ++k) {
        const bool valid = result.CalcNormDeviation(k);
        result.Valid[k - 1] = valid;
        if (valid) {
            result.CalcLateMainColours(k);
            result.CalcEarlyExtraColours(k);
        }
        for (int slot = UT; slot <= VK; ++slot) {
            if (!valid) {
                lines[slot] += QStringLiteral("  ???  ");
                continue;
            }
            // "%7.1f": right-aligned in seven places
            lines[slot] += FormatTenths(result.Exact[k - 1][slot], kIndexUnit).rightJustified(7) +
                           QLatin1Char('%');
        }
    }
    return lines;
}

QString FormatTenths(qint64 num, qint64 den)
{
    const bool negative = num < 0;
    const qint64 a = negative ? -num : num;
    // tenths, halves away from zero
    const qint64 t = (a * 20 / den + 1) / 2;
    const QString digits = QString::number(t / 10) + QLatin1Char('.') + QString::number(t % 10);
    return negative && t != 0 ? QLatin1Char('-') + digits : digits;
}

ScaleWords EmptyLushScales()
{
    ScaleWords w{};
    w[0] = 10;
    return w;
}

char StatusFromRows(const QVector<int>& summs)
{
    for (int s : summs)
        if (s == 2)
            return '*';
    return '0';
}

int NextFreePosition(const ColourChoice& choice, int cursor)
{
    const int start = (cursor < 1 || cursor > 8) ? 1 : cursor;
    // Any character that is not a colour digit counts as free, as does a place beyond the end of a
    // short text.
    auto isFree = [&](int p) { return p > choice.size() || !isColourDigit(choice.at(p - 1)); };
    for (int p = start; p <= 8; ++p)
        if (isFree(p))
            return p;
    for (int p = 1; p < start; ++p)
        if (isFree(p))
            return p;
    return cursor;
}

EditorStep PlaceOrRemoveColour(ColourChoice& choice, int cursor, int colour)
{
    EditorStep step;
    step.cursor = (cursor < 1 || cursor > 8) ? 1 : cursor;
    choice = choice.leftJustified(8, ' ', true);
    const char digit = char('0' + colour);
    const int at = choice.indexOf(digit);
    if (at >= 0) {
        // A used colour is taken out wherever it stands, and the cursor moves to the gap, ready
        // for its replacement.
        choice[at] = ' ';
        step.cursor = at + 1;
        step.changed = true;
    } else if (!isColourDigit(choice.at(step.cursor - 1))) {
        choice[step.cursor - 1] = digit;
        step.cursor = NextFreePosition(choice, step.cursor);
        step.changed = true;
    }
    return step;
}

}  // namespace varnel
