/*
 * Keeps one testing as a 54-character string, six blocks of a series counter followed by eight
 * pick codes, and derives scores, completeness and the point of continuation from it. PickCode
 * writes single places and leaves PickCount alone, so RecountPicks or CountPicksByClass must run
 * before complete or DecideContinuation is asked. Scoring turns each picked position into its
 * factor and packs two counts into one word, which UnpackProfileB splits again. respText and
 * loadResp carry the string with its two settings to and from the stored form.
 */
#include "UnitC0mmCz.h"

namespace marvik {

const std::array<std::array<quint8, 8>, 6> PortraitFactorTable = {{
    {5, 2, 6, 7, 1, 3, 8, 4},
    {4, 8, 3, 1, 7, 6, 2, 5},
    {1, 3, 2, 8, 5, 7, 4, 6},
    {6, 4, 7, 5, 8, 2, 3, 1},
    {3, 7, 4, 6, 2, 5, 1, 8},
    {8, 1, 5, 2, 6, 4, 7, 3},
}};

const std::array<const char*, 8> FactorLetters = {"h", "s", "e", "hy", "k", "p", "d", "m"};

PositionTable BuildFactorPositionTable()
{
    PositionTable t{};
    // Swaps position and factor within a series: factor 5 stands first in series 1, so t[0][4]
    // becomes 1. Every slot is filled because a row holds each factor once.
    for (int s = 0; s < kSeriesCount; ++s)
        for (int p = 0; p < kCardsPerSeries; ++p)
            t[s][PortraitFactorTable[s][p] - 1] = quint8(p + 1);
    return t;
}

const PositionTable& FactorPositions()
{
    static const PositionTable table = BuildFactorPositionTable();
    return table;
}

namespace {
int placeIndex(int series, int position)
{
    // Series count from 1 and position 0 is the counter, so series 2, position 5 lies at 9 + 5 =
    // 14.
    return (series - 1) * (kCardsPerSeries + 1) + position;
}
}  // namespace

int CzResponse::code(int series, int position) const
{
    const int i = placeIndex(series, position);
    // A place outside the table or past the end of a short string reads as no pick.
    if (series < 1 || series > kSeriesCount || position < 0 || position > kCardsPerSeries ||
        i >= ResponseString.size())
        return 0;
    return ResponseString.at(i) - '0';
}

int CzResponse::PickCode(int value, int series, int position)
{
    if (value < 0)
        return code(series, position);
    const int i = placeIndex(series, position);
    // The string is public and may be short, so it is padded before the indexed write. Series,
    // position and a one-digit value are the caller's to keep in range.
    if (ResponseString.size() < kResponseLength)
        ResponseString = ResponseString.leftJustified(kResponseLength, '0');
    ResponseString[i] = char('0' + value);
    return value;
}

void CzResponse::ClearResponse()
{
    ResponseString = QByteArray(kResponseLength, '0');
}

void CzResponse::ResetResponseState(int pickCount, int cardBehaviour, bool background)
{
    ClearResponse();
    if (pickCount >= 0)
        PickCount = pickCount;
    if (cardBehaviour >= 0)
        CardBehaviour = cardBehaviour;
    BackgroundOn = background;
}

// Trusts the series counters, whereas CountPicksByClass looks at the codes; the two agree only
// while every pick also updates its counter.
void CzResponse::RecountPicks()
{
    int n = 0;
    for (int s = 1; s <= kSeriesCount; ++s)
        n += counter(s);
    PickCount = n;
}

void CzResponse::CountPicksByClass()
{
    PlanPicks = {0, 0};
    for (int s = 1; s <= kSeriesCount; ++s)
        for (int p = 1; p <= kCardsPerSeries; ++p) {
            const int c = code(s, p);
            if (c >= 1 && c <= 4)
                ++PlanPicks[0];
            else if (c >= 5 && c <= 8)
                ++PlanPicks[1];
        }
    PickCount = PlanPicks[0] + PlanPicks[1];
}

int CompletePickCount(bool background)
{
    return background ? 48 : 24;
}

bool IsCompleteCount(int pickCount, bool background)
{
    return pickCount == CompletePickCount(background);
}

bool CzResponse::complete() const
{
    return IsCompleteCount(PickCount, BackgroundOn);
}

QByteArray CzResponse::respText() const
{
    // Pads or cuts to 54 characters, so the two settings stay at the fixed places where loadResp
    // looks for them.
    QByteArray text = ResponseString.leftJustified(kResponseLength, '0', true);
    text += QByteArray::number(CardBehaviour);
    text += BackgroundOn ? '1' : '0';
    return text;
}

QByteArray EmptyRespText(int cardBehaviour, bool background)
{
    QByteArray text(kResponseLength, '0');
    text += QByteArray::number(cardBehaviour);
    text += background ? '1' : '0';
    return text.left(kRespLength);
}

void CzResponse::loadResp(const QByteArray& resp)
{
    // This program always writes 56 characters; a shorter text (typed in elsewhere, damaged)
    // is read with its missing places as "no pick" so the screens never read past it.
    ResponseString = resp.left(kResponseLength).leftJustified(kResponseLength, '0');
    for (char& ch : ResponseString)
        if (ch < '0' || ch > '8')
            ch = '0';
    CardBehaviour = resp.size() > kResponseLength ? resp.at(kResponseLength) - '0' : 0;
    // Any character other than 0, 1 or 2 falls back to 0; a stored '7', for instance, gives 7 and
    // is dropped.
    if (CardBehaviour < 0 || CardBehaviour > 2)
        CardBehaviour = 0;
    BackgroundOn = resp.size() > kResponseLength + 1 && resp.at(kResponseLength + 1) != '0';
}

ScaleWords ScorePortraitScales(const QByteArray& response, bool score)
{
    ScaleWords w{};
    if (!score)
        return w;
    CzResponse r;
    r.ResponseString = response;
    int n = 0;
    for (int s = 1; s <= kSeriesCount; ++s)
        for (int p = 1; p <= kCardsPerSeries; ++p) {
            const int c = r.code(s, p);
            const int f = PortraitFactorTable[s - 1][p - 1];
            // Codes 1 to 4 go to words 1..8 and codes 5 to 8 to words 9..16. A factor has one
            // portrait per series, so neither count exceeds 6 and the units never spill into the
            // sixteens.
            switch (c) {
            case 1: case 2: w[f] += 16; break;
            case 3: case 4: w[f] += 1; break;
            case 5: case 6: w[f + 8] += 16; break;
            case 7: case 8: w[f + 8] += 1; break;
            // Leaves the switch and the rest of the loop body, so an unpicked card is not counted
            // in n.
            default: continue;
            }
            ++n;
        }
    w[0] = qint16(n);
    return w;
}

ScaleWords StoredPortraitScales(const QByteArray& response)
{
    ScaleWords w = ScorePortraitScales(response, true);
    w[0] = 16;
    return w;
}

ProfileBCounts UnpackProfileB(const ScaleWords& words)
{
    ProfileBCounts b{};
    for (int i = 1; i <= 16; ++i) {
        const int v = words[i];
        const int plan = i <= 8 ? 0 : 1;
        const int f = (i <= 8 ? i : i - 8) - 1;
        if (v > 0)
            ++b[plan].ReactingFactors;
        // Undoes the packing: 17 gives one sympathetic and one antipathetic pick. Word 0 is not a
        // count and is not read.
        b[plan].Sym[f] = v / 16;
        b[plan].Anti[f] = v % 16;
    }
    return b;
}

Continuation DecideContinuation(const CzResponse& response, bool newFlag,
                                const std::function<int(int)>& ask)
{
    Continuation c;
    c.backgroundOn = response.BackgroundOn;
    const int P = response.PickCount;
    const bool B = response.BackgroundOn;
    // 7 stands for no series left to resume; the loop replaces it with the first unfinished one.
    int s = 7;
    if (!(P == 48 || (P == 24 && !B))) {
        for (int i = 1; i <= kSeriesCount; ++i) {
            const int n = response.counter(i);
            if (!B) {
                // With the background on, a series of 4 is passed over while fewer than 24 picks
                // exist, so a later unfinished foreground series is found first.
                if (n != 4) { s = i; break; }
            } else if (n != 8 && !(n == 4 && P < 24)) {
                // the background run begins only after all six foreground series
                s = i;
                break;
            }
        }
    }
    if (s == 7) {
        c.ResumeSeries = 0;
        c.ResumePick = 0;
        c.choice = 7;
        newFlag = true;
    } else {
        const int n = response.counter(s);
        c.ResumePick = n + 1;
        // Four or more picks mean the foreground part is done: series 2 with 6 picks resumes as
        // series 8 at pick 7.
        c.ResumeSeries = n < 4 ? s : s + 6;
    }
    if (c.ResumeSeries == 0 && !B) {
        c.choice = ask(0);
        if (c.choice == 6) {
            c.backgroundOn = true;
            c.saveChoice = 1;
            c.ResumeSeries = 7;
            c.ResumePick = 1;
        }
    } else if (c.ResumeSeries > 0) {
        // Without the question the choice keeps its default of 6, so the current row is continued
        // and replaced.
        if (!newFlag)
            c.choice = ask(1);
        if (c.choice == 6)
            c.saveChoice = 1;
    }
    return c;
}

int ReplayTotal(const CzResponse& response)
{
    int total = 0;
    for (int s = 1; s <= kSeriesCount; ++s) {
        const int c = response.counter(s);
        // One step per pick, one for the series and one more once it goes past four picks: 4 picks
        // take 5 steps, 8 take 10.
        if (c > 0)
            total += c + 1 + (c > 4 ? 1 : 0);
    }
    return total;
}

}  // namespace marvik
