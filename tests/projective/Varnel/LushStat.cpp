/*
 * Averages the indices of many colour rankings without rounding on the way. Stored rows are scored
 * by a ColourResult, and the whole-number Exact values of its valid choices are added up; the
 * division by count times kIndexUnit waits until a bar or a mean is needed. addRows and addSubject
 * both go through sumRows, which also feeds the running totals, so the means cover the rows of all
 * calls made on the object.
 */
#include "LushStat.h"

namespace varnel {

QString StatDesignTitle(IndexSlot slot)
{
    static const char* const titles[4] = {"Уровень Тревоги", "Уровень Компенсации",
                                          "Суммарное Отклонение", "Вегетативный  Коэффициент"};
    return QString::fromUtf8(titles[slot]);
}

QString StatName(IndexSlot slot)
{
    static const char* const names[4] = {"Уровень Тревоги (УТ) ", "Уровень Компенсации (УК) ",
                                         "Суммарное Отклонение (СО) ",
                                         "Вегетативный Коэффициент (ВК) "};
    return QString::fromUtf8(names[slot]);
}

ColourStatistics::Sums ColourStatistics::sumRows(const QVector<QByteArray>& resps,
                                                 bool barPerRow)
{
    Sums s;
    int r = 0;
    for (const QByteArray& resp : resps) {
        ColourResult result;
        result.LoadLushChoices(resp);
        StatBar bar;
        bar.label = ++r;
        for (int k = 1; k <= 2; ++k) {
            const bool valid = result.CalcNormDeviation(k);
            bar.valid[k - 1] = valid;
            if (!valid) {
                // The 100 is just a bar height: the continue keeps an invalid choice out of the
                // sums and counts, so it cannot pull a mean up.
                bar.value[k - 1].fill(100);
                continue;
            }
            // CalcNormDeviation has filled СО and ВК alone; УТ and УК must be worked out before
            // the four slots are read below.
            result.CalcLateMainColours(k);
            result.CalcEarlyExtraColours(k);
            ++s.count[k - 1];
            for (int i = 0; i < 4; ++i) {
                s.sum[k - 1][i] += result.Exact[k - 1][i];
                bar.value[k - 1][i] = result.Index[k - 1][i];
            }
        }
        if (barPerRow)
            bars_.push_back(bar);
    }
    for (int k = 0; k < 2; ++k) {
        count_[k] += s.count[k];
        for (int i = 0; i < 4; ++i)
            total_[k][i] += s.sum[k][i];
    }
    return s;
}

void ColourStatistics::addRows(const QVector<QByteArray>& resps)
{
    sumRows(resps, true);
}

void ColourStatistics::addSubject(int noSbj, const QVector<QByteArray>& resps)
{
    const Sums s = sumRows(resps, false);
    StatBar bar;
    bar.label = noSbj;
    for (int k = 0; k < 2; ++k) {
        bar.valid[k] = s.count[k] > 0;
        for (int i = 0; i < 4; ++i)
            bar.value[k][i] =
                bar.valid[k] ? double(s.sum[k][i]) / double(s.count[k] * kIndexUnit) : 100.0;
    }
    bars_.push_back(bar);
}

double ColourStatistics::mean(int k, IndexSlot slot) const
{
    return hasMean(k) ? double(total_[k - 1][slot]) / double(count_[k - 1] * kIndexUnit) : 0.0;
}

QString ColourStatistics::meanText(int k, IndexSlot slot) const
{
    // The whole-number sum goes in undivided, so rounding happens once: СО 0 and 56.25 average
    // 28.125 and print as 28.1.
    return hasMean(k) ? FormatTenths(total_[k - 1][slot], count_[k - 1] * kIndexUnit) : QString();
}

QString ColourStatistics::chartTitle(IndexSlot slot) const
{
    if (hasMean(1) && hasMean(2))
        return StatName(slot) + meanText(1, slot) + QStringLiteral("  ") + meanText(2, slot);
    if (hasMean(1) || hasMean(2))
        return StatName(slot) + meanText(hasMean(1) ? 1 : 2, slot);
    return StatDesignTitle(slot);
}

}  // namespace varnel
