#pragma once
// Scoring of the children's achievement-motivation method: 18 pictured situations, each with the
// same 18 statements that the child marks with a first or a second mark. The statements and
// their scales, the spheres of activity of the situations, the cell codes and their Resp coding,
// raw scores, sphere counts, stanines from a mean-and-SD norm set, levels and the four indices.
// QtCore only, so it is tested without windows.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace kelvor {

inline constexpr int kNoTest = 26;
inline constexpr int kSituations = 18;
inline constexpr int kStatements = 18;
inline constexpr int kCells = kSituations * kStatements;  // 324
inline constexpr int kRespChars = kCells / 2;               // 162
inline constexpr int kScaleCount = 3;
inline constexpr int kSpheres = 6;
inline constexpr int kSphereColumns = kStatements + kScaleCount;  // 21

// Cell codes.
inline constexpr quint8 kBlank = 1;   // not marked
inline constexpr quint8 kSecond = 2;  // second mark, shown "0"
inline constexpr quint8 kFirst = 3;   // first mark, shown "Х"

// ItemAnswers of this test: cell (situation s, statement j), both 1-based, at (s-1)·18 + (j-1).
using Cells = QVector<quint8>;
inline int cellIndex(int situation, int statement) {
    return (situation - 1) * kStatements + (statement - 1);
}
Cells blankCells();  // 324 blank cells

// The 18 statement texts as stored: one blank before and one after the wording.
const QStringList& KelvorStatements();
// Scale of statement 1..18; 0 for the filler statements 1, 3 and 10.
int StatementScale(int statement);
// Statements of scale 1..3 (5, 6 and 4).
int ScaleStatementCount(int scale);
// 18 x the scale's statements: 90, 108, 72.
int MaxRawScore(int scale);
QString scaleAbbr(int scale);  // 1..3: "НУ ", "БН1", "БН2" (three characters each)
QString scaleName(int scale);  // 1..3: "НУ (Надежда на Успех)", ...

// Sphere 1..6 of situation 1..18, and the spheres' names.
int SituationSphere(int situation);
QString sphereName(int sphere);

// A situation is done when none of its cells is blank.
bool situationDone(const Cells& cells, int situation);

struct KelvorScores {
    int summ = 0;  // done situations (KelvorSumm), 18 = complete
    std::array<int, kStatements> statementFirstMarks{};  // situations with the first mark
    std::array<bool, kScaleCount> scaleMarked{};  // some cell of the scale's statements marked
    std::array<int, kScaleCount> raw{};           // first marks on the scale's statements
};
// Codes other than 1, 2 and 3 count as marked but score nothing.
KelvorScores CalcRawScores(const Cells& cells);

// Per sphere (rows 0..5 for spheres 1..6): columns 0..17 the first marks of statements 1..18 in
// the sphere's three situations, columns 18..20 the first marks on the statements of scales 1..3.
using SphereCounts = std::array<std::array<int, kSphereColumns>, kSpheres>;
SphereCounts CalcSphereCounts(const Cells& cells);

// Resp: character k holds cell 2k-2 in its high four bits and cell 2k-1 in its low ones.
QByteArray EncodeResp(const Cells& cells);
QByteArray blankResp();  // 162 x chr(17)
// Cells of a stored Resp; cells that a short Resp does not reach, and halves that code no
// mark (0, 4..15), read as blank.
Cells DecodeResp(const QByteArray& resp);

// A norm set in force: means and standard deviations x 100 of scales 1..3.
struct KelvorNormValues {
    std::array<int, kScaleCount> mean100{};
    std::array<int, kScaleCount> sd100{};
};
KelvorNormValues BuiltInNorms();  // means 38.40, 29.21, 38.40; SDs 13.60, 18.45, 13.59

// Stanine 1..9 of a raw score x 100 on scale 1..3: 1 at 0 or less, 9 at the maximum, 5 when the
// SD is 0, otherwise round((raw − mean) · 2 / SD + 5) with halves to even, decided exactly on
// the hundredths, within 1..9.
int CalcStanine(int scale, int raw100, const KelvorNormValues& norms);
// Level of a stanine: 0 low (1..3), 1 medium (4..6), 2 high (7..9).
int StanineLevel(int stanine);
QString levelWord(int level);          // " низкая", " средняя", " высокая"
QString levelMemoField(int level);     // "small", "avrg", "big"

struct KelvorResult {
    KelvorScores scores;
    std::array<int, kScaleCount> stanine{};
    std::array<int, kScaleCount> level{};
};
// Stanines and levels only when a situation is done (summ > 0); otherwise all 0.
KelvorResult CalcResult(const Cells& cells, const KelvorNormValues& norms);

// "  <raw> (<stanine>)<level word> мотивация"; only "  <raw>" before a situation is done.
QString ScaleLevelText(const KelvorResult& r, int scale);

// OM1 = st1 + st2, OM2 = st1 + raw3, ЧН1 = st1 − st2, ЧН2 = st1 − st3.
struct KelvorIndices {
    int om1 = 0, om2 = 0, ch1 = 0, ch2 = 0;
};
KelvorIndices CalcIndices(const KelvorResult& r);
QString motivationText(const KelvorIndices& i);  // "Oбщая мотивация: OM1 = %d   OM2 = %d"
QString netHopeText(const KelvorIndices& i);     // "Чистая надежда: ЧН1 = %d   ЧН2 = %d"

// A row of the card-index export: the date, then per situation "~" and 18 characters, "1" for a
// first mark, "0" for a second mark and a blank otherwise.
QString ExportRowText(const QString& date, const Cells& cells);

// The lines of the result text after the subject part: the scales with their levels and the
// first marks of each scale per sphere.
QStringList ResultTextLines(const KelvorResult& r, const SphereCounts& spheres);

}  // namespace kelvor
