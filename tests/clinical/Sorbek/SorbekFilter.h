#pragma once
// The criteria of the battery's subject filter: their 264-byte block in the options record, the
// filter text of the card-index criteria (attributes, sex, birth dates) and the row test of the
// age and testing-status criteria.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>
#include <array>

namespace sorbek {

struct FilterBlock {
    std::array<bool, 10> on{};           // 1..6 attribute groups, 7 sex, 8 birth date, 9 age, 10 status
    std::array<QVector<int>, 6> values;  // at most 8 NoPro per group
    int sex = 0;                         // 0 "мужской", 1 "женский"
    QDate birthFrom, birthTo;
    int ageFrom = 0, ageTo = 99;
    int status = 0;  // 0 tested, 1 with a complete testing, 2 not tested

    static FilterBlock defaults(const QDate& today);
    static FilterBlock fromBytes(const QByteArray& bytes, const QDate& today);
    QByteArray toBytes() const;
};

inline constexpr int kMaxFilterValues = 8;

// The filter text of switches 1..8 (empty when none applies); dates as dd.mm.yyyy.
QString BuildFilterText(const FilterBlock& b);

// Status code of a testing row for the status criterion.
int RowStatusCode(bool complete, int summ, int status);

struct FilterRow {
    bool complete = false;
    int summ = 0;
    int age = 0;
};
// Whether a subject with these testing rows passes the age and status criteria.
bool SubjectPassesRows(const FilterBlock& b, const QVector<FilterRow>& rows);

}  // namespace sorbek
