#pragma once
// The post-traumatic stress battery: its twelve instruments, their texts, the shared result
// table's blob SclScrVal, the norm blob NValue and the options record. The battery program and
// the shell (results panel, import, scale export, work places) read the same definitions.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace ptsd {

inline constexpr int kInstrumentCount = 12;  // NoExp 0..11
inline constexpr int kMaxItems = 90;
inline constexpr int kSlotCount = 14;
inline constexpr int kSclScrSize = 148;
inline constexpr int kSlotsOffset = 92;
inline constexpr int kNormSlots = 17;        // stored per row of NValue
inline constexpr int kNormMemorySlots = 23;  // per row in memory
inline constexpr int kNValueSize = 2 * kNormSlots * 4;  // 136
inline constexpr int kOptnSize = 304;
inline constexpr int kFilterBlockSize = 264;

// Instruments that the catalogue serves: NoTest 27, 28, 29.
inline constexpr int kScl90 = 4;
inline constexpr int kDes = 9;
inline constexpr int kBdi = 11;

enum class LabelSource { None, FixedRow, PerItem, Percent };

struct Instrument {
    int noExp = 0;
    QString shortName;
    QString title;        // lines separated by "\r"
    int items = 0;
    int scales = 0;       // LastSub + 1
    int options = 0;      // answer options per item (0 for instrument 0)
    LabelSource labels = LabelSource::None;
    int labelRow = 0;     // for FixedRow
    int page = 0;         // items per page of the test screen by default
    int maxPoints = 0;    // points of the highest option
    int noTest = 0;       // 27..29, else 0

    int lastSub() const { return scales - 1; }
    // Display values: the named scales and three indices (instrument 0: five indices).
    int valueCount() const { return noExp == 0 ? scales + 5 : scales + 3; }
};

// The instrument numbered noExp; instrument 4 for anything outside 0..11.
const Instrument& instrument(int noExp);
// The instrument of a test number (27 → 4, 28 → 9, 29 → 11); -1 for other numbers.
int noExpOfTest(int noTest);

// Scale names of an instrument, index 0..LastSub.
QStringList scaleNames(int noExp);
const QStringList& indexNames();      // GSI, PST, PSI
const QStringList& capsIndexNames();  // the five extra values of instrument 0

// The 14 chart abbreviations (at most 4 characters, empty above the last value).
QStringList scaleAbbr(int noExp);

// Answer captions of row 1..35, option k = text k; an option exists where the text is not empty.
QStringList answerLabels(int row);
// Whether rows 15..35 (the statements of the depression inventory) are placeholders that the
// installation replaces.
bool answerLabelsArePlaceholders(int row);
const QStringList& percentLabels();

// The label row of each item (index 1..items; 0 for the percent labels); built when the test
// screen opens.
QVector<int> itemLabelRows(int noExp);
// Answer captions and option count of item k.
QStringList itemAnswerLabels(int noExp, int item);
int itemOptionCount(int noExp, int item);

// ---------------------------------------------------------------- SclScrVal

// One 32-bit slot: low 16 bits the value × 100, high 16 bits the divisor (1 for a sum or count,
// the number averaged for a mean; 0 for an empty slot).
struct ScaleSlot {
    quint32 raw = 0;
    quint16 value100() const { return quint16(raw & 0xFFFF); }
    qint16 signedValue100() const { return qint16(raw & 0xFFFF); }
    quint16 divisor() const { return quint16(raw >> 16); }
    bool empty() const { return raw == 0; }
    static ScaleSlot make(int value100, int divisor) {
        return {quint32(quint16(value100)) | (quint32(quint16(divisor)) << 16)};
    }
};

struct SclScrRecord {
    int answeredItems = 0;
    std::array<quint8, kMaxItems + 1> answerCodes{};  // index 1..90; 0 = not answered
    std::array<ScaleSlot, kSlotCount> scaleSlots{};

    // The additional answer lies right after the last item (BDI item 19's question, the
    // dissociation questionnaire's check box).
    quint8 extraAnswer(int items) const { return items + 1 <= kMaxItems ? answerCodes[items + 1] : 0; }
    void setExtraAnswer(int items, quint8 v) {
        if (items + 1 <= kMaxItems) answerCodes[items + 1] = v;
    }

    // A blob shorter than 148 bytes (a row made by the shell for a network session) reads as
    // far as it goes; the rest is 0.
    static SclScrRecord fromBytes(const QByteArray& blob);
    QByteArray toBytes() const;
};

// ---------------------------------------------------------------- NValue

struct NormRows {
    // Row 0 the means, row 1 the standard deviations, value × 100.
    std::array<std::array<qint32, kNormMemorySlots>, 2> rows{};

    // A mean with any of its highest 4 bits set (any negative value) marks "no norm".
    bool hasNorm(int slot) const { return (quint32(rows[0][slot]) & 0xF0000000u) == 0; }

    // Reads the 17 stored values of each row into slots 0..16; false when shorter than 136.
    static bool fromBytes(const QByteArray& blob, NormRows* out);
    QByteArray toBytes() const;
};

// ---------------------------------------------------------------- options record

// The record of instrument n in ptsdOptn is its (n+1)-th record.
inline int optnRecordNo(int noExp) { return noExp + 1; }

struct OptnRecord {
    QByteArray filterBlock = QByteArray(kFilterBlockSize, '\0');
    std::array<qint32, 10> screenSettings{};

    static OptnRecord fromBytes(const QByteArray& blob);
    QByteArray toBytes() const;
};

// The test screen's colours (Windows colour values) and items per page of an instrument.
std::array<qint32, 10> DefaultScreenSettings(int noExp);

// ---------------------------------------------------------------- filters and ages

QString qstnFilter(int noExp);                                  // "NExp=n"
QString rsltFilterOnOpen(int noExp, int noSbj);                 // "(NoExp=n) and (noSubject=m)"
QString rsltFilterOnSubjectChange(int noExp, int noSbj);        // "(NoExp=n) and (NoSubject=m)"
QString normFilter(int noExp);                                  // "NoExp=n"

// "лет" / "год" / "года"; empty for a negative number.
QString YearsWord(int n);
// Age in whole years and its word; empty when either date is missing or the date lies before
// the birth.
QString AgeYearsText(const QDate& date, const QDate& birth);
// Age kept in the result row: whole years, the birthday counted (a day before it is a year
// less); -1 when either date is missing or the date lies before the birth.
int ageYears(const QDate& date, const QDate& birth);

}  // namespace ptsd
