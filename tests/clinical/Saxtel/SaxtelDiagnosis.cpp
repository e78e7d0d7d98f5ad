/*
 * Turns a set of answers into scale scores, a diagnosis of one type, two types or none, and the
 * texts and colours that go with them. ScoreAndDiagnose drives the work: scores and limits come
 * first, Diagnoser then thins out the types that reach their thresholds, and the special and
 * further scales follow, because scales 25 to 27 depend on the diagnosed types. The steps share
 * one Result and fill it in place, so their order matters. Conditions on scales are short rule
 * strings that EvaluateRules parses and counts. Score arrays are indexed by scale number from 1,
 * types first.
 */
#include "SaxtelDiagnosis.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "text/Format.h"

namespace saxtel {

namespace {

// The position in this list matters: run() turns the k-th pair into the record number kTypes + k,
// and CompatiblePair(k) reads it back. A changed list also changes pairCount(), which breaks ties:
// here И takes part in six pairs, П in three.
const QStringList kCompatiblePairs = {u"ГЦ"_qs, u"ГИ"_qs, u"ГН"_qs, u"КГ"_qs, u"ЛЦ"_qs, u"ЛА"_qs,
                                      u"ЛС"_qs, u"ЛИ"_qs, u"ЛН"_qs, u"АС"_qs, u"АП"_qs, u"АИ"_qs,
                                      u"СП"_qs, u"СШ"_qs, u"ПШ"_qs, u"ШЭ"_qs, u"ШИ"_qs, u"ШН"_qs,
                                      u"ЭИ"_qs, u"ЭН"_qs, u"ИН"_qs};
// Of two tied types that form no pair, the first of these pairs keeps its first type.
const QStringList kPreferredPairs = {u"ГЛ"_qs, u"ГС"_qs};

// Marks a missing maximum or runner-up. It lies far below zero, so a test such as t.r >= 0 tells
// it from a real candidate, whose d is never negative.
constexpr int kNone = -65535;

// How many compatible pairs a type's letter takes part in.
int pairCount(int type) {
    const QChar letter = ScaleAbbr(type)[0];
    int n = 0;
    for (const QString& p : kCompatiblePairs) n += p.contains(letter) ? 1 : 0;
    return n;
}

// The candidates' procedure. d(i) is the corrected score of type i minus its threshold.
class Diagnoser {
  public:
    // A type that reaches its threshold exactly is already a candidate. Later steps only remove
    // candidates and never bring one back, so an object serves for one run().
    Diagnoser(const ScoreArray& full, const ScoreArray& raw) : R_(raw) {
        for (int i = 1; i <= kTypes; ++i) {
            d_[i] = full[i] - TypeThreshold(i);
            cand_[i] = d_[i] >= 0;
        }
    }

    // Each step works on what the one before left, so moving a step can change the diagnosis. The
    // result is empty when no candidate survives the exclusions or when the last choice meets a
    // three-way tie.
    Diagnosis run() {
        // Exclusions: dissimulation rules out Ц and К, emancipation С and П.
        if (R_[14] >= R_[15] + 4) remove(2), remove(11);
        // The text of scale 17 in buildExtraScales states the same limit of 4, and the text of
        // scale 14 repeats the test above; a new limit has to be set in both places.
        if (R_[17] > 3) remove(5), remove(6);
        // A lead of four points leaves the leader alone.
        Top t = findTopTwo();
        // With d of 7 and 3 the leader stays alone; with 7 and 4 both go on.
        if (t.m >= 0 && t.r >= 0 && t.m >= t.r + 4) keepOnly(t.mType);
        // Type 11 survives when it leads by four points or is the only candidate; otherwise it
        // yields to the others.
        if (cand_[11] && count() > 1) remove(11);
        if (count() > 1) {
            if (count() == 2) {
                resolvePair();
            } else {
                t = findTopTwo();
                if (t.m >= 0) {
                    // Candidates below the runner-up go. With d of 6, 4 and 1 the bound is 4 and
                    // two stay, to be settled as a pair; with 6, 4, 4 and 1 three stay.
                    const int bound = t.r >= 0 ? t.r : t.m;
                    for (int i = 1; i <= kTypes; ++i)
                        if (cand_[i] && d_[i] < bound) remove(i);
                }
                if (count() == 2) {
                    resolvePair();
                } else if (count() > 2) {
                    // Still more: the higher score, then the more compatible letter.
                    int best = kNone;
                    // With Л, Ш and И level at d = 5, И stays alone: its key is 5 * 256 + 6, the
                    // others have 5 * 256 + 5.
                    for (int i = 1; i <= kTypes; ++i)
                        if (cand_[i]) best = std::max(best, key(i));
                    for (int i = 1; i <= kTypes; ++i)
                        if (cand_[i] && key(i) < best) remove(i);
                    if (count() == 2) resolvePair();
                }
            }
        }
        // Reached with three or more candidates level in both d and pair count, since
        // resolvePair() leaves either one type or a compatible pair with pair_ set.
        if (count() > 1 && !pair_) finalTypeChoice();

        // Named from the candidates left, however the rules above ended.
        Diagnosis out;
        out.types = candidates();
        out.letters = letters();
        // Worked out from the letters and not from pair_, because finalTypeChoice() can still
        // leave two types. If those are not compatible, pair is false and the record keeps its
        // default.
        out.pair = out.types.size() == 2 && Compatible(out.letters);
        if (out.types.size() == 1) {
            out.record = out.types[0];
        } else if (out.types.size() == 2) {
            for (int k = 1; k <= kCombinedTypes; ++k) {
                const QString& p = kCompatiblePairs[k - 1];
                if (out.letters.contains(p[0]) && out.letters.contains(p[1])) {
                    out.record = kTypes + k;
                    break;
                }
            }
        }
        return out;
    }

  private:
    struct Top {
        int m = kNone, mType = 0;  // the highest d (the last type holding it)
        int r = kNone, rType = 0;  // the runner-up: the highest d among the other candidates
    };

    // The walk in type order: a candidate at or above the maximum takes it and hands the old
    // maximum down; one below it may still be the runner-up.
    Top findTopTwo() const {
        Top t;
        for (int i = 1; i <= kTypes; ++i) {
            if (!cand_[i]) continue;
            // On a tie m and r are equal: two candidates with d = 4 give m = 4 for the later type
            // and r = 4 for the earlier.
            if (d_[i] >= t.m) {
                t.r = t.m;
                t.rType = t.mType;
                t.m = d_[i];
                t.mType = i;
            } else if (d_[i] >= t.r) {
                t.r = d_[i];
                t.rType = i;
            }
        }
        return t;
    }

    // Tied candidates at v that form no pair: the earlier type goes, except that Г stays
    // against Л and С.
    void resolveTies(int v) {
        for (int i = 1; i <= kTypes; ++i) {
            if (!cand_[i] || d_[i] != v) continue;
            // The test of cand_[i] ends the inner loop once the outer type is gone, so a removed
            // type cannot knock out others.
            for (int j = i + 1; j <= kTypes && cand_[i]; ++j) {
                if (!cand_[j] || d_[j] != v) continue;
                const QString two = ScaleAbbr(i) + ScaleAbbr(j);
                if (Compatible(two)) continue;
                if (kPreferredPairs.contains(two))
                    remove(j);
                else
                    remove(i);
            }
        }
    }

    // Called with exactly two candidates. A compatible pair stays; with equal d resolveTies()
    // keeps one of them; with unequal d, say 5 and 2, the last line drops the type with 2.
    void resolvePair() {
        if (Compatible(letters())) {
            pair_ = true;
            return;
        }
        const Top t = findTopTwo();
        if (t.m < 0) return;
        resolveTies(t.m);
        if (t.r >= 0 && t.r < t.m) resolveTies(t.r);
        if (t.r >= 0)
            for (int i = 1; i <= kTypes; ++i)
                if (cand_[i] && d_[i] != t.m && d_[i] != t.r) remove(i);
        if (count() == 2 && !Compatible(letters()) && t.r >= 0 && t.r < t.m) remove(t.rType);
    }

    // Ranks by raw scores: the top one alone, the top two when tied, none when three tie.
    void finalTypeChoice() {
        pair_ = count() == 2 && Compatible(letters());
        if (pair_) return;
        struct Entry {
            int value = 0, type = 0;
        } h[3];
        for (int i = 1; i <= kTypes; ++i) {
            // Candidates below the current top are skipped, so h is no full ranking; it only has
            // to show whether the top value is shared. Raw scores 3, 5, 5 give 5, 5, 3 and both
            // fives stay; 5, 3, 4 give 5, 0, 0 and the 5 stays alone.
            if (!cand_[i] || R_[i] < h[0].value) continue;
            h[2] = h[1];
            h[1] = h[0];
            h[0] = {R_[i], i};
        }
        for (int i = 1; i <= kTypes; ++i) {
            // Equal first and third values let no type stay, which makes the diagnosis empty.
            const bool stays = h[0].value != h[2].value &&
                               (i == h[0].type || (h[1].value >= h[0].value && i == h[1].type));
            if (!stays) remove(i);
        }
    }

    // A point of d weighs 256, more than there are listed pairs, so the pair count decides only
    // between types with equal d.
    int key(int i) const { return d_[i] * 256 + pairCount(i); }
    void remove(int i) { cand_[i] = false; }
    void keepOnly(int type) {
        for (int i = 1; i <= kTypes; ++i)
            if (i != type) remove(i);
    }
    int count() const { return int(std::count(cand_.begin() + 1, cand_.end(), true)); }
    QVector<int> candidates() const {
        QVector<int> v;
        for (int i = 1; i <= kTypes; ++i)
            if (cand_[i]) v << i;
        return v;
    }
    QString letters() const {
        QString s;
        for (int i : candidates()) s += ScaleAbbr(i);
        return s;
    }

    // A reference, so the caller's raw scores must outlive the object, as they do in
    // DiagnoseType().
    const ScoreArray& R_;
    std::array<int, kTypes + 1> d_{};
    std::array<bool, kTypes + 1> cand_{};
    bool pair_ = false;
};

// ---- Rule strings ----------------------------------------------------------------------------

struct Clause {
    QVector<int> operands;  // signed scale numbers
    enum { AtLeast, AtMost, Equal } op = Equal;
    int number = 0;
};

// The next number from pos: a "-" or a digit, then the digits after it. False when none.
bool nextNumber(const QString& s, int& pos, int* value, int* start = nullptr) {
    while (pos < s.size() && s[pos] != QLatin1Char('-') && !s[pos].isDigit()) ++pos;
    if (pos >= s.size()) return false;
    if (start) *start = pos;
    const bool negative = s[pos] == QLatin1Char('-');
    if (negative) ++pos;
    int v = 0;
    bool digits = false;
    while (pos < s.size() && s[pos].isDigit()) {
        v = v * 10 + s[pos].digitValue();
        ++pos;
        digits = true;
    }
    if (!digits) return false;
    *value = negative ? -v : v;
    return true;
}

// Reads operands joined by +, then the operator, then the number. In "1+10>19" the operands are 1
// and 10 and the number is 19; in "23<-6" the minus belongs to the number. False means a part is
// missing, and c may then be half filled.
bool parseClause(const QString& s, Clause* c) {
    int pos = 0, v = 0;
    if (!nextNumber(s, pos, &v)) return false;
    c->operands << v;
    while (pos < s.size() && s[pos] == QLatin1Char('+')) {
        ++pos;
        if (!nextNumber(s, pos, &v)) return false;
        c->operands << v;
    }
    const int opStart = pos;
    int numberStart = 0;
    if (!nextNumber(s, pos, &c->number, &numberStart)) return false;
    const QString op = s.mid(opStart, numberStart - opStart);
    // Both signs include the number itself: "5>6" holds from 6 upwards, "1<2" up to 2. Text with
    // neither sign counts as Equal.
    c->op = op.contains(QLatin1Char('>'))   ? Clause::AtLeast
            : op.contains(QLatin1Char('<')) ? Clause::AtMost
                                            : Clause::Equal;
    return true;
}

// Writes the operator as >= or =<, in line with how the rule signs are evaluated. Scales past the
// types are shortened to one letter.
QString clauseText(const Clause& c) {
    QStringList names;
    for (int o : c.operands) {
        const int scale = std::abs(o);
        names << (scale > kTypes ? ScaleAbbr(scale).left(1) : ScaleAbbr(scale));
    }
    const QString op = c.op == Clause::AtLeast  ? QStringLiteral(">=")
                       : c.op == Clause::AtMost ? QStringLiteral("=<")
                                                : QStringLiteral("=");
    return names.join(QLatin1Char('+')) + op + QString::number(c.number);
}

QString joined(const QString& a, const QString& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + QStringLiteral(", ") + b;
}

// A limit of 0 is possible, as some minimums in buildSpecialScales show, and gives 0 instead of a
// division by zero.
double ratio(int value, int limit) { return limit != 0 ? double(value) / limit : 0.0; }

// ---- Special scales ----------------------------------------------------------------------------

// The rule strings of scales 25, 26 and 27 by type (empty: none).
QString typeRule(int scale, int type, const ScoreArray& full) {
    // Rows are scales 25 to 27, columns are type numbers, with column 0 unused. Type 1 on scale 25
    // has "5>6,6>6,7>6", one point for each of scales 5, 6 and 7 that stands at 6 or more.
    static const char* const rules[3][kTypes + 1] = {
        {"", "5>6,6>6,7>6", "7>6", "", "", "8>6,9>6", "10>6", "1>6,2>6", "5>6", "5>6", "6>6", ""},
        {"", "1>11,8>7,10>8,14>5,17>5,1+10>19", "", "3>12,7>7,10>7,17>4,18>4", "",
         "5>11,8>6,18>3,21>1", "", "3>6,7>12,18>5", "7>7,9>8,10>8,17>5,18>5",
         "4>5,6>8,9>13,10>7,18>6", "2>6,10>10,16>5,4+5+6>7", ""},
        {"", "10>10,11=0,17>6", "", "4>6,7>7,11=0,14>6", "", "5>12", "", "1<1,3<1,7>13,18>7,23>4",
         "", "4>5,13>6,17>6", "10>12,11<1,16>5,23<-6", ""},
    };
    // The table entry is empty because this rule depends on the score: from 10 points above the
    // threshold a fifth clause, 22>2, joins in.
    if (scale == 27 && type == 8)
        return full[8] - TypeThreshold(8) < 10 ? QStringLiteral("1=0,2>8,11<1,18>6")
                                               : QStringLiteral("1=0,2>8,11<1,18>6,22>2");
    return QString::fromLatin1(rules[scale - 25][type]);
}

struct Case {
    int value = 0;
    QString text;
    double ratio = 0;
};

// Scale 25, 26 or 27 evaluated for one type: its satisfied clauses and their count.
Case typeCase(int scale, int type, const Result& res) {
    const ScoreArray& full = res.scores.full;
    const RuleOutcome first = EvaluateRules(typeRule(scale, type, full), full);
    Case c{first.delta, first.text, 0};
    // This set is added to the type's own, and a clause found in both counts twice. For type 1
    // with full[5] = 7, full[6] = 6 and full[7] = 2 each set gives 2, so the value is 4 and the
    // ratio 4 / 5 = 0.8.
    if (scale == 25 && res.scores.raw[17] > 4) {
        const RuleOutcome second = EvaluateRules(QStringLiteral("5>6,6>6"), full);
        c.value += second.delta;
        if (!second.text.isEmpty())
            c.text = joined(c.text, QStringLiteral("при E>=5 ") + second.text);
    }
    c.ratio = ratio(c.value, res.limits.max[scale]);
    return c;
}

// Scales 25..27: the diagnosed type's case; of two types the one with the higher corrected
// score, or, when they are level, the larger outcome.
Case typeScale(int scale, const Result& res) {
    const QVector<int>& types = res.diagnosis.types;
    const ScoreArray& full = res.scores.full;
    // Stays empty when no type was diagnosed; the text then reports no signs and the ratio is 0.
    Case c;
    if (types.size() == 1) {
        c = typeCase(scale, types[0], res);
    } else if (types.size() == 2) {
        const int a = types[0], b = types[1];
        if (full[a] == full[b]) {
            const Case ca = typeCase(scale, a, res), cb = typeCase(scale, b, res);
            if (std::abs(ca.value) == std::abs(cb.value)) {
                c = cb;  // its value stays
                c.text = ca.text;
                c.ratio = res.scores.raw[a] >= res.scores.raw[b] ? ca.ratio : cb.ratio;
            } else {
                c = std::abs(ca.value) > std::abs(cb.value) ? ca : cb;
            }
        } else {
            c = typeCase(scale, full[a] > full[b] ? a : b, res);
        }
    }
    if (c.text.isEmpty()) {
        c.text = QStringLiteral("Признаки не обнаружены.");
        c.ratio = 0;
    } else {
        c.text = QStringLiteral("Обнаружены следующие признаки: ") + c.text;
    }
    return c;
}

// Scales 23 and 24 arrive with their raw score; 25 to 30 are computed here and must be stored in
// R[i], because the caller prints R[i] and later scales read it. From the returned Case the caller
// takes only the text and the ratio.
Case specialScale(int i, Result& res, const QString& sex) {
    ScoreArray& R = res.scores.raw;
    const ScoreArray& mx = res.limits.max;
    const ScoreArray& mn = res.limits.min;
    const ScoreArray& full = res.scores.full;
    // Case 28 builds its entry by adding, so it has to start from 0.
    if (i >= 25) R[i] = 0;
    const int r = R[i];
    switch (i) {
        case 23:
            if (r < 0 || r > 1000)
                return {r,
                        QStringLiteral("Можно предполагать отсутсвие психологической склонности к "
                                       "алкоголизации (чаще имеет место у типа С). "),
                        ratio(-r, mn[23])};
            if (r <= 1) return {r, QStringLiteral("Результат неопределен. "), ratio(r, mx[23])};
            if (r <= 5)
                return {r,
                        QStringLiteral("Можно предполагать психологическую склонность к "
                                       "алкоголизации. "),
                        ratio(r, mx[23])};
            return {r,
                    QStringLiteral("Подобное высокое значение признака свидетельствуют не об "
                                   "интенсивной алкоголизации, а скорее о стремлении выставить "
                                   "напоказ свою склонность к выпивкам (часто встречается у типа "
                                   "И). "),
                    ratio(r, mx[23])};
        case 24: {
            const QString girls = QStringLiteral("(только для девочек).");
            // The ratio is turned round in this band: when the size of r equals mn[24] the result
            // is 0, which RatioColor() shows as silver.
            if (r >= -1000 && r <= -3)
                return {r,
                        QStringLiteral("Признаки риска ранней половой жизни отсутствуют ") + girls,
                        1.0 - ratio(std::abs(r), mn[24])};
            if (r >= -2 && r <= 0) return {r, QStringLiteral("Результат неопределен ") + girls, 0};
            return {r, QStringLiteral("Существует риск ранней половой жизни ") + girls,
                    ratio(r, mx[24])};
        }
        case 25:
        case 26:
        case 27: {
            const Case c = typeScale(i, res);
            R[i] = c.value;
            return c;
        }
        case 28: {
            // This point and the four clauses of the next rule set give at most 5, and the last
            // set takes away at most 4; these are the limits set in buildSpecialScales.
            if (sex == QStringLiteral("м") && R[19] < R[20]) R[28] = 1;
            R[28] +=
                EvaluateRules(QStringLiteral("1<2,5>7,10<2,15>") + QString::number(R[14] + 1), full)
                    .delta;
            // The minus makes each clause that holds count -1. With full[1] = 8, full[9] = 9 and
            // nothing else met, R[28] is -2 and the ratio 2 / 4 = 0.5.
            R[28] += EvaluateRules(
                         QStringLiteral("-1>7,-9>7,-10>7,-14>") + QString::number(R[15] + 4), full)
                         .delta;
            const int v = R[28];
            if (v >= 2) return {v, QStringLiteral("Существует риск депрессии."), ratio(v, mx[28])};
            if (v < 0)
                return {v, QStringLiteral("Риск депрессии маловероятен."), ratio(-v, mn[28])};
            return {v, QStringLiteral("Результат неопределен."), 0};
        }
        case 29: {
            // The largest sum is 2 + 1 + 2 + 1 = 6, the limit of this scale. R[5] = 1, R[8] = 7,
            // R[10] = 3 and R[23] = 4 give 4, the top risk text.
            int v = R[5] >= 0 && R[5] <= 2 ? 2 : 0;
            if (R[8] >= 7) v += 1;
            if (R[10] >= 7) v += 2;
            if (R[23] >= 4) v += 1;
            R[29] = v;
            const QString text = v <= 1   ? QStringLiteral("Риск отсутствует.")
                                 : v == 2 ? QStringLiteral("Умеренный риск.")
                                 : v == 3 ? QStringLiteral("Выраженный риск.")
                                          : QStringLiteral("Очень высокий риск.");
            return {v, text, ratio(v, mx[29])};
        }
        case 30: {
            int v = 0;
            // R[10] from 2 to 5 counts +1; from 6 on it meets a condition in both lists and
            // cancels out.
            for (bool up : {R[5] >= 6, R[10] >= 2, R[15] > R[14], R[28] >= 2, R[25] > 0})
                v += up ? 1 : 0;
            for (bool down : {R[1] >= 7, R[5] <= 3, R[9] >= 7, R[10] >= 6, R[28] <= -2})
                v -= down ? 1 : 0;
            R[30] = v;
            if (v == 0) return {v, QStringLiteral("Результат неопределен."), 0};
            // RatioColor() squares its argument, so the root makes the colour grow evenly with v:
            // for v = 2 the root of 2 / 5 squares back to 0.4.
            if (v >= 1 && v <= 5)
                return {v, QStringLiteral("Истинная попытка."), std::sqrt(ratio(v, mx[30]))};
            return {v, QStringLiteral("Демонстративная попытка."), ratio(-v, mx[30])};
        }
    }
    return {};
}

QString heading(int scale, int value) {
    return ScaleName(scale) + QStringLiteral(" (") + ScaleAbbr(scale) + QStringLiteral("=") +
           QString::number(value) + QStringLiteral(")\r\n");
}

void buildSpecialScales(Result& res, const QString& sex) {
    // The first three maxima are the largest clause counts a type can reach: 3 + 2 on scale 25, 6
    // on scale 26 and 5 on scale 27. A longer rule needs a higher maximum here. They are set
    // before the loop because specialScale() divides by them.
    const int maxFixed[6] = {5, 6, 5, 5, 6, 5}, minFixed[6] = {0, 0, 0, 4, 0, 5};
    for (int i = 25; i <= 30; ++i) {
        res.limits.max[i] = maxFixed[i - 25];
        res.limits.min[i] = minFixed[i - 25];
    }
    res.specialText.clear();
    // The rising order is needed: scale 29 reads R[23], and scale 30 reads R[25] and R[28].
    for (int i = 23; i <= 30; ++i) {
        const Case c = specialScale(i, res, sex);
        res.specialText += heading(i, res.scores.raw[i]) + c.text + QStringLiteral("\r\n");
        res.colour[i] = RatioColor(c.ratio);
    }
}

// ---- Further scales ----------------------------------------------------------------------------

// The degree word (0..3) of a value against its limit, rounded exactly.
QString degree(int value, int limit) {
    static const QString words[4] = {u"низк"_qs, u"умеренн"_qs, u"выраженн"_qs, u"высок"_qs};
    // Counts in quarters of the limit, halves going to the even number: 3 of 8 gives 1.5 and so 2,
    // 1 of 8 gives 0.5 and so 0. A value at its limit gives 4 and is held at 3. The words are
    // stems; the caller adds the ending.
    const qint64 k = limit > 0 ? RoundHalfEvenDiv(4LL * value, limit) : 3;
    return words[std::clamp<qint64>(k, 0, 3)];
}

void buildExtraScales(Result& res) {
    const ScoreArray& R = res.scores.raw;
    const ScoreArray& mx = res.limits.max;
    QString& out = res.extraText;
    out.clear();
    auto colour = [&](int i, double x) { res.colour[i] = RatioColor(x); };
    auto paragraph = [&](int i, const QString& text) {
        out += heading(i, R[i]) + text + QStringLiteral("\r\n");
    };

    {
        const int r = R[12];
        const QString level = r == 0 || r == 1
                                  ? QStringLiteral(
                                        "низкая. Характерна для типа И и особенноно для "
                                        "типа Ш.")
                              : r == 2 || r == 3 ? QStringLiteral("умеренная.")
                              : r == 4 || r == 5 ? QStringLiteral("средняя.")
                                                 : QStringLiteral("высокая.");
        paragraph(12, QStringLiteral("Cтепень конформности - ") + level);
        colour(12, ratio(r, mx[12]));
    }
    paragraph(13, R[13] < 7 ? QStringLiteral("Уровень надежности в норме.")
                            : QStringLiteral("Негативное отношение к исследованию. Надежность "
                                             "диагностики невысокая. Чаще всего встречается у "
                                             "типа C."));
    colour(13, ratio(R[13], mx[13]));
    {
        QString t = R[14] < R[15] + 4 ? QStringLiteral("Уровень диссимиляции в норме. ")
                                      : QStringLiteral(
                                            "Возможна диссимиляция, которая ведет к снижению "
                                            "точности дигностики типа и практически исключает "
                                            "правильную диагностику типов Ц и К. ");
        if (R[14] > 5)
            t += QStringLiteral(
                "Высокий уровень диссимиляции. Наиболее часто встречается у типа Н.");
        paragraph(14, t);
        colour(14, ratio(R[14], mx[14]));
    }
    if (R[14] < R[15]) {
        paragraph(15, QStringLiteral("Повышенный уровень откровенности. Чаще всего он "
                                     "встречается у типов Ц и особенно П."));
        // The colour grows with the gap: R[14] = 2 and R[15] = 8 give 1 - 0.25 = 0.75.
        colour(15, 1.0 - ratio(R[14], R[15]));
    } else {
        paragraph(15, QStringLiteral("Уровень показателя в норме."));
        colour(15, 0);
    }
    if (R[16] < 5) {
        paragraph(16, QStringLiteral("Уровень показателя в норме. Однако это не исключает "
                                     "органического генеза, т.к. лишь в 45% случаев клинически "
                                     "верифицированных органических психопатий  В >= 5."));
        colour(16, 0);
    } else {
        paragraph(16, QStringLiteral("Уровень показателя - высокий. Вполне вероятна органическая "
                                     "природа психопатий и акцентуаций характера. Высокий "
                                     "показатель характерен для типа Э."));
        colour(16, ratio(R[16], mx[16]));
    }
    {
        const int r = R[17];
        QString t = QStringLiteral("Степень реакции ");
        t += r == 0 || r == 1   ? QStringLiteral("слабая. ")
             : r == 2 || r == 3 ? QStringLiteral("умереннная. ")
             : r == 4 || r == 5 ? QStringLiteral("выраженная. ")
                                : QStringLiteral(
                                      "очень высокая. Чаще всего встречается у типов Ш "
                                      "и И. ");
        t += r < 4 ? QStringLiteral(
                         "У типа Г реакция нередко резко выражена в поведении, но ее "
                         "отражение ") +
                         QStringLiteral("в самооценке носит гораздо более умеренный характер.")
                   : QStringLiteral("Т.к. типам С и П выраженная реакция эмансипации ") +
                         QStringLiteral(
                             "не свойственна, то при Е>=4 эти типы не диагностируются "
                             "независимо от числа баллов.");
        paragraph(17, t);
        colour(17, ratio(r, mx[17]));
    }
    {
        QString t = R[18] < 4 ? QStringLiteral(
                                    "Значение показателя d не дает оснований говорить о "
                                    "склонности к делинквентности. Однако у типа Н этот "
                                    "показатель обычно низок, т.к. в условиях "
                                    "безнадзорности, как правило, обнаруживается "
                                    "делинквентное поведение ")
                              : QStringLiteral(
                                    "Возможна склонность к делинквентности. У представителей "
                                    "типа Ш  этот показатель часто бывает высоким безо всякой "
                                    "склонности к делинквентности ");
        t += QStringLiteral("(только для подростков мужского пола). ");
        paragraph(18, t);
        colour(18, ratio(R[18], mx[18]));
    }
    {
        QString t;
        if (R[19] == R[20]) {
            t = QStringLiteral("Нет явного преобладания черт мужественности или женственности. ");
        } else {
            t = R[20] < R[19] ? QStringLiteral("Преоладают черты мужественности. ")
                              : QStringLiteral("Преоладают черты женственности. ");
            t += QStringLiteral(
                     "При психопатиях и выраженных акцентуациях преобладание черт "
                     "может не ") +
                 QStringLiteral("соответствовать физическому полу. ") +
                 QStringLiteral("При психопатиях у девочек нередко ") +
                 QStringLiteral("преобладают черты М, а у мальчиков с истероидной, ") +
                 QStringLiteral(
                     "шизоидной и сенситивной психопатией и акцентуацией могут "
                     "преобладать черты Ф.");
        }
        // Scales 19 and 20 share this paragraph, so its heading is built here and not by
        // paragraph(); each still gets its own colour.
        out +=
            text::format(QStringLiteral("ОЦЕНКА ЧЕРТ МУЖЕСТВЕННОСТИ-ЖЕНСТВЕННОСТИ (М=%d  Ф=%d) "),
                         {R[19], R[20]}) +
            QStringLiteral("\r\n") + t + QStringLiteral("\r\n");
        colour(19, ratio(R[19], mx[19]));
        colour(20, ratio(R[20], mx[20]));
    }
    paragraph(21, R[21] != 0 ? QStringLiteral("Степень выраженности - ") + degree(R[21], mx[21]) +
                                   QStringLiteral("ая.")
                             : QStringLiteral("Отсутсвует"));
    colour(21, ratio(R[21], mx[21]));
    paragraph(22, R[22] != 0 ? QStringLiteral("Уровень ошибок - ") + degree(R[22], mx[22]) +
                                   QStringLiteral("ий.")
                             : QStringLiteral("Отсутсвуют."));
    colour(22, ratio(R[22], mx[22]));
}

}  // namespace

// Accepts either order, since letters come in type order and the list has its own: ЦГ is found as
// ГЦ.
bool Compatible(const QString& letters) {
    if (letters.size() != 2) return false;
    const QString reversed = QString(letters[1]) + letters[0];
    return kCompatiblePairs.contains(letters) || kCompatiblePairs.contains(reversed);
}

// k counts from 1; a number outside the list gives an empty string.
QString CompatiblePair(int k) { return kCompatiblePairs.value(k - 1); }

Diagnosis DiagnoseType(const ScoreArray& full, const ScoreArray& raw) {
    return Diagnoser(full, raw).run();
}

// An empty rule string splits into one empty clause, which does not parse, so the outcome is 0
// with no text. A clause that cannot be parsed ends the loop, and the points counted before it
// stay.
RuleOutcome EvaluateRules(const QString& rules, const ScoreArray& full) {
    RuleOutcome out;
    for (const QString& s : rules.split(QLatin1Char(','))) {
        Clause c;
        if (!parseClause(s, &c)) break;
        int value = 0;
        const auto score = [&](int operand) {
            const int scale = std::abs(operand);
            return scale >= 1 && scale < kScoreEntries ? full[scale] : 0;
        };
        // In a sum a minus subtracts the score. On a single operand the score is compared
        // unchanged and the minus turns the point into -1: "-1>7" holds for a score of 8 and
        // lowers delta by 1.
        if (c.operands.size() == 1) {
            value = score(c.operands[0]);
        } else {
            for (int o : c.operands) value += o < 0 ? -score(o) : score(o);
        }
        const bool met = c.op == Clause::AtLeast  ? value >= c.number
                         : c.op == Clause::AtMost ? value <= c.number
                                                  : value == c.number;
        if (!met) continue;
        out.delta += c.operands.size() == 1 && c.operands[0] < 0 ? -1 : 1;
        out.text = joined(out.text, clauseText(c));
    }
    return out;
}

qint64 RatioColor(double x) {
    const double c = x * x;
    auto mix = [c](int from, int to) {
        return qint64(std::clamp(text::roundHalfEven((1 - c) * from + c * to), 0, 255));
    };
    // Silver 0xC0C0C0 towards red 0x0000FF (blue-green-red).
    return mix(0xC0, 0xFF) | mix(0xC0, 0) << 8 | mix(0xC0, 0) << 16;
}

Result ScoreAndDiagnose(const Answers& answers, const QString& sex) {
    Result res;
    res.scores = ScoreAnswers(answers, sex);
    res.limits = KeyLimits();
    // Has to follow KeyLimits(), whose entry it replaces with the maximum found for these answers;
    // the text and colour of scale 21 are measured against it.
    res.limits.max[21] = res.scores.ambivalenceMax;
    for (int i = 1; i <= kTypes; ++i)
        res.typeAxisMax = std::max(res.typeAxisMax, res.scores.full[i]);
    res.diagnosis = DiagnoseType(res.scores.full, res.scores.raw);
    buildSpecialScales(res, sex);
    buildExtraScales(res);
    // Comes last because the rule strings read full as ScoreAnswers() left it. From here on full
    // holds corrected scores for the types and raw ones for the other scales.
    for (int i = 12; i <= kScales; ++i) res.scores.full[i] = res.scores.raw[i];
    return res;
}

// Moves from scale numbers, which start at 1, to array places, which start at 0: scale 1 lands in
// v[0].
std::array<int, kScales> ScalesValues(const Result& result) {
    std::array<int, kScales> v{};
    for (int i = 1; i <= kScales; ++i) v[i - 1] = result.scores.full[i];
    return v;
}

}  // namespace saxtel
