#pragma once
// What the adult program computes apart from its windows: the profile by quality groups (16
// positions in four groups of four, each a factor turned so that a negative value is the
// unfavourable pole) with its texts, and the colour list that the palette of the quality bars
// points into.

#include <QString>
#include <QStringList>
#include <QVector>

namespace telsor {

inline constexpr int kPositions = 16;
inline constexpr int kGroups = 4;

struct QualityPosition {
    QString factor;     // abbreviation
    QString label;      // as the report grid shows it: " A", "  I", "Q1"
    QString shortLow, shortHigh;
    QString longLow, longHigh;
    bool reversed = false;  // L, O, Q4: 5 - sten
};

// Positions 1..16 (index 0..15) in the order C L O Q4 | Q3 E G H | A F I Q2 | B M N Q1.
const QVector<QualityPosition>& qualityPositions();
// Group g (0..3) of position p (0..15) and its name ("ЭМОЦИОНАЛЬНЫЕ", ...).
inline int qualityGroup(int p) { return p / 4; }
QString qualityGroupName(int g);
// The group's negative and positive colours (stored blue-green-red numbers).
qint64 qualityGroupColour(int g, bool positive);

// The value of position p for the stens of the 16 factors (adult order): sten - 5, or 5 - sten
// for L, O and Q4; from -5 to 5.
int qualityValue(int p, const QVector<int>& stens);
// The factor index (adult order, 0-based) of position p.
int qualityFactor(int p);

// The explanation of a clicked bar: an empty line, "<group> КАЧЕСТВА: Фактор <label>^ <v>" and
// the long low text for v <= 0, else the long high text.
QString qualityExplanation(int p, int v);

// The interpretation memo of the quality report: per group its heading, then the emotional
// group's four positions and, in the other groups, those with |v| >= 3.
QString qualityReportMemo(const QVector<int>& stens);

// The colour list of the palette: the 16 standard colours, money green, sky blue, cream and
// medium grey, then the system colours; an index is a place in it.
const QVector<qint64>& paletteColours();
QString paletteColourName(int index);

// The palette indices in force (negative bars, positive bars, explanation text).
struct BarPalette {
    int negative = 1, positive = 2, text = 8;
};

}  // namespace telsor
