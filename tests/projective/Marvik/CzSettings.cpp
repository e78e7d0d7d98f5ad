/*
 * Derives the default portrait settings from the screen height, carries settings to and from the
 * fields of a stored font record, and works out the size list and background box of the settings
 * dialog. Scales are fractions in the settings but whole percent in the record and the list.
 */
#include "CzSettings.h"

#include "text/Format.h"

#include <cmath>

namespace marvik {

namespace {
// Steps of 0.05 add up with a little error; a step that lands on 1.0 must not count as above it.
constexpr double kEps = 1e-9;
}  // namespace

PortraitSettings DefaultPortraitSettings(int screenHeight)
{
    PortraitSettings s;
    // The factor is exactly 1 at a height of 720; a height of 600 gives 380 / 500 = 0.76 and
    // shrinks the cards.
    s.ScreenFitFactor = (screenHeight - 220) / 500.0;
    if (s.ScreenFitFactor < 1) {
        s.DefaultCardScale = s.ScreenFitFactor;
        s.CardScale = s.ScreenFitFactor;
    }
    return s;
}

CzFontValues PackPortraitSettings(const PortraitSettings& s)
{
    CzFontValues v;
    v.freeSize = s.ScreenColor;
    v.freeColor = s.SympathyColor;
    v.freeBkColor = s.AntipathyColor;
    v.freeSpare = text::roundHalfEven(s.CardScale * 100);
    v.subColor = s.InstrTextColor;
    v.subBkColor = s.InstrBkColor;
    // Bit 0 is the background flag and the behaviour starts at bit 2, so behaviour 2 with
    // background gives 9. Unpacking shifts the flag away and does not restore it.
    v.subSpare = (s.BackgroundOn ? 1 : 0) + 4 * s.CardBehaviour;
    return v;
}

void UnpackPortraitSettings(const CzFontValues& v, int clWnd, PortraitSettings& s)
{
    s.SympathyColor = v.freeColor;
    s.AntipathyColor = v.freeBkColor;
    s.ScreenColor = v.freeSize;
    // A damaged record must not leave cards of no size.
    if (v.freeSpare > 0)
        s.CardScale = v.freeSpare / 100.0;
    s.InstrTextColor = v.subColor;
    s.InstrBkColor = v.subBkColor;
    s.CardBehaviour = v.subSpare >> 2;
    if (s.CardBehaviour < 0 || s.CardBehaviour > 2)
        s.CardBehaviour = 0;
    s.NetworkMark = clWnd == 1;
}

namespace {
// Each item covers the scales above the next smaller step up to its own: with base 1.0, 0.6 lies
// in (0.5, 0.75] and gives 1. A scale outside the three bands gives the last item.
int selectSizeItem(double base, double cardScale)
{
    for (int i = 0; i < 3; ++i)
        if (base * (1 - 0.25 * (i + 1)) < cardScale && cardScale <= base * (1 - 0.25 * i) + kEps)
            return i;
    return 2;
}
QString percent(double factor)
{
    return QString::number(text::roundHalfEven(factor * 100)) + QLatin1Char('%');
}
}  // namespace

CardSizeList FillCardSizeList(double F, double defaultCardScale, double cardScale)
{
    CardSizeList list;
    if (F < 1) {
        list.items = {percent(F), percent(F * 0.75), percent(F * 0.5)};
        list.selected = selectSizeItem(defaultCardScale, cardScale);
        return list;
    }
    for (int k = 0;; ++k) {
        const double d = F - 0.05 * k;
        if (d <= 1.0 + kEps)
            break;
        list.items << percent(d);
        if (list.selected < 0 && cardScale > 1 && d - 0.05 < cardScale && cardScale <= d + kEps)
            list.selected = k;
    }
    const int fitted = list.items.size();
    list.items << QStringLiteral("100%") << QStringLiteral("75%") << QStringLiteral("50%");
    if (list.selected < 0)
        list.selected = fitted + selectSizeItem(1.0, cardScale);
    return list;
}

double CardScaleOfItem(const QString& item)
{
    return item.left(item.size() - 1).toInt() / 100.0;
}

bool BackgroundBoxEnabled(bool atTestStart, bool newTesting, int recordPicks, bool backgroundOn)
{
    // A record of 48 picks is complete, so nothing is being continued and the box stays free.
    const bool continuing = atTestStart && !newTesting && recordPicks != 48;
    return !(continuing && recordPicks > 24 && backgroundOn);
}

}  // namespace marvik
