#pragma once
// The sample that the factor family's statistics windows walk: the subjects of the card index
// as it shows them (filter and order) with their result rows, each row's answers decoded and
// scored in memory. The walk streams a batch of subjects at a time and writes nothing (a row in
// the older coding is converted only when the main window shows it).

#include <QString>
#include <QVector>
#include <functional>

#include "Scoring.h"

namespace db {
class Table;
}

namespace factor {

struct SampleRow {
    qint64 noT = 0;
    int age = 0;  // months
    int answered = 0;
    bool complete = false;
    RawScores raw;
};

struct SampleSubjectRows {
    int noSbj = 0;
    QString fio;
    QString sex;
    int intComm = 0;  // the marked row
    QVector<SampleRow> rows;
    // The marked row's position among rows, -1 when none is marked.
    int markedRow() const;
};

// visit may return false to stop. Database errors pass on.
void ForEachSampleSubject(const db::Table& sbj, const db::Table& rslt, int variant,
                          const std::function<bool(const SampleSubjectRows&)>& visit);

// Means and SDs (x 100, divisor 100) of the raw scores of every row with an answer; the number
// of rows used goes to *count.
struct RawNorm {
    QVector<qint32> means100, sds100;
    int count = 0;
};
RawNorm SampleRawNorm(const db::Table& sbj, const db::Table& rslt, int variant);

// Mean stens (x 100) under bounds, each row weighted by its share of answered items; empty when
// no row has an answer.
QVector<qint32> SampleMeanStens(const db::Table& sbj, const db::Table& rslt, int variant,
                                const QVector<StenBounds>& bounds, int* count = nullptr);

}  // namespace factor
