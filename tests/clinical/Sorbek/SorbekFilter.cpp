/*
 * Carries the subject filter's criteria between three forms: the FilterBlock structure, its
 * little-endian byte block and a filter text. BuildFilterText covers switches on[0] to on[7],
 * while SubjectPassesRows tests on[8] and on[9] against testing rows, so a full filter needs both.
 * fromBytes and toBytes share fixed offsets and must be changed together.
 */
#include "SorbekFilter.h"

#include <QtEndian>
#include <cstring>

namespace sorbek {

namespace {

// Dates are stored as day counts from this date, the zero of Delphi and OLE dates; 1 January 2000
// is 36526. An invalid date is written as 0 and therefore reads back as 30.12.1899, not as
// invalid.
const QDate kDayZero(1899, 12, 30);

double dayNumber(const QDate& d) { return d.isValid() ? double(kDayZero.daysTo(d)) : 0; }

QDate fromDayNumber(double n) { return kDayZero.addDays(qint64(n)); }

QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// With drop the last character of a non-empty text goes; then ") and (" joins, or "(" starts.
void appendJoin(QString& text, bool drop) {
    // The dropped character is the closing bracket, which the join puts back: "((Group1=3))"
    // becomes "((Group1=3)) and (".
    if (drop && !text.isEmpty()) text.chop(1);
    text += text.isEmpty() ? QStringLiteral("(") : QStringLiteral(") and (");
}

}  // namespace

FilterBlock FilterBlock::defaults(const QDate& today) {
    FilterBlock b;
    b.birthFrom = QDate(1907, 1, 1);
    b.birthTo = today;
    return b;
}

FilterBlock FilterBlock::fromBytes(const QByteArray& bytes, const QDate& today) {
    if (bytes.size() < 264) return defaults(today);
    const char* p = bytes.constData();
    FilterBlock b;
    for (int i = 0; i < 10; ++i) b.on[i] = p[i] != 0;
    // Each group takes 36 bytes: a 32-bit count and eight 32-bit values. The sixth starts at 12 +
    // 36 * 5 = 192 and ends at 228, where sex begins.
    for (int g = 0; g < 6; ++g) {
        const char* at = p + 12 + 36 * g;
        // Clamping a damaged count keeps the reads inside the group's own 36 bytes.
        const int count = std::clamp(qFromLittleEndian<qint32>(at), 0, kMaxFilterValues);
        for (int i = 0; i < count; ++i) b.values[g] << qFromLittleEndian<qint32>(at + 4 + 4 * i);
    }
    b.sex = qFromLittleEndian<qint32>(p + 228) == 1 ? 1 : 0;
    double from = 0, to = 0;
    // Copied bytewise because the buffer gives no promise of alignment for a double.
    std::memcpy(&from, p + 232, 8);
    std::memcpy(&to, p + 240, 8);
    b.birthFrom = fromDayNumber(qFromLittleEndian(from));
    b.birthTo = fromDayNumber(qFromLittleEndian(to));
    b.ageFrom = std::clamp(qFromLittleEndian<qint32>(p + 248), 0, 99);
    b.ageTo = std::clamp(qFromLittleEndian<qint32>(p + 252), 0, 99);
    b.status = std::clamp(qFromLittleEndian<qint32>(p + 256), 0, 2);
    return b;
}

QByteArray FilterBlock::toBytes() const {
    QByteArray out(264, '\0');
    char* p = out.data();
    for (int i = 0; i < 10; ++i) p[i] = on[i] ? 1 : 0;
    for (int g = 0; g < 6; ++g) {
        char* at = p + 12 + 36 * g;
        // Values after the eighth are not stored; writing them would run into the next group.
        const int count = std::min<int>(values[g].size(), kMaxFilterValues);
        qToLittleEndian<qint32>(count, at);
        for (int i = 0; i < count; ++i) qToLittleEndian<qint32>(values[g][i], at + 4 + 4 * i);
    }
    qToLittleEndian<qint32>(sex, p + 228);
    const double from = qToLittleEndian(dayNumber(birthFrom)), to = qToLittleEndian(dayNumber(birthTo));
    std::memcpy(p + 232, &from, 8);
    std::memcpy(p + 240, &to, 8);
    qToLittleEndian<qint32>(ageFrom, p + 248);
    qToLittleEndian<qint32>(ageTo, p + 252);
    qToLittleEndian<qint32>(status, p + 256);
    // fromBytes does not read this byte, so it has no effect on the round trip.
    p[260] = 1;
    return out;
}

QString BuildFilterText(const FilterBlock& b) {
    QString text;
    for (int g = 0; g < 6; ++g) {
        // A group switched on without values adds nothing, which avoids an empty pair of brackets.
        if (!b.on[g] || b.values[g].isEmpty()) continue;
        // Nothing is dropped here because the previous group is still open, as in "((Group1=3) or
        // (Group1=5)"; the join closes it, and the line after the loop closes the last group.
        appendJoin(text, false);
        for (int i = 0; i < b.values[g].size(); ++i)
            text += (i == 0 ? QStringLiteral("(") : QStringLiteral(" or (")) +
                    QStringLiteral("Group%1=%2)").arg(g + 1).arg(b.values[g][i]);
    }
    if (!text.isEmpty()) text += u')';
    if (b.on[6]) {
        appendJoin(text, true);
        text += QStringLiteral("Sex='") + (b.sex == 0 ? QStringLiteral("м") : QStringLiteral("ж")) +
                QStringLiteral("')");
    }
    if (b.on[7]) {
        appendJoin(text, true);
        const QString from = dateText(b.birthFrom), to = dateText(b.birthTo);
        // Equal dates select that single day. Reversed dates select births strictly outside the
        // range, and the extra brackets keep the "or" from splitting the "and" chain.
        if (b.birthTo >= b.birthFrom)
            text += QStringLiteral("BDay>='") + from + QStringLiteral("') and ('") + to +
                    QStringLiteral("'>=BDay)");
        else
            text += QStringLiteral("('") + to + QStringLiteral("'>BDay) or (BDay>'") + from +
                    QStringLiteral("'))");
    }
    return text;
}

// The result has meaning only when compared with the status asked for: equal means the row fits. A
// complete row fits 0 and 1, a partial one only 0, and an empty one (summ 0) only 2, since for 0
// it yields 1 and for 1 it yields 0.
int RowStatusCode(bool complete, int summ, int status) {
    if (complete) return status == 1 ? 1 : 0;
    if (summ != 0) return 0;
    return status == 0 ? 1 : status == 1 ? 0 : 2;
}

bool SubjectPassesRows(const FilterBlock& b, const QVector<FilterRow>& rows) {
    // Without rows there is no age to test, so the age switch is ignored and only the status
    // decides.
    if (rows.isEmpty()) return !b.on[9] || b.status == 2;
    for (const FilterRow& r : rows) {
        const bool age = !b.on[8] || (b.ageFrom <= b.ageTo && b.ageFrom <= r.age && r.age <= b.ageTo);
        const bool status = !b.on[9] || RowStatusCode(r.complete, r.summ, b.status) == b.status;
        // One row must meet both criteria. With ages 20 to 30 and status 1, a partial row aged 25
        // and a complete one aged 35 do not pass together.
        if (age && status) return true;
    }
    return false;
}

}  // namespace sorbek
