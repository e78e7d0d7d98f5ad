#pragma once
// Scoring unit of the colour-card test: the two colour rankings of a testing, their coding in
// Resp, the validity rule and the four indices of each ranking. QtCore only.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

#include <QtGlobal>

namespace varnel {

inline constexpr int kStatusPosition = 14;  // the test's character in the subject's Test field
inline constexpr char kNormOrder[] = "34251607";

// One ranking: 8 characters, the colour taken first at position 1; ' ' not filled yet.
using ColourChoice = QByteArray;
inline ColourChoice BlankChoice() { return ColourChoice(8, ' '); }

bool IsValidChoice(const QByteArray& text);

// Index order inside ColourResult::Index.
enum IndexSlot { UT = 0, UK = 1, SO = 2, VK = 3 };

using ScaleWords = std::array<qint16, 33>;

// Every index is a whole multiple of 1 / kIndexUnit (the least common multiple of its
// denominators 6, 32 and 3..15), so sums and means over many rows stay exact.
inline constexpr qint64 kIndexUnit = 1441440;

struct ColourResult {
    std::array<ColourChoice, 2> Choice{BlankChoice(), BlankChoice()};
    std::array<quint8, 16> Code{};  // colour + 1 per Resp character, 0 for a blank
    int CharCount = 0;
    int ValidCount = 0;
    std::array<bool, 2> Valid{};
    std::array<std::array<double, 4>, 2> Index{};  // УТ, УК, СО, ВК per choice
    std::array<std::array<qint64, 4>, 2> Exact{};  // the same in units of 1 / kIndexUnit
    std::array<std::array<int, 4>, 2> MainPos{};   // position of main colour 1..4 per choice

    // Choices, codes and count from a stored Resp.
    void LoadLushChoices(const QByteArray& resp);
    // Resp of the two choices, blanks kept.
    QByteArray respText() const;
    // k = 1, 2. СО, ВК and the main colour positions; returns the choice's validity.
    bool CalcNormDeviation(int k);
    void CalcLateMainColours(int k);
    void CalcEarlyExtraColours(int k);
    // Everything a save stores: validity and indices of both choices, and the Scales words.
    ScaleWords ScoreChoices();
    // The rows' Summ and Cmplt after ScoreChoices.
    int summ() const { return ValidCount; }
    bool complete() const { return ValidCount == 2; }

private:
    void rebuildCodes();
    void setIndex(int k, IndexSlot slot, qint64 exact);
};

// The indices as text, one line per index in the order УТ, УК, СО, ВК: the abbreviation, then
// for choice 1 and choice 2 the index "%7.1f" followed by "%", or "  ???  " for an invalid
// choice. Recomputes validity (Valid) and indices of both choices.
QStringList IndexLines(ColourResult& result);

// num / den (den > 0) with one decimal, halves away from zero, as "%1.1f" prints an exact value.
QString FormatTenths(qint64 num, qint64 den);

ScaleWords EmptyLushScales();

// The subject's status character from the Summ of each of its rows.
char StatusFromRows(const QVector<int>& summs);

// Choice editor: where the next colour of a row goes, and placing or removing a colour.
int NextFreePosition(const ColourChoice& choice, int cursor);
struct EditorStep {
    bool changed = false;
    int cursor = 1;
};
EditorStep PlaceOrRemoveColour(ColourChoice& choice, int cursor, int colour);

}  // namespace varnel
