#pragma once
// Standard types of the portrait test: their two stored forms (the choice grids of profile C,
// the counts of profile B), the two measures of correspondence of a testing to a type, the
// search for the nearest type, and the limits the types editor keeps. Every measure is an exact
// fraction, so ties and the shown per cent never depend on binary rounding. QtCore only.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>

#include "UnitC0mmCz.h"

namespace marvik {

// Row 1 of the type table is the empty type; rows 2..44 are the delivered types.
inline constexpr int kDeliveredTypeRows = 44;
// Whether the row at this position (1-based) may be rewritten or deleted.
inline bool UserTypeRow(int position) { return position > kDeliveredTypeRows; }

// An exact share m / n; 0 when n is 0.
struct Share {
    qint64 m = 0;
    qint64 n = 0;
    bool greaterThan(const Share& o) const;  // strictly
    double value() const { return n > 0 ? double(m) / double(n) : 0.0; }
    // 100 × the share with one decimal: "33.3".
    QString percentText() const;
    // 100 × the share in tenths of a per cent, as percentText shows it.
    int tenths() const;
};

// One row of czTypes.
struct TypeRow {
    qint64 key = 0;
    QString nmType;
    QString DiscrType;
    int AtrFP = 0;  // 0 profile C, 1 profile B (counts)
    QByteArray ProType1, ProType2;
    int n0tp = 0;
};

// The four grids, 48 characters '0'/'1' each: 1 sympathetic and 2 antipathetic grid of the
// foreground, 3 and 4 of the background; character 8 × row + factor (1-based) marks a cell.
using TypeGrids = std::array<QByteArray, 4>;

struct TypeProfile {
    TypeGrids grids;            // all '0' for a type stored as counts
    ProfileBCounts counts{};    // per plan and factor
    std::array<int, 4> marks{}; // marked cells of each grid
};
// Decodes a row; characters other than the codes read as "no mark", digits beyond 0..6 as 0.
TypeProfile DecodeType(const TypeRow& row);

// The subject's side of a comparison.
struct TypeSubject {
    CzResponse response;       // picks, PlanPicks and PickCount counted by class
    ProfileBCounts counts{};   // unpacked from the stored Scales
};

// Correspondence by the counts of profile B, plan 0, 1 or 2.
Share ProfileBMatch(const TypeSubject& s, const TypeProfile& t, int plan);
// Correspondence by the grid cells of profile C; 0 for a type stored as counts.
Share ProfileCMatch(const TypeSubject& s, const TypeProfile& t, int plan, int atrFP);

struct NearestType {
    int index = 0;  // position of the best row minus 1
    Share best;     // 0 when no row scores above 0: the first row stands
};
// The first row with the highest correspondence; rows in counts form score 0 by profile C.
NearestType FindNearestType(const QVector<TypeRow>& rows, const TypeSubject& s, int plan,
                            bool byProfileC);
// One row's correspondence by the measure in force.
Share TypeMatch(const TypeRow& row, const TypeSubject& s, int plan, bool byProfileC);
// "НБСТ  33.3%".
QString NearestLabel(const Share& best);

// Stored forms written by the editor.
// Profile C: per plan, character i is '0' + (sympathetic mark) + 2 × (antipathetic mark).
std::array<QByteArray, 2> EncodeProfileC(const TypeGrids& grids);
// Profile B: four blocks of eight digits (sympathetic and antipathetic foreground, the same of
// the background), then sixteen '0'.
QByteArray EncodeProfileB(const std::array<std::array<int, 8>, 4>& bars);

// Editing profile C: grid g (0..3), row 0..5, column 0..7.
// The cells of the other three grids that stand for the same portrait: the same cell of the
// other plan's grid of the same kind, and row 5 − r in both grids of the other kind.
struct GridCell {
    int grid, row, column;
};
std::array<GridCell, 3> SamePortraitCells(int grid, int row, int column);
// Why a free cell cannot be marked: none, two marks in its row, twelve in its grid.
enum class MarkRefusal { None, RowFull, GridFull };
MarkRefusal CanMark(const TypeGrids& grids, int grid, int row);
QString MarkRefusalText(MarkRefusal why, int grid);

// Editing profile B: bars[series 0..3][factor 0..7] as counts (series 0 and 1 sympathetic and
// antipathetic foreground, 2 and 3 the background). Whether value v may stand in a bar.
bool BarValueAccepted(const std::array<std::array<int, 8>, 4>& bars, int series, int factor, int v);
// The message for a refused value y (the signed axis value clicked).
QString BarRefusalText(const std::array<std::array<int, 8>, 4>& bars, int series, int factor, int y);

// The signs of the type's grids for the sign table: row VGP from the foreground counts, EKP from
// the background, ThKP from VGP with + and – and 0 and ± exchanged.
QString ExchangedSign(const QString& sign);

}  // namespace marvik
