#pragma once
// The group results of either questionnaire: every subject of the card index (as filtered) that
// has result rows, compared with the group of them all. Per subject the testings taken by the
// averaging rule are summed; the group sums every listed subject's. QtCore only.

#include <QString>
#include <QVector>
#include <array>

#include "WexlinScoring.h"

namespace db {
class Table;
}

namespace wexlin {

// Which testings of a subject are taken: all, the first, the marked one (IntComm; the first
// when none is marked), the last.
enum class Averaging { All = 0, First = 1, Marked = 2, Last = 3 };

struct GroupSubject {
    int noSbj = 0;
    QString fio;
    int intComm = 0;
    QVector<int> rowNoT;         // the subject's rows in table order
    QVector<Scores> rowScores;   // their scores, rescored from the stored answers
};

// Sums of raw scores and indices over a number of testings.
struct GroupSums {
    std::array<int, kScaleCount> raw{};
    Indices indices;  // summed
    int count = 0;    // testings summed
    // Mean of scale k (1..8), or its percentage of the scale's items with percent.
    double scaleValue(int sub, int k, bool percent) const;
};

// The subjects of the card index as it is filtered now, in its order, that have result rows,
// each with its rows rescored; read in bulk, moving neither table. Throws db::Error.
QVector<GroupSubject> ReadGroup(int sub, const db::Table& sbj, const db::Table& rslt);

GroupSums SubjectSums(int sub, const GroupSubject& s, Averaging rule);
GroupSums GroupTotals(int sub, const QVector<GroupSubject>& subjects, Averaging rule);

// The subject's mean index as a percentage of the group's mean index, rounded (halves to
// even), with a leading blank: " 125"; " 100" when the group's index is 0; empty when the
// subject has no testing. index: 0 aggression (or the anxiety total), 1 hostility.
QString PercentOfGroup(int sub, const GroupSums& subject, const GroupSums& group, int index);

// A name as the grid shows it: a blank before the whole name.
QString GridName(const QString& fio);

}  // namespace wexlin
