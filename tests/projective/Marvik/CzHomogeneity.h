#pragma once
// Homogeneity of portrait-test results: how far two results agree in the chosen needs, series
// and plans (three measures), pooled over two subjects' chosen results, over a set of subjects,
// and the search for homogeneous groups among the ticked subjects. Every figure is an exact
// agreement M over a count N; thresholds and levels are integers in tenths of a per cent and
// are compared with the tenths shown, never with text read back. QtCore only.

#include <QDate>
#include <QStringList>
#include <QVector>
#include <QHash>
#include <array>
#include <atomic>
#include <functional>

#include "CzTypes.h"
#include "UnitC0mmCz.h"

namespace marvik {

// A complete result row as the comparisons read it.
struct CzResult {
    qint64 noT = 0;
    QDate date;
    int summ = 0;
    bool mrk = false;
    CzResponse response;       // picks and the background flag
    ProfileBCounts counts{};   // from the stored Scales
};

struct ElementChoice {
    std::array<bool, 8> needs{true, true, true, true, true, true, true, true};
    std::array<bool, 6> series{true, true, true, true, true, true};
    int plan = 0;     // 0 foreground, 1 background, 2 both
    int profile = 0;  // 0 profile C (light), 1 profile B, 2 profile O (hard)
};

struct Agreement {
    qint64 M = 0, N = 0;
    bool comparable = false;
    Share share() const { return {M, N}; }
};
// One pair of results by the chosen profile and plan.
Agreement CompareResults(const CzResult& a, const CzResult& b, const ElementChoice& c);

// Which of a subject's rows take part: 0 "первые", 1 "последние", 2 "выбранные" (marked),
// 3 "невыбранные", 4 "все".
QVector<int> RowsTakingPart(const QVector<CzResult>& rows, int choice);

// The matrix of test pairs of two subjects: cells [row of a][column of b] ("%4.1f" of the
// pair's per cent, empty for a pair not comparable), with the totals of each row and column
// over the comparable pairs of different rows in the last column and row.
struct TestsMatrix {
    QVector<QVector<QString>> cells;  // (rows of a + 1) × (rows of b + 1)
};

// Pooled homogeneity of two subjects: sums of M and N over the comparable pairs of their rows
// that take part. tests, when given, is filled for every row of each subject.
Agreement PoolSubjects(const QVector<CzResult>& a, const QVector<CzResult>& b,
                       const ElementChoice& c, int testChoice, TestsMatrix* tests = nullptr);

// The text of a matrix value: exactly 100 as " 100", any other with "%5.1f".
QString MatrixCellText(const Share& s);
// A threshold in an edit box: unset (above 1000) "xx.x", 1000 "100", else "%0.1f" of tenths.
QString ThresholdText(int tenths);
inline constexpr int kThresholdUnset = 2000;
// A per cent typed by the user as tenths; false when it is not a number. Either decimal mark.
bool ParsePercentTenths(const QString& text, int& tenths);

// The pairwise matrix of the listed subjects: cells[i][j] (i <= j) pooled over the pair.
struct PairMatrix {
    int n = 0;
    QVector<Agreement> cells;  // n × n, symmetric once filled
    Agreement& at(int i, int j) { return cells[i * n + j]; }
    const Agreement& at(int i, int j) const { return cells[i * n + j]; }
};
// Fills the cells of every pair of the members (list indexes, 0-based), the diagonal included,
// and returns the set sums over them.
Agreement FillPairMatrix(PairMatrix& m, const QVector<QVector<CzResult>>& subjects,
                         const QVector<int>& members, const ElementChoice& c, int testChoice);
// The set homogeneity of the members from the cells already filled.
Agreement SetSums(const PairMatrix& m, const QVector<int>& members);

// The cells of the pairwise matrix worked out as they are asked for: one pair is cheap, all of
// them grow with the square of the card index. The rows are a snapshot taken when the matrix is
// (re)computed, so that a mark toggled afterwards changes nothing until the next computation.
class PairCells {
public:
    void reset(QVector<QVector<CzResult>> subjects, const ElementChoice& c, int testChoice);
    const Agreement& at(int i, int j) const;
    int size() const { return int(subjects_.size()); }
    const QVector<QVector<CzResult>>& subjects() const { return subjects_; }
    const ElementChoice& choice() const { return choice_; }
    int testChoice() const { return testChoice_; }

private:
    QVector<QVector<CzResult>> subjects_;
    ElementChoice choice_;
    int testChoice_ = 0;
    mutable QHash<quint64, Agreement> cache_;
};

// The members as one set: the sums over every pair (each member with itself included) and the
// lowest cell in tenths, which decides whether the set passes a level pair by pair.
struct SetSummary {
    Agreement sums;
    int lowest = kThresholdUnset;
};
// Works the summary out pair by pair; done counts the members finished (as rows of the upper
// triangle). False, with the summary incomplete, when cancel was raised. Reads subjects only.
bool SummariseSet(const QVector<QVector<CzResult>>& subjects, const QVector<int>& members,
                  const ElementChoice& c, int testChoice, SetSummary& out,
                  const std::atomic<bool>& cancel, std::atomic<qint64>& done);

// The search for homogeneous groups among the ticked subjects, a page at a time.
class GroupSearch {
public:
    // What the search reads from the window: the cells from matrix, or from cells when given;
    // whole, when given, is the summary of the ticked set, which the search without the
    // automatic choice tries as its one candidate.
    const PairMatrix* matrix = nullptr;
    const PairCells* cells = nullptr;
    const SetSummary* whole = nullptr;
    QVector<int> ticked;                 // list indexes (0-based) of the ticked subjects, in order
    int listed = 0;                      // number of listed subjects
    std::function<QString(int)> head;    // row head of a listed subject
    bool autoSearch = false;
    int level = kThresholdUnset;         // HomogeneityLevel
    int minHomogeneity = kThresholdUnset;
    int minSize = 2;
    int sizeMode = 0;                    // 0 fixed size, 1 minimum size
    QString sizeModeText, minHomogeneityText, sizeText;

    // State kept between pages.
    int page = 0;
    bool continuing = false;
    int found = 0;
    int currentSize = 0, largestSize = 0;
    QVector<int> cumulative;  // groups listed up to and including each size
    bool ended = false;
    bool paused = false;

    // Runs the listing (from the current size when continuing) into lines; the memo's text.
    QStringList run();
    // "Вперед" and "Назад".
    QStringList forward();
    QStringList back();
    void resetPaging();
    bool forwardEnabled() const { return autoSearch && paused && !ended; }
    bool backEnabled() const { return page > 1; }
    bool pagingShown() const { return autoSearch && page > 0; }
    bool candidateListed = false;  // without auto: whether the ticked set was listed

private:
    const Agreement& cell(int i, int j) const { return cells ? cells->at(i, j) : matrix->at(i, j); }
    bool accepted(const QVector<int>& members) const;
    Agreement setSums(const QVector<int>& members) const;
};

}  // namespace marvik
