#pragma once
// The battery's scoring unit (no windows): the scoring keys of each instrument, the row sums and
// divisors of one testing, the packed scale scaleSlots of SclScrVal, the largest possible values,
// the comparison with a norm set through the normal table, and the value texts.
//
// Units: a scale slot holds its value × 100 in its low 16 bits. Norm sets hold their means and
// SDs in the same units (value × 100 of the slot's own value), for every instrument and every
// slot; the dissociation scale's tenth-scaled display ("14.0" for 140 points) is a matter of the
// texts only, never of the comparisons.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

#include "PtsdDefs.h"

namespace sorbek {

inline constexpr int kRowCount = 30;  // RowSum / RowCount entries
inline constexpr int kMaxRows = 15;   // MaxValues entries (rows 0..CountRow)

// Points of answer code c (1..11) under key kind 0..9; 0 for codes without an entry.
int KeyKindPoints(int kind, int code);

struct KeyEntry {
    int item = 0;
    int kind = 0;
};

// The keys of one instrument (instrument 0 has none).
struct BatteryKeys {
    int noExp = ptsd::kScl90;
    int lastSub = 0;
    int items = 0;
    int maxPoints = 0;  // Max: points of the highest option of one item
    int countRow = 0;   // LastSub + 4: every item, counts answers only
    QVector<QVector<KeyEntry>> rows;       // 0..CountRow
    std::array<int, kMaxRows> maxValues{};  // MaxValues
    QStringList abbr;                       // ScaleAbbr, 14 entries
};

// BuildScaleKeys for the instrument.
BatteryKeys BuildScaleKeys(int noExp);

// The answers of one testing: code of item k at index k (1..90), 0 = not answered.
using AnswerCodes = std::array<quint8, ptsd::kMaxItems + 1>;

struct BatteryResult {
    std::array<int, kRowCount> rowSum{};
    std::array<int, kRowCount> rowCount{};
    std::array<int, ptsd::kSlotCount> divisors{};
    std::array<ptsd::ScaleSlot, ptsd::kSlotCount> scaleSlots{};
};

// ComputeBatteryScales: row sums, counts, divisors and the 14 packed scaleSlots (scaleSlots above
// LastSub + 3 stay 0; a mean with nothing to average is 0 as a whole). Means are rounded to
// hundredths exactly, halves to even.
BatteryResult ComputeBatteryScales(const BatteryKeys& keys, const AnswerCodes& answers);

// Number of items 1..items with an answer.
int AnsweredItems(const BatteryKeys& keys, const AnswerCodes& answers);

// The bar of display value i against its largest possible value, in 0..1 (0 above the last
// value or without answers).
double MaxComparison(const BatteryKeys& keys, const BatteryResult& r, int i, int answered);

// The normal distribution function from the battery's table: linear within each tenth below
// |z| 3, and between the neighbouring entries 3.0, 3.5, 4.0, 4.5 and 5.0 beyond; 0.5 ± 0.5
// from |z| 5 on.
double NormalCdf(double z);

// The percentile of slot value v100 (low 16 bits) against a norm of mean and SD (both × 100);
// none when the norm marks the slot as excluded (top four bits of the mean set) or its SD is
// not above 0.
std::optional<double> NormPercentile(int v100, qint32 mean100, qint32 sd100);

// Whether slot i of the instrument is shown in tenths in the value texts (the dissociation
// scale's total and its mean indices).
bool TenthScaled(int noExp, int lastSub, int i);

// ScaleValueText: the name of display value i, separator ("\r" multi-line, two blanks
// otherwise), the value and " (<p=>bar%)"; bar in percent, withP when a norm set compares the
// slot.
QString ScaleValueText(const BatteryKeys& keys, const std::array<ptsd::ScaleSlot, ptsd::kSlotCount>& scaleSlots,
                       int i, bool multiLine, double barPercent, bool withP);

// The lines AppendRsltText adds to the history: two empty lines, the comparison line, an empty
// line, one value line per display value, an empty line, the answered count and an empty line.
QStringList ResultTextLines(const BatteryKeys& keys,
                            const std::array<ptsd::ScaleSlot, ptsd::kSlotCount>& scaleSlots,
                            const QString& comparison, const QVector<double>& barPercents,
                            const QVector<bool>& withP, int answered);

// ---------------------------------------------------------------- history

struct HistoryCard {
    QString shortName, fio, birth, sex, ageText;
    int noSbj = 0;
    QString today;
    QStringList attrCaptions, attrValues;  // 6 each
};
// The 15 header lines FillHistoryForm(True) inserts at the top of the memo.
QStringList HistoryHeaderLines(const HistoryCard& card);
// The two lines of an empty form.
QStringList EmptyHistoryLines();

// ---------------------------------------------------------------- export

// The answer text of code c in the export: c (dissociation scale: c - 1) for 1 <= c <= options,
// else a blank.
QString ExportAnswerText(int noExp, int code, int exportOptions);
// Answer options the export writes: 5, 11 or 4.
int ExportOptionCount(int noExp);

// ---------------------------------------------------------------- norm editor

// Norm cell values of a stored set: a valid value × 100, or an excluded slot.
inline constexpr quint32 kNormExcludedValue = 0xE0000000u;
inline constexpr quint32 kNormExcludedEmpty = 0xF0000000u;
// Built-in norm sets: order keys 1..57 (NoRec); user sets are numbered from 58 on.
inline constexpr int kBuiltInNormCount = 57;

// A typed cell: the value × 100 (halves to even) when it reads as a number in 0..upper; none
// otherwise. upper < 0: no upper bound.
std::optional<qint32> ParseNormCell(const QString& text, qint64 upper100);
// Stored value to text ("%0.2f"); "0" for an excluded empty slot.
QString NormCellText(qint32 stored);
bool NormSlotExcluded(qint32 storedMean);

// One slot of one row as the sample statistics take it: the value (low 16 bits / 100) and its
// divisor; x = value × divisor when the divisor is above 1.
struct SlotSample {
    double x = 0;
    int divisor = 0;
};
SlotSample NormSlotValue(const BatteryKeys& keys, const ptsd::ScaleSlot& slot, int s);
bool IsAveragedSlot(const BatteryKeys& keys, int s);

// CreateNormsFromSample's running means and squares.
class NormAccumulator {
  public:
    explicit NormAccumulator(const BatteryKeys& keys) : keys_(&keys) {}
    void add(const std::array<ptsd::ScaleSlot, ptsd::kSlotCount>& scaleSlots, int age, const QString& sex);
    int rows() const { return k_; }
    double mean(int s) const { return m_[s]; }
    double sd(int s) const;
    double meanAge() const { return k_ ? double(ageSum_) / k_ : 0; }
    int sexIndex() const { return male_ && female_ ? 2 : male_ ? 0 : 1; }

  private:
    const BatteryKeys* keys_;
    int k_ = 0;
    qint64 ageSum_ = 0;
    bool male_ = false, female_ = false;
    std::array<double, ptsd::kNormSlots> m_{}, q_{}, w_{};
};

// ---------------------------------------------------------------- comparative statistics

// Σ(divisor × value) / Σ divisor per slot over the sample rows.
class SampleMeanAccumulator {
  public:
    void add(const std::array<ptsd::ScaleSlot, ptsd::kSlotCount>& scaleSlots, int valueCount);
    double mean(int s) const { return weight_[s] > 0 ? sum_[s] / double(weight_[s]) : 0; }

  private:
    std::array<double, ptsd::kSlotCount> sum_{};
    std::array<qint64, ptsd::kSlotCount> weight_{};
};

struct Agreement {
    int count = 0;
    double corr = 0, cos = 0, diff = 0;
};
// ComputeAgreement over the ticked scales; a and b in percent.
Agreement ComputeAgreement(const QVector<double>& a, const QVector<double>& b,
                           const QVector<bool>& ticked);
// The agreement text under "Степень соответствия ".
QString AgreementText(const Agreement& g);

}  // namespace sorbek
