/*
 * Converts the colour-card settings to and from the display record, and runs the two rounds of
 * card taking without any drawing. A run draws its card orders from a CardRandom it does not own,
 * which must be seeded first and outlive it. start() deals round one; TakeCard() and Key() then
 * fill Buffer and deal round two themselves.
 */
#include "ColourSettings.h"

#include <cmath>

namespace varnel {

namespace {
constexpr std::array<TColor, 9> kDefaultCardColours = {0xD9D9D9, 0x701817, 0x187018,
                                                       0x003FED, 0x00BCFF, 0x604060,
                                                       0x18418A, 0x000000, 0x606060};
}

const std::array<TColor, 9> EditorPalette = {clBtnFace, 0x800000, 0x008000, 0x0000FF, 0x00FFFF,
                                             0x800080,  0x000080, 0x000000, clBtnFace};

TColor DefaultCardColour(int position)
{
    return kDefaultCardColours.at(position);
}

ColourSettings DefaultColourSettings()
{
    ColourSettings s;
    s.CardColour = kDefaultCardColours;
    return s;
}

LushFontValues PackColourSettings(const ColourSettings& s)
{
    LushFontValues v;
    v.clWnd = s.BackColour;
    v.clFrm = s.Seed;
    v.txtSize = s.CardsToPick;
    v.colours = s.CardColour;
    return v;
}

ColourSettings UnpackColourSettings(const LushFontValues& v)
{
    ColourSettings s;
    s.BackColour = v.clWnd;
    s.Seed = v.clFrm;
    // any other count would end a round early or never
    s.CardsToPick = v.txtSize == 8 ? 8 : 7;
    s.CardColour = v.colours;
    return s;
}

// The state wraps modulo 2^32, and the high half of state * n scales it to 0..n-1: a new state of
// 0x60000000 with n = 8 gives 3.
int CardRandom::draw(int n)
{
    state = state * 134775813u + 1u;
    return int((quint64(state) * quint64(n)) >> 32);
}

void CardRandom::SeedRandom(qint32 seed, QTime now)
{
    if (seed != 0) {
        state = quint32(seed);
        return;
    }
    // Noon is 0.5 of a day, giving 5000 + 25224 = 30224.
    const double dayFraction = now.msecsSinceStartOfDay() / 86400000.0;
    state = quint32(qint64(std::nearbyint(dayFraction * 10000)) + 25224);
}

CardOrder ShuffleCards(CardRandom& random)
{
    CardOrder order;
    // 255 equals no colour, so places not yet filled never count as used.
    order.fill(255);
    for (int i = 0; i < 8; ++i) {
        for (;;) {
            const int c = random.draw(8);
            bool used = false;
            for (int j = 0; j < 8; ++j)
                used = used || order[j] == c;
            if (!used) {
                order[i] = quint8(c);
                break;
            }
        }
    }
    order[8] = 8;
    return order;
}

ColourRun::ColourRun(CardRandom& random, int cardsToPick)
    : random_(random), cardsToPick_(cardsToPick == 8 ? 8 : 7)
{
}

void ColourRun::start()
{
    Order = ShuffleCards(random_);
}

// The colour must be read before 255 marks the card as gone; Picks is raised first, hence the
// index Picks - 1.
void ColourRun::take(int card)
{
    ++Picks;
    Buffer[TestRound][Picks - 1] = char('0' + Order[card - 1]);
    Order[card - 1] = 255;
}

ColourRun::Result ColourRun::TakeCard(int card)
{
    // The range tests come first because cardShown() and the buffer are indexed with these values.
    if (Finished || card < 1 || card > 8 || !cardShown(card) || Picks >= 8 ||
        Buffer[TestRound].at(Picks) != ' ')
        return Result::Nothing;
    take(card);
    if (Picks < cardsToPick_)
        return Result::Taken;
    // Seven picks leave one card showing, and taking it fills the eighth place of the choice.
    if (cardsToPick_ == 7) {
        for (int k = 1; k <= 8; ++k)
            if (cardShown(k)) {
                take(k);
                break;
            }
    }
    if (TestRound == 1) {
        Finished = true;
        return Result::Finished;
    }
    // The generator is not reseeded, so round two continues the same number sequence.
    TestRound = 1;
    Picks = 0;
    Order = ShuffleCards(random_);
    return Result::RoundEnded;
}

// A colour already taken this round is turned away here; otherwise the key becomes a click on its
// card.
ColourRun::Result ColourRun::Key(int colour)
{
    if (colour < 0 || colour > 7 || Picks >= 8 || Buffer[TestRound].contains(char('0' + colour)))
        return Result::Nothing;
    for (int k = 1; k <= 8; ++k)
        if (Order[k - 1] == colour)
            return TakeCard(k);
    return Result::Nothing;
}

}  // namespace varnel
