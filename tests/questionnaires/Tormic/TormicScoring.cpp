/*
 * Turns the answers into points, compares them with norms and prepares them for display and
 * storage. CalcEysFactors sums points per scale and groups the scales into factors; ScoreWithNorms
 * derives score, deviation, percentile and degree from those sums, and the deviation-based choices
 * of pole and description row build on it. Scores stay exact fractions until they are printed, so
 * threshold comparisons suffer no rounding. Function arguments number scales and factors from 1,
 * while the arrays start at 0.
 */
#include "TormicScoring.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "framework/core/RespCodes.h"
#include "text/Format.h"

namespace tormic {

namespace {

// keyedYes and keyedNo must together hold exactly 20 items: scaleKey copies them into a fixed
// array of 20, and an unfilled slot would carry item 0, which is no valid item number.
struct ScaleDef {
    const char* abbr;
    const char* high;
    const char* low;
    std::vector<int> keyedYes;
    std::vector<int> keyedNo;
    // Whole hundredths, 2645 for 26.45, let percentileOf take the difference from the mean in
    // integers.
    int mean100;  // norm in hundredths, as published
    int sd100;
};

// The order is part of the scoring: position gives the scale number, each run of three from the
// start forms a factor, and the lie scale stands last.
const std::vector<ScaleDef>& scaleDefs() {
    static const std::vector<ScaleDef> defs = {
        {"E1",
         "+E1 общительность",
         "-E1 замкнутость",
         {10, 13, 60, 80, 106, 114, 116, 122, 145, 147, 183, 188, 195},
         {11, 17, 52, 112, 121, 160, 185},
         2645,
         726},
        {"E2",
         "+E2 активность",
         "-E2 пассивность",
         {5, 19, 22, 31, 55, 57, 91, 120, 133, 141, 152, 166, 196},
         {70, 72, 81, 85, 111, 127, 186},
         2446,
         643},
        {"E3",
         "+E3 напористость",
         "-E3 робость",
         {8, 76, 129, 146, 154, 168, 176, 179, 194, 200},
         {7, 16, 35, 68, 73, 82, 88, 138, 157, 175},
         2308,
         631},
        {"N1",
         "+N1 тревожность",
         "-N1 уравновешенность",
         {1, 15, 18, 20, 25, 28, 34, 43, 47, 48, 51, 61, 102, 104, 135, 150, 151, 156, 191},
         {29},
         1363,
         843},
        // The "c" of "cамооценка" is a Latin c, as the program names it.
        {"N2",
         "+N2 неполноценность",
         "-N2 cамооценка",
         {2, 4, 14, 24, 49, 50, 86, 96, 97, 109, 115, 159, 162, 173, 174, 182, 198},
         {39, 87, 181},
         1210,
         761},
        {"N3",
         "+N3 подавленность",
         "-N3 удовлетворенность",
         {21, 23, 56, 66, 75, 90, 92, 94, 99, 118, 119, 144, 149, 169, 170, 187},
         {83, 107, 128, 158},
         946,
         867},
        {"P1",
         "+P1 склонность к риску",
         "-P1 осторожность",
         {59, 71, 84, 123, 126, 132, 178, 192, 199},
         {30, 42, 46, 58, 103, 105, 137, 155, 163, 172, 190},
         1925,
         675},
        {"P2",
         "+P2 импульсивность",
         "-P2 контролируемость",
         {3, 9, 36, 37, 40, 53, 69, 74, 77, 95, 100, 117, 136, 148, 153},
         {27, 63, 65, 108, 124},
         1352,
         739},
        {"P3",
         "+P3 безответственность",
         "-P3 ответственность",
         {12, 44, 45, 64, 79, 89, 98, 110, 177, 189, 197},
         {32, 54, 62, 93, 101, 130, 140, 142, 184},
         1517,
         799},
        {"L",
         "  L ложь",
         "",
         {6, 33, 131, 167, 193},
         {26, 38, 41, 67, 78, 113, 125, 134, 139, 143, 161, 164, 165, 171, 180},
         1680,
         814},
    };
    return defs;
}

struct FactorDef {
    const char* high;
    const char* low;
    int mean100;
    int sd100;
};

// Norms apply to the average of a factor's scales, not to their sum. The fourth entry repeats the
// norm of the lie scale.
const std::array<FactorDef, kFactorCount> kFactors = {{
    {"Экстраверсия", "Интроверсия", 2466, 531},
    {"Нейротизм", "Уравновешенность", 1173, 729},
    {"Психотизм", "Осторожность", 1598, 609},
    {"Ложь", "Ложь", 1680, 814},
}};

const quest::PairCodedResp<kItemCount>& resp() {
    static const quest::PairCodedResp<kItemCount> r(kNoTest, {4, 68});
    return r;
}

// Nearest whole number of a fraction, halves to the even neighbour.
qint64 roundHalfEven(const Fraction& f) {
    // Division truncates towards zero, so a negative remainder is moved up by den and q down by
    // one; den must be positive.
    qint64 q = f.num / f.den, r = f.num % f.den;
    if (r < 0) {
        --q;
        r += f.den;
    }
    // 45/2 gives q 22 and a tie, and stays 22; 47/2 gives the odd 23 and goes up to 24.
    if (2 * r > f.den || (2 * r == f.den && (q & 1))) ++q;
    return q;
}

// The percentile of an exact score against a norm given in hundredths.
double percentileOf(const Fraction& x, int mean100, int sd100) {
    const qint64 diff = x.num * 100 - qint64(mean100) * x.den;  // (X − mean) × 100 × den
    // The distance from the mean in units of sd × √(π/2). A zero sd yields a huge distance, hence
    // 0 at or below the mean and 1 above it.
    const long double d = sd100 > 0 ? std::abs(static_cast<long double>(diff)) /
                                          (static_cast<long double>(x.den) * sd100 *
                                           std::sqrt(std::numbers::pi_v<long double> / 2))
                                    : 1000000.0L;
    // Approximates the normal tail beyond the score. E1 with 20 points: diff -645, d about 0.709,
    // p about 0.149.
    const long double p = 0.5L * std::exp(-(d + d * d));
    return double(diff > 0 ? 1 - p : p);
}

}  // namespace

// Multiplies instead of dividing, so the comparison is exact; it relies on a positive den.
int Fraction::compare(qint64 whole) const {
    const qint64 lhs = num, rhs = whole * den;
    return lhs < rhs ? -1 : lhs > rhs ? 1 : 0;
}

Answers blankAnswers() {
    Answers a;
    a.fill(kNoAnswer);
    return a;
}

// Built once on first use; scale must be 1 to kScaleCount, as nothing checks it.
const std::array<KeySlot, 20>& scaleKey(int scale) {
    static const std::array<std::array<KeySlot, 20>, kScaleCount> keys = [] {
        std::array<std::array<KeySlot, 20>, kScaleCount> k{};
        for (int s = 0; s < kScaleCount; ++s) {
            std::vector<KeySlot> keyed;
            // The second value, 0 for yes-keyed and 1 for no-keyed, selects the row of points in
            // KeyPoint.
            for (int item : scaleDefs()[s].keyedYes) keyed.push_back({item, 0});
            for (int item : scaleDefs()[s].keyedNo) keyed.push_back({item, 1});
            // Merges both lists by item number: E1 begins 10, 11, 13, 17, with keys 0, 1, 0, 1.
            std::sort(keyed.begin(), keyed.end(),
                      [](const KeySlot& a, const KeySlot& b) { return a.item < b.item; });
            std::copy(keyed.begin(), keyed.end(), k[s].begin());
        }
        return k;
    }();
    return keys[scale - 1];
}

// The keyed answer earns 2, the opposite one 0 and answer 3 earns 1. Values outside 1 to 3 also
// give 0, so a caller counting answers has to test for them itself.
int KeyPoint(int key, quint8 answer) {
    static const int points[2][3] = {{2, 0, 1}, {0, 2, 1}};
    return answer >= 1 && answer <= 3 ? points[key][answer - 1] : 0;
}

QString scaleAbbr(int scale) { return QLatin1String(scaleDefs()[scale - 1].abbr); }

QString scalePoleName(int scale, bool high) {
    const ScaleDef& d = scaleDefs()[scale - 1];
    return QString::fromUtf8(high ? d.high : d.low);
}

QString factorPoleName(int factor, bool high) {
    const FactorDef& d = kFactors[factor - 1];
    return QString::fromUtf8(high ? d.high : d.low);
}

EysScores CalcEysFactors(const Answers& answers) {
    EysScores s;
    for (int scale = 1; scale <= kScaleCount; ++scale)
        for (const KeySlot& k : scaleKey(scale)) {
            const quint8 a = answers[k.item - 1];
            // Unanswered items stay out of the count too, since deviations are taken relative to
            // the items answered.
            if (a < 1 || a > 3) continue;
            ++s.answered[scale - 1];
            s.points[scale - 1] += KeyPoint(k.key, a);
        }
    for (int f = 0; f < 3; ++f)
        for (int scale = 3 * f; scale < 3 * f + 3; ++scale) {
            s.factorPoints[f] += s.points[scale];
            s.factorAnswered[f] += s.answered[scale];
        }
    // The fourth factor is the lie scale alone. With answer 3 throughout, the other factors get 60
    // points and this one 20.
    s.factorPoints[3] = s.points[kLieScale - 1];
    s.factorAnswered[3] = s.answered[kLieScale - 1];
    for (int n : s.factorAnswered) s.answeredCount += n;
    return s;
}

// The formula of percentileOf in plain doubles; returns a share from 0 to 1, not a percentage.
double NormalPercentile(double sd, double mean, double x) {
    const double d =
        sd > 0.0000001 ? std::abs(x - mean) / (sd * std::sqrt(std::numbers::pi / 2)) : 1000000.0;
    const double p = 0.5 * std::exp(-(d + d * d));
    return x > mean ? 1 - p : p;
}

int ExpressionDegree(const Fraction& x) {
    const Fraction magnitude{std::abs(x.num), x.den};
    int degree = 0;
    // Thresholds are exclusive and the sign is ignored: 20 gives degree 0, -60 gives 1, 80 gives 2
    // and anything above gives 3.
    for (int threshold : {20, 60, 80}) {
        if (magnitude.compare(threshold) <= 0) break;
        ++degree;
    }
    return degree;
}

QString degreeWord(int degree) {
    static const QStringList words = {
        QStringLiteral("Слабая выраженность"), QStringLiteral("Умеренная выраженность"),
        QStringLiteral("Отчетливая выраженность"), QStringLiteral("Сильная выраженность")};
    return words.value(degree);
}

NormScore ScoreWithNorms(const EysScores& scores, char kind, int n) {
    NormScore r;
    const bool factor = kind == 'f';
    const int raw = factor ? scores.factorPoints[n - 1] : scores.points[n - 1];
    const int answered = factor ? scores.factorAnswered[n - 1] : scores.answered[n - 1];
    // Leaves the result invalid and keeps a zero denominator out of the fractions below.
    if (answered == 0) return r;
    r.valid = true;
    const bool lie = factor ? n == kFactorCount : n == kLieScale;
    // The lie scale as the share of its maximum; every other one from the neutral point of one
    // point per answered item.
    r.deviation = lie ? Fraction{qint64(raw) * 50, answered}
                      : Fraction{qint64(raw - answered) * 100, answered};
    // A factor is brought to the size of one 20-item scale: 75 points from 60 answers become 25. A
    // scale keeps its raw sum even when items are unanswered.
    r.score = factor ? Fraction{qint64(raw) * 20, answered} : Fraction{raw, 1};
    const int mean100 = factor ? kFactors[n - 1].mean100 : scaleDefs()[n - 1].mean100;
    const int sd100 = factor ? kFactors[n - 1].sd100 : scaleDefs()[n - 1].sd100;
    r.percentile = percentileOf(r.score, mean100, sd100);
    r.degree = ExpressionDegree(r.deviation);
    r.text = text::format(QStringLiteral(": %d (%0.2f; %0.2f)"),
                          {roundHalfEven(r.score), r.percentile * 100, r.deviation.toDouble()});
    return r;
}

bool factorHigh(const EysScores& scores, int factor) {
    const NormScore s = ScoreWithNorms(scores, 'f', factor);
    return s.valid && s.score.compare(20) > 0;
}

// Agrees with scaleHighByDeviation for a fully answered scale other than the lie scale. With 15
// points from 10 answers this one says low, while the deviation of 50 says high.
bool scaleHighByPoints(const EysScores& scores, int scale) {
    return scores.answered[scale - 1] > 0 && scores.points[scale - 1] > 20;
}

bool scaleHighByDeviation(const EysScores& scores, int scale) {
    const NormScore s = ScoreWithNorms(scores, 's', scale);
    return s.valid && s.deviation.compare(0) > 0;
}

// Scale 1 uses rows 1 and 2, scale 9 rows 17 and 18, high pole first. A deviation of 0 or a scale
// without answers takes the low row.
int scaleDescriptionRow(const EysScores& scores, int scale) {
    if (scale == kLieScale) return 19;
    return scaleHighByDeviation(scores, scale) ? 2 * scale - 1 : 2 * scale;
}

int factorDescriptionRow(const EysScores& scores, int factor) {
    if (factor == kFactorCount) return 7;
    const NormScore s = ScoreWithNorms(scores, 'f', factor);
    return s.valid && s.deviation.compare(0) > 0 ? 2 * factor - 1 : 2 * factor;
}

// Words 1 to 10 hold the scales and 11 to 13 the first three factors; the lie factor equals word
// 10 and gets no word of its own.
quest::ScalesWords scalesWords(const EysScores& scores) {
    quest::ScalesWords w{};
    for (int s = 0; s < kScaleCount; ++s) w[1 + s] = qint16(scores.points[s]);
    for (int f = 0; f < 3; ++f) w[11 + f] = qint16(scores.factorPoints[f]);
    return w;
}

QByteArray EncodeResp(const Answers& answers) { return resp().encode(answers); }
QByteArray blankResp() { return rowShape().blankResp; }
Answers DecodeResp(const QByteArray& r, bool* olderForm) { return resp().decode(r, olderForm); }
const quest::PairCoding& respCoding() { return resp().coding(); }
const quest::RowShape& rowShape() { return resp().shape(); }

// Codes and scores come from the same answers, so the stored row agrees with itself.
quest::RowContent rowContent(const Answers& answers) {
    const EysScores s = CalcEysFactors(answers);
    return {EncodeResp(answers), s.answeredCount, scalesWords(s)};
}

}  // namespace tormic
