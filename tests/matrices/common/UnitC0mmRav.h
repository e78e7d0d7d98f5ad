#pragma once
// The state of one matrices testing and its coding into a result row. QtCore only: the
// windows and the table access call into this unit, and it is tested without either.

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace matrices {

inline constexpr quint32 kDefaultOptns = 0x005831F4;
inline constexpr int kMaxItemSeconds = 32000;
inline constexpr int kSecondsWords = 61;  // TmRspn: word 0 unused, words 1..60 the items
inline constexpr int kScalesWords = 33;
inline constexpr int kItemsPerSeries = 12;
// The installation's answer keys: NoTest and AnswerKey, one digit per item.
inline constexpr const char* kKeyTable = "RavKey";

// One form of the test: the standard and coloured forms (five variants of one program) and
// the advanced form with its two sets (the other program).
struct Variant {
    int variantNo = 0;  // 1..5; 0 for the advanced form
    int noTest = 0;
    QString prefix;      // of the result and picture tables
    QString title;
    int itemCount = 0;
    QStringList seriesNames;  // empty for the advanced form
    QString exportWord;
    QString guide;
    QString normTable;
    bool twoSets = false;

    QString resultTable() const { return prefix + "Rslt"; }
    QString figTable() const { return prefix + "Fig"; }
    int seriesCount() const { return int(seriesNames.size()); }
};

const Variant& quilmarVariant(int variantNo);  // 1..5
const Variant& quildenVariant();
// The standard/coloured form started for a test number; nullptr for a number that names none
// of them (the shell sends only 11, 12, 13, 23 and 25).
const Variant* quilmarVariantForTest(int noTest);

// An answered item's character: '1'..'8' (anything else counts as unanswered).
inline bool IsAnswerChar(char c) { return c >= '1' && c <= '8'; }

// Sets of the advanced form: set 1 holds items 1..12, set 2 items 13..48.
int setOffset(int set);
int setItemCount(int set);

struct TestConditions {
    std::array<bool, 2> timerVisible{false, false};  // [0] the only one, or set I; [1] set II
    bool showInstr = true;
    bool instrTimeCounts = false;
    bool viewTimeCounts = true;
    bool joinAttempts = true;
    bool constFlag = true;
    bool sound = true;
    int animItems = 1;
    int exposureMs = 3000;
    int animSteps = 18;
    int flickerMs = 200;
    std::array<int, 2> tmLmtIndex{0, 0};
    std::array<int, 2> tmLmt{0, 0};  // minutes, 0 = none; [0] the only one, or set I
    int curSet = 1;                  // advanced form: the set chosen (byte 3 of the word)
    QString puzzleFile;              // kept while the program runs, never stored
};

quint32 packOptns(const TestConditions& c, bool twoSets);
// Unpacks the flag bits and animation fields of a word; time limits are left alone.
void unpackOptns(quint32 word, TestConditions& c, bool twoSets);
int timeLimitIndex(int minutes);
int timeLimitMinutes(int index, int customMinutes);

// The stored fields of one result row, as the tables hold them.
struct RowImage {
    QByteArray resp;
    int summ = 0;
    bool cmplt = false;
    QByteArray scales;  // 66 bytes
    int tmLmt = 0;
    int rslt = 0;
    int time = 0;
    QByteArray tmRspn;  // 122 bytes
    quint32 optns = kDefaultOptns;
    bool optnsDue = true;  // whether a write of the answers also stores optns
};

class Testing {
public:
    explicit Testing(const Variant& v);

    const Variant& variant() const { return *variant_; }
    bool twoSets() const { return variant_->twoSets; }
    int itemCount() const { return variant_->itemCount; }

    // The key: one digit per item; shorter keys are padded with blanks, which match nothing.
    void setAnswerKey(const QByteArray& key);
    const QByteArray& answerKey() const { return answerKey_; }

    QByteArray itemAnswers;                     // '0' unanswered, '1'..'8' the picked cell
    std::array<qint16, kSecondsWords> itemSeconds{};
    int answeredCount = 0;                      // of the whole test, or of the set in hand
    std::array<int, 6> seriesScore{};           // [0] total, [1..5] series
    std::array<int, 6> seriesTime{};
    std::array<int, 3> setAnswered{};           // [1], [2]
    std::array<int, 4> setScore{};              // [1], [2], [3] both
    std::array<int, 4> setTime{};
    std::array<qint16, kScalesWords> scalesBuf{};
    TestConditions cond;
    quint32 optns = kDefaultOptns;
    int curSet = 1;

    // Seconds the limit clock is known to have used (the stored total, or the whole limit
    // after it ran out); item times may add up to less, because time spent on unanswered
    // items or in the instruction is on the clock but on no item. [0] the whole test, [1..2]
    // the sets.
    std::array<int, 3> clockSeconds{};

    int limitMinutes() const;  // of the test, or of the set in hand
    int totalSeconds() const;  // used so far (of the test, or of the set in hand)
    int firstItem() const;     // 1, or the set's first item
    int lastItem() const;

    void clearAnswers();
    void clearSet(int set);
    void scoreSeries();
    void scoreSet(int set);
    // The limit clock ran out: the whole limit counts as used.
    void markTimeUsedUp();
    bool setComplete(int set) const;

    void packOptns() { optns = matrices::packOptns(cond, twoSets()); }
    // From a stored row, or the defaults when row is null.
    void loadConditions(const RowImage* row);
    int tmLmtField() const;
    void readRow(const RowImage& row);
    // The answers, counts, scores, times and (when due) conditions to be written.
    void fillAnswers(RowImage& row);
    // Scores (one form), fills the answers, decides completion and fills the scale slots.
    bool complete(RowImage& row);
    // A fresh row; with clear also the answers in memory.
    RowImage newRow(bool clear);

    QByteArray tmRspnBytes() const;
    void setTmRspnBytes(const QByteArray& b);
    QByteArray scalesBytes() const;
    void fillScales();

private:
    int countAnswered(int from, int to) const;
    const Variant* variant_;
    QByteArray answerKey_;
};

// Where the answer pieces of an item lie in the 496 x 496 picture.
struct PieceLayout {
    int columns = 3;
    QPoint origin;
    std::array<int, 4> colOffsets{};
    std::array<int, 2> rowOffsets{};
    std::array<int, 4> markX{};
    std::array<int, 2> markY{};
    std::array<int, 4> bottomShift{};  // extra x of the bottom row's marks
    QPoint hole;

    int pieces() const { return columns * 2; }
    // The piece (1-based) under a point of the picture; 0 between or outside the pieces.
    int pieceAt(QPoint p) const;
    // Top-left corner of the 24 x 24 mark circle of a piece.
    QPoint markTopLeft(int piece) const;
    QPoint pieceTopLeft(int piece) const;
};
inline constexpr int kPieceWidth = 115;  // inclusive bounds x..x+114
inline constexpr int kPieceHeight = 75;
inline constexpr int kPictureSize = 496;
inline constexpr int kMarkSize = 24;

PieceLayout pieceLayout(const Variant& v, int item);
// The label of an item: series name and number within it, or the number within the set.
QString itemLabel(const Variant& v, int item);

// The age shown beside a result row: years with their word (" год" for every year count
// ending in 1, " года" for 2 to 4, " лет" otherwise) and the months left: "10 лет 11 мес".
QString AgeText(int months);

// Tenths to whole seconds, halves to the even neighbour.
int roundTicks(int ticks);
// " hh:mm:ss " of a second count, each part modulo 60.
QString clockText(int seconds, bool negativeAsZero);

}  // namespace matrices
