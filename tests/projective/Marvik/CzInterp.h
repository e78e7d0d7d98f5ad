#pragma once
// Interpretation of one portrait testing: the plan a pick belongs to, the sign of each factor's
// reaction, the description text assembled from the installation's texts, and the texts of the
// pop-ups and of the response profile. QtCore only.

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>

#include "UnitC0mmCz.h"

namespace marvik {

// Plans of the displays: 0 foreground, 1 background, 2 both.
enum class PickKindValue { None = 0, Sym = 1, Anti = 2 };
struct PickPlace {
    PickKindValue kind = PickKindValue::None;
    int row = 0;  // sympathetic: 6 - series, antipathetic: series - 1
};
// Whether the code picked at (series, position) belongs to the plan, and the grid row it takes.
PickPlace PickKind(const CzResponse& r, int plan, int series, int position);

// The sign of a factor's reaction from its sympathetic and antipathetic counts in one plan:
// "0", "+", "–", "±" with up to three "!".
QString FactorSign(int sym, int anti);

struct TypeFact0r {
    QString Sign;
    int Anti = 0;
    int Sym = 0;
};
using FactorReactions = std::array<TypeFact0r, 8>;
// The reactions of a plan (0 or 1) from the Scales words.
FactorReactions ReactionsOf(const ScaleWords& words, int plan);

// Factor heads as the main window's grids write them, and the vector heads.
QString FactorHead(int factor);  // factor 1..8: "h" .. "m"
extern const std::array<const char*, 4> VectorHeads;  // "  S", "  P", " Sch", "  C"
// The description of vector k (0..3) shown by its pop-up.
QString VectorText(int k);

// The texts of the description table by field name (fldh0 .. fld30).
using DescriptionTexts = QHash<QString, QString>;
// What follows the factor texts: the nearest standard type.
struct NearestTypeText {
    QString name;
    QString matchLabel;  // the text of the match label, "НБСТ  33.3%"
    QString description;
};
// The description text: the heading, the line of signs, per factor its sign and the texts its
// reaction calls for, then the nearest standard type; each text's own line breaks make lines.
QStringList DescriptionLines(const FactorReactions& reactions, const DescriptionTexts& texts,
                             const NearestTypeText& nearest);
// The description table's field for factor i (1..8) and kind 0..2: "fldh0" .. "fldm2" (the
// fourth factor's letter is "y").
QString FactorField(int factor, int kind);

// The pop-up of factor i (1..8): its sign, abbreviation and general text, and how many lines
// the panel is sized for.
struct FactorPopup {
    QString text;
    int lines = 0;
};
FactorPopup FactorPopupText(const TypeFact0r& reaction, int factor, const QString& general);
// The pop-up of vector k (0..3) with the signs of its two factors.
QString VectorPopupText(int k, const FactorReactions& reactions);
// "<code> №n (<position><factor head>.<series in Roman numerals>)", the code left out when
// it is below 0.
QString PortraitInfoText(int code, int n);

// The response profile: for portrait n = 1..48 its code in the plan (0 when the code belongs to
// the other plan) and the colour of its point.
struct ResponsePoint {
    int value = 0;
    quint32 colour = 0;  // $BBGGRR
};
std::array<ResponsePoint, 48> ResponseChartPoints(const CzResponse& r, int plan);

// The completion label.
QString CompletionText(bool hasPicks, const CzResponse& r, bool complete);

}  // namespace marvik
