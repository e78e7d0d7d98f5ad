/*
 * Turns the answer codes of one testing into packed scale slots, compares them with norms and
 * formats them as text. BuildScaleKeys lays out the item keys in rows, and ComputeBatteryScales
 * sums those rows and divides them into slots, from which bars, percentiles, texts and sample
 * statistics are worked out. They share one row layout: 0 is the total, 1..lastSub the subscales,
 * then three indices (mean, count of positive answers, mean of the positive ones) and the counting
 * row. Only the two accumulators keep state between calls.
 */
#include "SorbekScoring.h"

#include <QLocale>
#include <cmath>

#include "text/Format.h"

namespace sorbek {

using ptsd::ScaleSlot;
using Slots = std::array<ScaleSlot, ptsd::kSlotCount>;

// Code 0 (not answered) and codes above 11 leave before the table is indexed with code - 1. Kinds
// 5 to 8 give just 1 or 0, so that a row sum becomes a count; the other scoring kinds grade the
// answer. Kind 4 runs backwards: codes 1, 2, 3 give 2, 1, 0.
int KeyKindPoints(int kind, int code) {
    if (code < 1 || code > 11) return 0;
    switch (kind) {
        case 1: {
            static const int p[] = {0, 1, 3, 5};
            return code <= 4 ? p[code - 1] : 0;
        }
        case 2: return code <= 5 ? code - 1 : 0;
        case 3: return code - 1;
        case 4: return code <= 3 ? 3 - code : 0;
        case 5: return code <= 5 ? 1 : 0;
        case 6: return code >= 3 && code <= 5 ? 1 : 0;
        case 7: return code >= 2 && code <= 5 ? 1 : 0;
        case 8: return code >= 2 ? 1 : 0;
        case 9: return code <= 5 ? code : 0;
        default: return 0;
    }
}

namespace {

QVector<KeyEntry> allItems(int items, int kind) {
    QVector<KeyEntry> row;
    for (int k = 1; k <= items; ++k) row.append({k, kind});
    return row;
}

QVector<KeyEntry> listed(std::initializer_list<int> items, int kind) {
    QVector<KeyEntry> row;
    for (int k : items) row.append({k, kind});
    return row;
}

QVector<KeyEntry> range(int from, int to, int kind) {
    QVector<KeyEntry> row;
    for (int k = from; k <= to; ++k) row.append({k, kind});
    return row;
}

// The children's interview scores its item 41 reversed.
QVector<KeyEntry> withItem41Reversed(QVector<KeyEntry> row) {
    for (KeyEntry& e : row)
        if (e.item == 41) e.kind = 4;
    return row;
}

// The named subscale rows 1..LastSub of an instrument.
QVector<QVector<KeyEntry>> subscaleRows(int noExp) {
    // The position in the returned list is the subscale number less one, since BuildScaleKeys
    // copies entry r - 1 into row r. Reordering the lists would shift scores to other scale names.
    switch (noExp) {
        case ptsd::kScl90:
            return {listed({1, 4, 12, 27, 40, 42, 48, 49, 52, 53, 56, 58}, 3),
                    listed({3, 9, 10, 28, 38, 45, 46, 51, 55, 65}, 3),
                    listed({6, 21, 34, 36, 37, 41, 61, 69, 73}, 3),
                    listed({5, 14, 15, 20, 22, 26, 29, 30, 31, 32, 54, 71, 79}, 3),
                    listed({2, 17, 23, 33, 39, 57, 72, 78, 80, 86}, 3),
                    listed({11, 24, 63, 67, 74, 81}, 3),
                    listed({13, 25, 47, 50, 70, 75, 82}, 3),
                    listed({8, 18, 43, 68, 76, 83}, 3),
                    listed({7, 16, 35, 62, 77, 84, 85, 87, 88, 90}, 3),
                    listed({19, 44, 59, 60, 64, 66, 89}, 3)};
        case ptsd::kBdi: return {range(1, 13, 3), range(14, 21, 3)};
        case 1:
            return {listed({1, 2, 3, 6, 9, 16, 20}, 1), listed({5, 7, 8, 11, 12, 13, 17, 22}, 1),
                    listed({4, 10, 14, 15, 18, 19, 21}, 1)};
        case 2:
        case 3: {
            QVector<KeyEntry> direct = listed({1, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 18, 20,
                                               21, 23, 25, 26, 28, 29, 31, 32, 33, 35},
                                              9);
            if (noExp == 3) direct += listed({36, 37, 38, 39}, 9);
            return {direct, listed({2, 6, 11, 17, 19, 22, 24, 27, 30, 34}, 9)};
        }
        case 5:
            return {range(1, 5, 3),
                    range(6, 13, 3) + listed({18}, 3),
                    withItem41Reversed(listed({23, 25, 28, 29, 30, 31, 32, 33, 40, 41, 42}, 3)),
                    range(14, 17, 3) + listed({20, 21, 22, 37, 38, 39}, 3),
                    listed({19, 24, 26, 27, 34, 35, 36}, 3),
                    {}};
        case 6:
            return {range(1, 5, 3),
                    listed({6, 8, 17, 24, 27, 28, 30}, 3),
                    listed({9, 10, 12, 14, 19, 21, 23, 25, 26, 31, 32, 33, 35}, 3),
                    listed({7, 11, 13, 18, 22, 34}, 3),
                    listed({15, 16, 20, 29}, 3),
                    {}};
        case 7: return {allItems(38, 5), allItems(38, 6), allItems(38, 9)};
        default: return {};
    }
}

// The kind of the total and of the mean indices.
int totalKind(int noExp) {
    switch (noExp) {
        case 1: return 1;
        case 2:
        case 3:
        case 7:
        case 8: return 9;
        default: return 3;
    }
}

// The option whose points are the item's highest (the option count, one less where the
// instrument's last option is no answer in points).
int highestOption(const BatteryKeys& keys, int item) {
    const int options = ptsd::instrument(keys.noExp).options;
    if (keys.noExp == 7) return options - 1;
    if (keys.noExp == 10 && (item == 3 || item == 4)) return options - 1;
    if (keys.noExp == 5 && item == 41) return 1;
    return options;
}

}  // namespace

BatteryKeys BuildScaleKeys(int noExp) {
    const ptsd::Instrument& in = ptsd::instrument(noExp);
    BatteryKeys k;
    k.noExp = in.noExp;
    k.lastSub = in.lastSub();
    k.items = in.items;
    k.maxPoints = in.maxPoints;
    k.countRow = k.lastSub + 4;
    k.abbr = ptsd::scaleAbbr(in.noExp);
    if (in.noExp == 0) return k;  // the clinician's scale has no keys

    const int kind = totalKind(in.noExp);
    QVector<KeyEntry> total = allItems(in.items, kind);
    if (in.noExp == 5) total = withItem41Reversed(total);
    k.rows.resize(k.countRow + 1);
    k.rows[0] = total;
    const QVector<QVector<KeyEntry>> subs = subscaleRows(in.noExp);
    for (int r = 1; r <= k.lastSub && r - 1 < subs.size(); ++r) k.rows[r] = subs[r - 1];
    // The total goes in twice more because the general mean and the mean of positive answers share
    // its sum and differ by divisor alone.
    k.rows[k.lastSub + 1] = total;
    // One point per positive answer makes this row's sum a count.
    k.rows[k.lastSub + 2] = allItems(in.items, in.noExp == 7 ? 7 : 8);
    k.rows[k.lastSub + 3] = total;
    k.rows[k.countRow] = allItems(in.items, 0);

    for (int r = 1; r <= k.lastSub; ++r)
        for (const KeyEntry& e : k.rows[r])
            k.maxValues[r] += KeyKindPoints(e.kind, highestOption(k, e.item));
    // The 2 taken off for instrument 10 are the one point less that highestOption allows for each
    // of its items 3 and 4.
    k.maxValues[0] = in.maxPoints * in.items - (in.noExp == 10 ? 2 : 0);
    k.maxValues[k.lastSub + 1] = in.maxPoints;
    k.maxValues[k.lastSub + 3] = in.maxPoints;
    k.maxValues[k.lastSub + 2] = in.items;
    k.maxValues[k.countRow] = in.items;
    // These subscales are shown as means, so the sums from the loop above are replaced by the
    // maximum of a single item. Run before that loop, the value would be added to.
    if (in.noExp == ptsd::kScl90)
        for (int r = 1; r <= k.lastSub; ++r) k.maxValues[r] = in.maxPoints;
    if (in.noExp == 7) {
        k.maxValues[1] = in.items;
        k.maxValues[2] = in.items;
        k.maxValues[k.lastSub] = in.maxPoints;
    }
    if (in.noExp == 5 || in.noExp == 6) k.maxValues[k.lastSub] = in.maxPoints * (in.items - 5);
    return k;
}

int AnsweredItems(const BatteryKeys& keys, const AnswerCodes& answers) {
    int n = 0;
    for (int k = 1; k <= keys.items && k <= ptsd::kMaxItems; ++k)
        if (answers[k] != 0) ++n;
    return n;
}

namespace {

// round(num / den), halves to even, for den > 0 and num >= 0.
int roundRatioHalfEven(qint64 num, qint64 den) {
    qint64 q = num / den;
    const qint64 rem = num % den;
    if (2 * rem > den || (2 * rem == den && (q & 1))) ++q;
    return int(q);
}

}  // namespace

// Runs in three passes: points and counts per row, then divisors, then slots. The divisors of the
// indices are taken from the sums and counts of other rows, so the rows must be summed first.
BatteryResult ComputeBatteryScales(const BatteryKeys& keys, const AnswerCodes& answers) {
    BatteryResult r;
    if (keys.rows.isEmpty()) return r;
    for (int row = 0; row <= keys.countRow; ++row)
        for (const KeyEntry& e : keys.rows[row]) {
            if (e.item <= 0 || e.item > ptsd::kMaxItems) continue;
            const int a = answers[e.item];
            if (a <= 0) continue;
            // The counting row has kind 0, worth no points, so it adds 1 per answer directly; its
            // sum and its count both end as the number of answered items.
            if (row == keys.countRow) {
                ++r.rowSum[row];
                ++r.rowCount[row];
                continue;
            }
            const int p = KeyKindPoints(e.kind, a);
            // For the total and the subscales an answer worth 0 counts too; in the index rows just
            // the answers with points do.
            if (row <= keys.lastSub || p != 0) ++r.rowCount[row];
            r.rowSum[row] += p;
        }
    const int ls = keys.lastSub;
    r.divisors[0] = r.rowCount[0] * keys.maxPoints;
    for (int i = 1; i <= ls; ++i) r.divisors[i] = r.rowCount[i];
    // The general mean is divided by the answered items, the mean of positive answers by the
    // number of positive ones: 39 points over 21 answers, 13 of them positive, give 1.86 and 3.00.
    r.divisors[ls + 1] = r.rowSum[keys.countRow];
    r.divisors[ls + 2] = r.rowCount[keys.countRow];
    r.divisors[ls + 3] = r.rowSum[ls + 2];

    const bool meanSubscales = keys.noExp == ptsd::kScl90;
    for (int i = 0; i <= ls + 3 && i < ptsd::kSlotCount; ++i) {
        if (i == 0 || i == ls + 2) {
            r.scaleSlots[i] = ScaleSlot::make(r.rowSum[i] * 100, 1);
        } else if (i > ls || meanSubscales) {
            const int d = r.divisors[i];
            r.scaleSlots[i] = d > 0 ? ScaleSlot::make(roundRatioHalfEven(qint64(r.rowSum[i]) * 100, d), d)
                               : ScaleSlot{};
        } else {
            // An unanswered subscale stays 0 as a whole, while one answered without points gets
            // value 0 with divisor 1, so the divisor tells them apart.
            r.scaleSlots[i] = r.rowCount[i] > 0 ? ScaleSlot::make(r.rowSum[i] * 100, 1) : ScaleSlot{};
        }
    }
    return r;
}

// Gives the share of the maximum reached. The total is measured against the full item count, so
// unanswered items lower it, while the other values use their own divisors. With 90 answers of 1
// point out of 4, a mean gives 1 / 4 = 0.25.
double MaxComparison(const BatteryKeys& keys, const BatteryResult& r, int i, int answered) {
    if (i > keys.lastSub + 3 || answered <= 0 || keys.maxPoints <= 0) return 0;
    if (i == 0) return double(r.rowSum[0]) / (keys.maxPoints * keys.items);
    const int d = r.divisors[i];
    double v = d > 0 ? double(r.rowSum[i]) / d : 0;
    if (i != keys.lastSub + 2) v /= keys.maxPoints;
    return v;
}

namespace {

// 10^7 × (Φ(x) − 0.5) for x = k/10 and k/10 + 0.09, k = 0..29, Φ rounded to 5 decimals.
constexpr int kNormTable[60] = {
    0,       358600,  398300,  753500,  792600,  1140900, 1179100, 1517300, 1554200, 1879300,
    1914600, 2224000, 2257500, 2549000, 2580400, 2852400, 2881400, 3132700, 3159400, 3389100,
    3413400, 3621400, 3643300, 3829800, 3849300, 4014700, 4032000, 4177400, 4192400, 4318900,
    4331900, 4440800, 4452000, 4544900, 4554300, 4632700, 4640700, 4706200, 4712800, 4767000,
    4772500, 4816900, 4821400, 4857400, 4861000, 4889900, 4892800, 4915800, 4918000, 4936100,
    4937900, 4952000, 4953400, 4964300, 4965300, 4973600, 4974400, 4980700, 4981300, 4986100};
// The same for x = 3.0, 3.5, 4.0, 4.5, 5.0.
constexpr int kNormTail[5] = {4986500, 4997674, 4999683, 4999966, 4999997};

}  // namespace

// Rounds z to hundredths, looks up the distance from 0.5 and adds or subtracts it by sign. For
// 1.96, b is 196, so k = 19 and r = 6: entries 38 and 39 give 4712800 + 54200 × 6 / 9, about
// 0.4749, and the result is 0.9749.
double NormalCdf(double z) {
    const int n = text::roundHalfEven(z * 100);
    const int b = std::abs(n);
    double c;
    // This case has to be caught first: at b = 500 j would be 4 and kNormTail[j + 1] would lie
    // past the end.
    if (b >= 500) {
        c = 0.5;
    } else if (b < 300) {
        const int k = b / 10, r = b % 10;
        // The two entries of a pair lie 0.09 apart, hence the 9: r = 9 reaches the second entry,
        // and the next hundredth starts a new pair.
        c = (kNormTable[2 * k] + (kNormTable[2 * k + 1] - kNormTable[2 * k]) * r / 9.0) * 1e-7;
    } else {
        const int j = (b - 300) / 50, r = (b - 300) % 50;
        c = (kNormTail[j] + (kNormTail[j + 1] - kNormTail[j]) * r / 50.0) * 1e-7;
    }
    return n >= 0 ? 0.5 + c : std::abs(0.5 - c);
}

std::optional<double> NormPercentile(int v100, qint32 mean100, qint32 sd100) {
    if ((quint32(mean100) & 0xF0000000u) != 0 || sd100 <= 0) return std::nullopt;
    const double z = (double(v100) - mean100) / (double(sd100) + 1e-7);
    return NormalCdf(z);
}

bool TenthScaled(int noExp, int lastSub, int i) {
    return noExp == ptsd::kDes && (i <= 1 || i == 3) && i != lastSub + 2;
}

QString ScaleValueText(const BatteryKeys& keys, const Slots& scaleSlots, int i, bool multiLine,
                       double barPercent, bool withP) {
    const QString sep = multiLine ? QStringLiteral("\r") : QStringLiteral("  ");
    const int ls = keys.lastSub;
    const QString name = i > ls ? ptsd::indexNames().value(i - ls - 1)
                                : ptsd::scaleNames(keys.noExp).value(i);
    const qint64 v = i < ptsd::kSlotCount ? scaleSlots[i].value100() : 0;
    // Dividing by 1000 instead of 100 moves the point one further left: 14000 shows as 14.0, not
    // 140.
    const bool tenth = TenthScaled(keys.noExp, ls, i);
    QString value;
    if (i == 0)
        value = tenth ? text::formatFraction(v, 1000, 1) : text::formatFraction(v, 100, 0);
    else if (i == ls + 2)
        value = text::formatFraction(v, 100, 0);
    else if (i > ls || keys.noExp == ptsd::kScl90)
        value = text::formatFraction(v, tenth ? 1000 : 100, 2);
    else
        value = text::formatFraction(v, 100, 0);
    return name + sep + value +
           text::format(QStringLiteral(" (") + (withP ? QStringLiteral("p=") : QString()) +
                            QStringLiteral("%0.2F"),
                        {barPercent}) +
           QStringLiteral("%)");
}

QStringList ResultTextLines(const BatteryKeys& keys, const Slots& scaleSlots, const QString& comparison,
                            const QVector<double>& barPercents, const QVector<bool>& withP,
                            int answered) {
    QStringList out{QString(), QString(),
                    QStringLiteral("Результаты по отношению к \"") + comparison + '"', QString()};
    for (int i = 0; i <= keys.lastSub + 3; ++i)
        out << ScaleValueText(keys, scaleSlots, i, false, barPercents.value(i), withP.value(i));
    out << QString()
        << text::format(QStringLiteral("Выполнено заданий %D из %D"), {answered, keys.items})
        << QString();
    return out;
}

QStringList HistoryHeaderLines(const HistoryCard& c) {
    QStringList out{c.shortName,
                    QString(),
                    c.fio + QStringLiteral("    Рег. №") + QString::number(c.noSbj),
                    QStringLiteral("Дата рождения - ") + c.birth,
                    QStringLiteral("Пол - ") + c.sex,
                    QStringLiteral("Возраст - ") + c.ageText,
                    QStringLiteral("Дата обследования - ") + c.today,
                    QString()};
    // Six lines come out even when fewer attributes are given, which keeps the header at 8 + 6 + 1
    // = 15 lines.
    for (int k = 0; k < 6; ++k)
        out << c.attrCaptions.value(k) + QStringLiteral(" - ") + c.attrValues.value(k);
    out << QString();
    return out;
}

QStringList EmptyHistoryLines() {
    return {QStringLiteral("Комментарии и замечания"), QStringLiteral("...")};
}

QString ExportAnswerText(int noExp, int code, int exportOptions) {
    if (code < 1 || code > exportOptions) return QStringLiteral(" ");
    return QString::number(noExp == ptsd::kDes ? code - 1 : code);
}

int ExportOptionCount(int noExp) {
    switch (noExp) {
        case ptsd::kDes: return 11;
        case ptsd::kBdi: return 4;
        default: return 5;
    }
}

std::optional<qint32> ParseNormCell(const QString& text, qint64 upper100) {
    bool ok = false;
    // The cell shows the interface's separator; a point typed instead is taken too. A comma is
    // never a thousands separator here ("1,500" is one and a half, not 1500).
    QString t = text.trimmed();
    // After this the text has a point in either case, so the C locale can read it: 12,345 becomes
    // 12.345, then 1234.5, and rounds to the even 1234.
    t.replace(text::decimalSeparator(), QLatin1Char('.'));
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    const double x = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(x)) return std::nullopt;
    const qint64 v = text::roundHalfEven64(x * 100);
    // Larger values would run into the top three bits, which kNormExcludedValue uses as a mark.
    if (v < 0 || v > 0x1FFFFFFF) return std::nullopt;
    if (upper100 >= 0 && v > upper100) return std::nullopt;
    return qint32(v);
}

QString NormCellText(qint32 stored) {
    const quint32 u = quint32(stored);
    if (u >= kNormExcludedEmpty) return QStringLiteral("0");
    return text::formatFraction(qint64(u & 0x1FFFFFFFu), 100, 2);
}

// The unsigned cast matters: a mean with the top bit set is negative as a qint32, and shifted as
// such it would never exceed 15.
bool NormSlotExcluded(qint32 storedMean) { return (quint32(storedMean) >> 24) > 15; }

// Multiplying by the divisor turns a mean back into its sum: 1.00 over 90 answers gives 90.
SlotSample NormSlotValue(const BatteryKeys& keys, const ScaleSlot& slot, int s) {
    if (s > keys.lastSub + 3 || s >= ptsd::kSlotCount) return {};
    const double v = slot.value100() / 100.0;
    const int c = slot.divisor();
    return {c > 1 ? v * c : v, c};
}

bool IsAveragedSlot(const BatteryKeys& keys, int s) {
    if (s == keys.lastSub + 1 || s == keys.lastSub + 3) return true;
    return keys.noExp == ptsd::kScl90 && s >= 1 && s <= keys.lastSub;
}

// Takes one testing into the running figures. Averaged slots count each row once, whatever its
// divisor; the other slots are weighted by divisor.
void NormAccumulator::add(const Slots& scaleSlots, int age, const QString& sex) {
    ageSum_ += age;
    // An empty text gives a null character and falls to the last branch, which sets both flags, so
    // sexIndex() then returns 2.
    const QChar first = sex.isEmpty() ? QChar() : sex.at(0);
    if (first == QChar(0x043C))  // "м"
        male_ = true;
    else if (first == QChar(0x0436))  // "ж"
        female_ = true;
    else
        male_ = female_ = true;
    for (int s = 0; s < ptsd::kNormSlots; ++s) {
        const SlotSample x = s < ptsd::kSlotCount ? NormSlotValue(*keys_, scaleSlots[s], s) : SlotSample{};
        if (IsAveragedSlot(*keys_, s)) {
            const double b = x.divisor >= 1 ? x.x / x.divisor : 0;
            const double m1 = (k_ * m_[s] + b) / (k_ + 1);
            // q_ holds the squared deviations from the current mean, so a shift of the mean is
            // added for the k_ earlier rows. Rows of 1.00 and 2.00 give mean 1.5 and q_ 0.25 +
            // 0.25 = 0.5.
            q_[s] += k_ * (m1 - m_[s]) * (m1 - m_[s]) + (m1 - b) * (m1 - b);
            m_[s] = m1;
        } else {
            const double h = w_[s];
            w_[s] += x.divisor;
            if (w_[s] > 0) {
                const double m1 = (h * m_[s] + x.x) / w_[s];
                const double d = m1 - m_[s];
                if (h >= k_) q_[s] += k_ * d * d + 2 * d * m_[s] * (h - k_) + (m1 - x.x) * (m1 - x.x);
                m_[s] = m1;
            }
        }
    }
    // Raised last, because the formulas above need the number of rows before this one.
    ++k_;
}

double NormAccumulator::sd(int s) const {
    // Divides by the number of rows, not one less: with q_ 0.5 over two rows the result is 0.5.
    if (IsAveragedSlot(*keys_, s)) return k_ > 0 ? std::sqrt(q_[s] / k_) : 0;
    return w_[s] > 1 ? std::sqrt(q_[s] / w_[s]) : q_[s];
}

void SampleMeanAccumulator::add(const Slots& scaleSlots, int valueCount) {
    for (int s = 0; s < valueCount && s < ptsd::kSlotCount; ++s) {
        const int d = scaleSlots[s].divisor();
        weight_[s] += d;
        sum_[s] += d * (scaleSlots[s].value100() / 100.0);
    }
}

Agreement ComputeAgreement(const QVector<double>& a, const QVector<double>& b,
                           const QVector<bool>& ticked) {
    Agreement g;
    double sa = 0, sb = 0, sab = 0, saa = 0, sbb = 0, sd = 0;
    for (int s = 0; s < ticked.size() && s < a.size() && s < b.size(); ++s) {
        if (!ticked[s]) continue;
        ++g.count;
        // corr and cos work on fractions, while diff stays in percent points.
        const double x = a[s] / 100, y = b[s] / 100;
        sa += x;
        sb += y;
        sab += x * y;
        saa += x * x;
        sbb += y * y;
        sd += std::abs(a[s] - b[s]);
    }
    // Without a ticked scale the means below would divide by 0; the result stays 0 throughout.
    if (g.count == 0) return g;
    const int k = g.count;
    const double ma = sa / k, mb = sb / k;
    // The added 2e-7 keeps the divisor above 0: two constant profiles have no spread and give corr
    // 0 instead of 0 / 0. std::abs keeps a tiny negative rounding error out of the root.
    g.corr = (sab - k * ma * mb) /
             (std::sqrt(std::abs((saa - k * ma * ma) * (sbb - k * mb * mb))) + 2e-7);
    g.cos = sab / (std::sqrt(std::abs(saa * sbb)) + 2e-7);
    g.diff = sd / k;
    return g;
}

QString AgreementText(const Agreement& g) {
    return QStringLiteral("Степень соответствия \r") +
           text::format(QStringLiteral("  corr = %0.2f  "), {g.corr}) +
           text::format(QStringLiteral("  cos = %0.2f  "), {g.cos}) +
           text::format(QStringLiteral("  diff = %0.2f"), {g.diff}) + QStringLiteral("%");
}

}  // namespace sorbek
