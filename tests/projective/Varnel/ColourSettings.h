#pragma once
// Settings of the colour-card test (card colours, cards the subject takes per round, the
// initialising number of the card order), their packing into the test's display record, the
// card-order generator, and the run of the card screen apart from its drawing.

#include <QTime>
#include <array>

#include "UnitC0mmLush.h"

namespace varnel {

// Colours as the display record stores them: $00BBGGRR, or a system colour.
using TColor = qint32;
inline constexpr TColor clWindow = TColor(0xFF000005);
inline constexpr TColor clBtnFace = TColor(0xFF00000F);

struct ColourSettings {
    qint32 Seed = 0;      // 0: a new card order at every testing
    int CardsToPick = 7;  // 7: the eighth card is taken by itself
    std::array<TColor, 9> CardColour{};  // colours 0..7 and the strip behind the cards
    TColor BackColour = clWindow;
};
ColourSettings DefaultColourSettings();
TColor DefaultCardColour(int position);

// The colours of the choice editor's buttons and of the order preview.
extern const std::array<TColor, 9> EditorPalette;

// What the settings put into the display record.
struct LushFontValues {
    TColor clWnd = 0;
    qint32 clFrm = 0;
    int txtSize = 7;                     // FntTxt size: cards to pick
    std::array<TColor, 9> colours{};     // Color, BkColor, Spare of FntTxt, FntPrss, FntFree
};
LushFontValues PackColourSettings(const ColourSettings& s);
ColourSettings UnpackColourSettings(const LushFontValues& v);

// The card order's random numbers: a 32-bit linear congruential generator.
class CardRandom {
public:
    quint32 state = 0;
    // A number below n.
    int draw(int n);
    // Seed of a testing: the initialising number, or the time of day when it is 0.
    void SeedRandom(qint32 seed, QTime now);
};

// Card order of one round: 8 colours, then the 8 that follows them.
using CardOrder = std::array<quint8, 9>;
CardOrder ShuffleCards(CardRandom& random);

// The card screen's run: two rounds of taking cards into choices 1 and 2.
class ColourRun {
public:
    ColourRun(CardRandom& random, int cardsToPick);

    std::array<ColourChoice, 3> Buffer{BlankChoice(), BlankChoice(), BlankChoice()};
    int TestRound = 0;
    int Picks = 0;
    CardOrder Order{};
    bool Finished = false;

    enum class Result { Nothing, Taken, RoundEnded, Finished };
    // The first round's cards.
    void start();
    bool cardShown(int card) const { return Order[card - 1] != 255; }
    // A click on card 1..8.
    Result TakeCard(int card);
    // A digit key: the card showing that colour.
    Result Key(int colour);

private:
    void take(int card);
    CardRandom& random_;
    int cardsToPick_;
};

}  // namespace varnel
