/*
 * Stores norm sets as fixed-size binary records in a table and looks up a subject's percentile in
 * them. ChooseNormSet decodes each record, keeps those whose series and time limit fit, takes the
 * age group nearest to the subject, and turns the score into an exact fraction by interpolating
 * between that group's thresholds. Group names hold ages in months and are the only source of the
 * age bounds, so the label functions that convert between months and years must keep a form that
 * ParseGroupBounds can read. The remaining functions list, add, replace and delete stored sets.
 */
#include "RavNorms.h"

#include <algorithm>
#include <QtEndian>
#include <cstdlib>
#include <numeric>

#include "db/Table.h"
#include "text/Codepage.h"
#include "text/Format.h"

namespace matrices {

namespace {

// Byte offsets of the stored layout. A string takes one length byte plus its maximum, so 9 + 49 =
// 58 and 58 + 129 = 187. The 21 names from 220 end at 913, and the integers start at 916, the next
// multiple of four. A change here makes existing records unreadable.
constexpr int kListNmAt = 9, kTitleAt = 58, kSourceAt = 187, kGrNameAt = 220, kPctAt = 916;
constexpr int kListNmMax = 48, kTitleMax = 128, kSourceMax = 32, kGrNameMax = 32;
constexpr int kGrNameSize = kGrNameMax + 1;
constexpr int kPctRows = 8, kPctCols = kNormGroups + 1;

// The length byte is capped at the field's maximum, so a damaged one cannot pull in the next
// field.
QString readShortString(const QByteArray& b, int at, int max) {
    const int len = std::min<int>(quint8(b.at(at)), max);
    return text::fromCp1251(b.mid(at + 1, len));
}

// The text is cut after encoding, since the limit is in bytes. Bytes after the text are left
// untouched; encode relies on its zero-filled buffer for them.
void writeShortString(QByteArray& b, int at, int max, const QString& s) {
    const QByteArray bytes = text::toCp1251(s).left(max);
    b[at] = char(bytes.size());
    for (int i = 0; i < bytes.size(); ++i) b[at + 1 + i] = bytes.at(i);
}

// A bound of a group name: a whole number above 0, else none.
std::optional<int> bound(const QString& s) {
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (!ok || v <= 0) return std::nullopt;
    return v;
}

// Brings the fraction to lowest terms with a positive denominator, which text() relies on. The
// denominator must not be 0, so callers test for that first.
Percentile reduced(qint64 num, qint64 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const qint64 g = std::gcd(std::llabs(num), den);
    return g > 1 ? Percentile{num / g, den / g} : Percentile{num, den};
}

const QString kNoNorms = QStringLiteral("\r\nНормы отсутствуют");

}  // namespace

NormRecord NormRecord::cleared() {
    NormRecord r;
    const int defaults[kPctRows + 1] = {0, 95, 90, 75, 50, 25, 10, 5, 0};
    // Column 0 holds the percent heading of each row; row 8 holds group sizes and has none.
    for (int row = 1; row <= kPctRows; ++row) r.Pct[row][0] = defaults[row];
    return r;
}

std::optional<NormRecord> NormRecord::decode(const QByteArray& b) {
    if (b.size() < kNormRecordSize) return std::nullopt;
    NormRecord r;
    r.Tip = quint8(b.at(0));
    r.Ser = quint8(b.at(1));
    r.Lmt = qFromLittleEndian<qint32>(b.constData() + 4);
    // The cap keeps loops over the groups inside the arrays, whatever the stored byte says.
    r.NPoint = std::min<int>(quint8(b.at(8)), kNormGroups);
    r.ListNm = readShortString(b, kListNmAt, kListNmMax);
    r.Title = readShortString(b, kTitleAt, kTitleMax);
    r.Source = readShortString(b, kSourceAt, kSourceMax);
    for (int j = 1; j <= kNormGroups; ++j)
        r.GrName[j] = readShortString(b, kGrNameAt + (j - 1) * kGrNameSize, kGrNameMax);
    // The table is stored row by row with 22 integers each, column 0 included: row 2, column 1
    // lies at 916 + (22 + 1) * 4 = 1008.
    for (int row = 1; row <= kPctRows; ++row)
        for (int col = 0; col < kPctCols; ++col)
            r.Pct[row][col] = qFromLittleEndian<qint32>(
                b.constData() + kPctAt + ((row - 1) * kPctCols + col) * 4);
    return r;
}

QByteArray NormRecord::encode() const {
    // Starting from zeros makes the unused bytes and string tails the same for equal records.
    QByteArray b(kNormRecordSize, '\0');
    b[0] = char(Tip);
    b[1] = char(Ser);
    qToLittleEndian<qint32>(Lmt, b.data() + 4);
    b[8] = char(std::clamp(NPoint, 0, kNormGroups));
    writeShortString(b, kListNmAt, kListNmMax, ListNm);
    writeShortString(b, kTitleAt, kTitleMax, Title);
    writeShortString(b, kSourceAt, kSourceMax, Source);
    for (int j = 1; j <= kNormGroups; ++j)
        writeShortString(b, kGrNameAt + (j - 1) * kGrNameSize, kGrNameMax, GrName[j]);
    for (int row = 1; row <= kPctRows; ++row)
        for (int col = 0; col < kPctCols; ++col)
            qToLittleEndian<qint32>(Pct[row][col],
                                    b.data() + kPctAt + ((row - 1) * kPctCols + col) * 4);
    return b;
}

// A bound of 0 means that none was readable. "93-98" gives 93 and 98, "150+" gives 150 and
// kOpenEnd, and a name with neither sign gives 0 and 0.
GroupBounds ParseGroupBounds(const NormRecord& r) {
    GroupBounds b;
    for (int j = 1; j <= r.NPoint; ++j) {
        const QString& name = r.GrName[j];
        const int m = name.indexOf(QLatin1Char('-'));
        const int p = name.indexOf(QLatin1Char('+'));
        int low = 0, high = 0;
        if (p >= 0) {
            const int cut = (m >= 0 && m < p) ? m : p;
            low = bound(name.left(cut)).value_or(0);
            high = kOpenEnd;
        } else if (m >= 0) {
            low = bound(name.left(m)).value_or(0);
            // A trailing dash stands for a single age: "96-" gives 96 and 96.
            high = m == name.size() - 1 ? low : bound(name.mid(m + 1)).value_or(0);
            if (low > high) std::swap(low, high);
        }
        b.low[j] = low;
        b.high[j] = high;
    }
    return b;
}

int NearestAgeGroup(const NormRecord& r, const GroupBounds& b, int ageMonths, int* distance) {
    int best = 16777215, result = 1;
    for (int j = 1; j <= r.NPoint; ++j) {
        int d;
        if (b.low[j] > 0 && b.low[j] <= ageMonths && ageMonths <= b.high[j])
            d = 0;
        else if (b.low[j] > 0)
            d = std::abs(b.low[j] + b.high[j] - 2 * ageMonths);
        else
            d = std::abs(b.low[j] + b.high[j] - ageMonths);
        // The strict comparison lets the earlier group win a tie.
        if (d < best) {
            best = d;
            result = j;
        }
    }
    if (distance) *distance = best;
    return result;
}

// Finds the first row whose threshold the score reaches and interpolates towards the row above it.
// Rows run from the highest percent to the lowest, so the search order matters.
Percentile GroupPercentile(const NormRecord& r, int g, int c, int maxScore, int* groupRow) {
    if (g > r.NPoint || g < 1) {
        if (groupRow) *groupRow = 7;
        return {};
    }
    auto P = [&](int row) { return qint64(r.Pct[row][0]); };
    auto S = [&](int row) { return qint64(r.Pct[row][g]); };
    int row = 8;
    for (int k = 1; k <= 7; ++k) {
        if (c >= S(k)) {
            row = k;
            break;
        }
    }
    // A score below the lowest threshold has no row of its own and shares the grade of row 7.
    if (groupRow) *groupRow = row == 8 ? 7 : row;
    // Must come before the threshold tests: the maximum score gives 100 even when it is also a
    // threshold.
    if (c == maxScore) return {100, 1};
    if (row <= 7 && c == S(row)) return {P(row), 1};
    if (row == 1) {
        if (S(1) == maxScore) return {P(1), 1};
        // Above the top threshold the line runs to 100 at maxScore. With 95 at score 50 and a
        // maximum of 60, score 55 gives (95 * 10 + 5 * 5) / 10 = 97.5.
        const qint64 den = maxScore - S(1);
        return reduced(P(1) * den + (c - S(1)) * (100 - P(1)), den);
    }
    if (row <= 7) {
        // Thresholds of one column do not rise, so the step above is never 0 here.
        const qint64 den = S(row - 1) - S(row);
        if (den == 0) return {P(row), 1};
        // With 75 at score 15 and 50 at score 10, score 12 gives (50 * 5 + 2 * 25) / 5 = 60.
        return reduced(P(row) * den + (c - S(row)) * (P(row - 1) - P(row)), den);
    }
    if (S(7) == 0) return {};
    // Below the last threshold the line runs down to 0 at score 0: with 5 at score 2, score 1
    // gives 2.5.
    return reduced(c * P(7), S(7));
}

QString Percentile::text() const {
    // Tenths, rounded half to even, from the exact fraction (never negative).
    qint64 q = num * 10 / den;
    const qint64 rem = num * 10 % den;
    // On an exact tie only an odd tenth moves up: 1/4 gives 0.2 and 3/4 gives 0.8.
    if (2 * rem > den || (2 * rem == den && q % 2 != 0)) q += 1;
    QString s = QString::number(q / 10);
    if (q % 10 != 0) s += text::decimalSeparator() + QString::number(q % 10);
    return s;
}

QString IntellGrade(int row) {
    static const char* const grades[] = {
        "", "Суперинтеллект ", "Очень высокий ", "Высокий интеллект ", "Чуть выше среднего ",
        "Чуть ниже среднего ", "Низкий интеллект ", "Очень низкий "};
    return row >= 1 && row <= 7 ? QString::fromUtf8(grades[row]) : QString();
}

// Lmt packs a range of limits. The plain form uses two 16-bit halves, low then high; with quilden,
// series 1 has the upper two bytes and any other series the lower two.
bool LimitMatches(const NormRecord& r, int series, bool quilden, int limitMinutes) {
    const quint32 lmt = quint32(r.Lmt);
    int low, high;
    if (!quilden) {
        low = int((lmt >> 16) & 0xFFFF);
        high = int(lmt & 0xFFFF);
        limitMinutes &= 0xFFF;
    } else if (series == 1) {
        low = int((lmt >> 24) & 0xFF);
        high = int((lmt >> 16) & 0xFF);
    } else {
        low = int((lmt >> 8) & 0xFF);
        high = int(lmt & 0xFF);
    }
    // Without a low end the field is one exact limit, not a range from 0: a stored 40 matches 40
    // but not 30.
    if (low == 0) return limitMinutes == high;
    return low <= limitMinutes && limitMinutes <= high;
}

NormChoice ChooseNormSet(db::Table& norms, const NormQuery& q) {
    NormChoice choice;
    // The text keeps the two-line shape of a found result, with the percentile line left blank.
    choice.text = kNoNorms;
    if (q.ageMonths <= 0 || !norms.isOpen()) return choice;
    int best = 16777215, k = 0;
    norms.disableControls();
    const qint64 keep = norms.currentKey();
    for (norms.first(); !norms.eof(); norms.next()) {
        const std::optional<NormRecord> r = NormRecord::decode(norms.asBytes(QStringLiteral("fld")));
        if (!r) {
            choice.unreadable << norms.currentKey();
            continue;
        }
        if (r->Ser != q.series) continue;
        // Counted before the tests below, so that chosenNormIndex is the position among all
        // readable sets of the series, as NormSetsOfSeries lists them. Moving this line down would
        // make the index point at another set.
        ++k;
        if (r->Tip != 0 || r->NPoint < 1) continue;
        if (!LimitMatches(*r, q.series, q.quilden, q.limitMinutes)) continue;
        const GroupBounds b = ParseGroupBounds(*r);
        int distance = 0;
        const int g = NearestAgeGroup(*r, b, q.ageMonths, &distance);
        // Sets are compared by their nearest group, and the first one in table order wins a tie.
        if (distance < best) {
            best = distance;
            choice.chosenGroup = g;
            choice.chosenNormIndex = k - 1;
            choice.record = *r;
        }
    }
    // The scan moves the table's cursor, so it is put back before the controls are enabled again.
    if (keep) norms.locateKey(keep);
    norms.enableControls();
    if (choice.chosenGroup > 0) {
        choice.percentile = GroupPercentile(choice.record, choice.chosenGroup, q.score, q.maxScore,
                                            &choice.groupRow);
        choice.text = choice.percentile.text() + QStringLiteral("\r\n") + IntellGrade(choice.groupRow);
    }
    return choice;
}

namespace {

// Months appear only when there are some: 96 gives "8" and 93 gives "7(9)".
QString years(int months) {
    QString s = QString::number(months / 12);
    if (months % 12 > 0) s += QLatin1Char('(') + QString::number(months % 12) + QLatin1Char(')');
    return s;
}

// Years with the months always written: 96 gives "8(0)".
QString yearsAndMonths(const QString& months) {
    bool ok = false;
    const int m = months.trimmed().toInt(&ok);
    // A part that is not a number is passed through, so names made of words survive the
    // conversion.
    if (!ok) return months.trimmed();
    return QString::number(m / 12) + QLatin1Char('(') + QString::number(m % 12) + QLatin1Char(')');
}

const QString kFld = QStringLiteral("fld");
const QString kBuiltIn = QStringLiteral("BuiltIn");

}  // namespace

// Builds the label from bounds in months and falls back to the name when both are 0. For example,
// 93 and 98 give "7(9)-8(2)", 96 with an open end gives "8+", and a lone upper bound is written
// without a dash.
QString MakeGroupLabel(int low, int high, const QString& name) {
    if (low == 0 && high == 0) return name;
    QString label;
    if (low > 0) label = years(low);
    if (high == kOpenEnd) {
        label += QLatin1Char('+');
    } else if (high > 0) {
        if (low > 0) label += QLatin1Char('-');
        label += years(high);
    }
    return label;
}

QString GroupNameToYears(const QString& months) {
    if (months.isEmpty()) return {};
    const int dash = months.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        return yearsAndMonths(months.left(dash)) + QLatin1Char('-') +
               yearsAndMonths(months.mid(dash + 1));
    const int plus = months.indexOf(QLatin1Char('+'));
    if (plus >= 0) return yearsAndMonths(months.left(plus)) + QLatin1Char('+');
    return yearsAndMonths(months);
}

// The reverse of GroupNameToYears for age forms: "7(9)-8(2)" gives 7 * 12 + 9 = 93 and 8 * 12 + 2
// = 98, hence "93-98".
QString GroupNameToMonths(const QString& years) {
    // A name of words (a set that came with the database) is no age form: kept as it is.
    if (std::any_of(years.cbegin(), years.cend(), [](QChar c) { return c.isLetter(); }))
        return years;
    const bool open = years.contains(QLatin1Char('+'));
    // Each bound is "years(months)"; its digits are read by their place, so a bound left blank
    // stays 0 whatever the other one holds.
    auto months = [](const QString& part) {
        const int paren = part.indexOf(QLatin1Char('('));
        auto number = [](const QString& digits) {
            int v = 0;
            for (QChar c : digits)
                if (c.isDigit()) v = v * 10 + c.digitValue();
            return v;
        };
        if (paren < 0) return number(part) * 12;
        return number(part.left(paren)) * 12 + number(part.mid(paren + 1));
    };
    QString plain = years;
    plain.remove(QLatin1Char('+'));
    const int dash = plain.indexOf(QLatin1Char('-'));
    const int low = months(dash < 0 ? plain : plain.left(dash));
    const int high = dash < 0 ? 0 : months(plain.mid(dash + 1));
    // An open group keeps only its lower bound; anything typed after a dash is dropped.
    if (open) return QString::number(low) + QLatin1Char('+');
    if (low == 0 && high == 0) return {};
    return QString::number(low) + QLatin1Char('-') + QString::number(high);
}

QVector<StoredNormSet> ReadNormSets(const db::Table& norms) {
    QVector<StoredNormSet> sets;
    if (!norms.isOpen()) return sets;
    // The mark column may be absent, in which case no set counts as built in.
    const bool marked = norms.hasField(kBuiltIn);
    const QStringList fields = marked ? QStringList{kFld, kBuiltIn} : QStringList{kFld};
    const QVector<qint64>& keys = norms.keys();
    sets.reserve(keys.size());
    norms.forEach(fields, [&](const QVariantList& row) {
        StoredNormSet s;
        // The number of sets so far serves as the row index into keys, so each row must append
        // exactly one entry, readable or not.
        s.key = keys.value(sets.size());
        s.builtIn = marked && row.value(1).toBool();
        const std::optional<NormRecord> r = NormRecord::decode(row.value(0).toByteArray());
        s.readable = r.has_value();
        s.record = r ? *r : NormRecord::cleared();
        sets << s;
        return true;
    });
    return sets;
}

// Keeps table order and drops unreadable sets, which is what chosenNormIndex counts on.
QVector<StoredNormSet> NormSetsOfSeries(const QVector<StoredNormSet>& all, int series) {
    QVector<StoredNormSet> out;
    for (const StoredNormSet& s : all)
        if (s.readable && s.record.Ser == series) out << s;
    return out;
}

QString UnreadableSetsText(const QVector<StoredNormSet>& all) {
    QStringList numbers;
    for (int i = 0; i < all.size(); ++i)
        if (!all[i].readable) numbers << QString::number(i + 1);
    if (numbers.isEmpty()) return {};
    return QStringLiteral("Нормы № ") + numbers.join(QStringLiteral(", ")) +
           QStringLiteral(" в таблице норм повреждены и не используются.");
}

qint64 AppendNormSet(db::Table& norms, const NormRecord& r, bool builtIn) {
    norms.append();
    norms.setBytes(kFld, r.encode());
    if (norms.hasField(kBuiltIn)) norms.setValue(kBuiltIn, builtIn);
    try {
        norms.post();
    } catch (const db::Error&) {
        // Discards the pending row before the error goes on to the caller, so the table is not
        // left in the middle of an insert.
        norms.cancel();
        throw;
    }
    return norms.currentKey();
}

// Only the record field is written, so the row keeps its key and its BuiltIn mark. A missing key
// is an error here, whereas DeleteNormSet just returns false.
void ReplaceNormSet(db::Table& norms, qint64 key, const NormRecord& r) {
    if (!norms.locateKey(key))
        throw db::Error(db::ErrorKind::Other, QStringLiteral("Нормы не найдены в таблице норм."));
    norms.edit();
    norms.setBytes(kFld, r.encode());
    try {
        norms.post();
    } catch (const db::Error&) {
        norms.cancel();
        throw;
    }
}

bool DeleteNormSet(db::Table& norms, qint64 key) {
    if (!norms.locateKey(key)) return false;
    // Built-in sets are refused; without the mark column any set found can be deleted.
    if (norms.hasField(kBuiltIn) && norms.asBool(kBuiltIn)) return false;
    norms.remove();
    return true;
}

}  // namespace matrices
