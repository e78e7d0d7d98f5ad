/*
 * Turns a set of answers into raw scores, T scores and levels, and converts answers to and from
 * the stored Resp text. One static list of scale definitions feeds the key table, the norms, the
 * names and the raw maxima, so its order fixes the scale numbers. Scoring takes raw scores first,
 * then T and level per scale, then the lowest and highest T, on which the chart value depends.
 * Whole raw scores against the men's or women's norm are worked out in integers; the rest goes
 * through long double.
 */
#include "JandorScoring.h"

#include <algorithm>
#include <cmath>

#include "InventoryScoring.h"
#include "framework/core/RespCoding.h"
#include "framework/core/ResultRows.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/core/ScaleKeys.h"

namespace jandor {

namespace {

using UnitC0mm0n::DivRoundEven;

// Mean and SD in tenths, as the published decimals: classes at |z| = 2 or 4 and T at exact
// halves are decided on these integers, never on binary fractions such as 16.2 or 2.2.
struct TenthsNorm {
    int mean10;
    int sd10;
    // The fractions made here serve the pooled set and the inexact path; exactCase works on the
    // tenths themselves.
    Norm asNorm() const { return {mean10 / 10.0L, sd10 / 10.0L}; }
};

struct ScaleDef {
    const char* abbr;
    const char* name;
    // Item numbers counted from 1. An item stands in one of the two lists of a scale at most,
    // otherwise either answer would earn a point and the maximum would be too high.
    std::vector<int> keyedTrue;
    std::vector<int> keyedFalse;
    TenthsNorm men;
    TenthsNorm women;
};

// Scale n is entry n - 1. Stored Scales blobs and profiles use the same order, so moving an entry
// would make saved scores read as those of another scale.
const std::vector<ScaleDef>& scaleDefs()
{
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid.
    static const std::vector<ScaleDef> defs = {
        {"Do", "Доминирование",
         {53, 57, 162, 167, 179, 202, 207, 235, 267, 295, 303, 304, 310, 319, 320, 335, 346, 355,
          359, 376, 403, 412, 448},
         {31, 54, 111, 113, 117, 177, 210, 233, 253, 258, 314, 315, 369, 370, 379, 383, 385, 390,
          418, 424, 443, 452, 456},
         {268, 51}, {268, 56}},
        {"Cs", "Способность к статусу",
         {17, 62, 72, 103, 154, 160, 167, 200, 201, 283, 287},
         {23, 25, 32, 40, 47, 49, 55, 68, 79, 94, 128, 137, 186, 190, 220, 227, 230, 233, 237, 258,
          273},
         {194, 38}, {201, 36}},
        {"Sy", "Общение",
         {1, 4, 45, 50, 61, 84, 102, 107, 108, 126, 146, 163, 167, 197, 202, 216, 218, 228, 242,
          269, 277, 283},
         {7, 64, 74, 83, 111, 121, 124, 134, 145, 188, 225, 258, 273, 284},
         {245, 50}, {245, 47}},
        {"Sp", "Социальный облик",
         {4, 10, 30, 50, 77, 80, 93, 97, 102, 108, 148, 152, 170, 180, 197, 200, 208, 224, 231,
          245, 251, 259, 275, 280, 296},
         {2, 5, 14, 23, 25, 47, 54, 58, 68, 69, 74, 76, 83, 92, 96, 98, 118, 123, 134, 137, 150,
          156, 174, 177, 187, 192, 226, 227, 229, 282, 285},
         {341, 53}, {341, 56}},
        {"Sa", "Самопринятие",
         {21, 42, 86, 101, 104, 112, 138, 146, 179, 197, 198, 211, 216, 247, 275, 296, 300},
         {3, 7, 31, 38, 47, 69, 111, 121, 174, 177, 182, 185, 227, 233, 258, 284, 291},
         {192, 37}, {200, 36}},
        {"Wb", "Чувство благополучия",
         {224, 259, 276, 312, 313, 413},
         {15, 54, 70, 89, 191, 236, 263, 297, 299, 301, 306, 308, 309, 318, 325, 330, 337, 341,
          344, 351, 353, 358, 372, 375, 381, 388, 398, 406, 411, 415, 425, 430, 434, 437, 438,
          449, 454, 455},
         {375, 40}, {375, 44}},
        {"Re", "Ответственность",
         {18, 22, 51, 61, 126, 138, 162, 179, 193, 212, 213, 221, 234, 235, 278, 283, 286},
         {16, 20, 26, 36, 43, 49, 73, 75, 77, 90, 105, 113, 121, 129, 139, 164, 189, 205, 206,
          210, 253, 261, 288, 294, 300},
         {311, 50}, {321, 48}},
        {"So", "Социализация",
         {62, 123, 144, 168, 180, 192, 198, 212, 223, 245, 284, 317, 323, 334, 367, 373, 389, 394,
          395, 409, 429, 439},
         {12, 36, 93, 94, 156, 164, 170, 182, 184, 214, 257, 302, 327, 336, 338, 339, 345, 369,
          385, 386, 393, 396, 398, 405, 416, 420, 428, 431, 435, 436, 444, 457},
         {367, 56}, {395, 53}},
        {"Sc", "Самоконтроль",
         {149, 168, 174, 223, 276, 286},
         {4, 20, 29, 42, 44, 48, 53, 54, 57, 66, 78, 81, 91, 93, 102, 104, 114, 115, 120, 132,
          146, 151, 170, 173, 178, 183, 185, 191, 196, 208, 211, 231, 243, 248, 251, 257, 267,
          275, 292, 294, 296, 297, 298, 300},
         {310, 74}, {320, 72}},
        {"To", "Терпимость",
         {122, 172, 269},
         {15, 20, 27, 33, 60, 67, 89, 94, 117, 134, 136, 139, 142, 151, 158, 176, 183, 184, 206,
          209, 219, 237, 241, 247, 257, 258, 266, 285, 294},
         {229, 48}, {230, 43}},
        {"Gi", "Хорошее впечатление",
         {14, 103, 127, 133, 140, 165, 195, 222, 254},
         {10, 30, 34, 38, 42, 44, 48, 56, 66, 70, 78, 81, 91, 101, 109, 120, 150, 153, 159, 170,
          178, 203, 207, 231, 238, 248, 262, 268, 275, 289, 293},
         {200, 60}, {200, 60}},
        {"Cm", "Обычность",
         {316, 322, 333, 342, 343, 348, 371, 410, 426, 427, 440, 445, 446, 447},
         {307, 311, 321, 324, 332, 349, 350, 360, 366, 374, 378, 384, 401, 421},
         {252, 22}, {258, 22}},
        {"Ac", "Достижение через конформность",
         {6, 8, 46, 125, 135, 202, 214, 228, 239, 246, 260, 292},
         {9, 20, 29, 36, 49, 119, 121, 145, 147, 157, 161, 164, 173, 175, 194, 236, 243, 250, 251,
          264, 270, 271, 279, 281, 291, 299},
         {276, 46}, {282, 44}},
        {"Ai", "Достижение через независимость",
         {8, 50, 122},
         {3, 5, 20, 37, 41, 52, 59, 63, 116, 117, 121, 130, 139, 141, 145, 169, 196, 204, 206, 225,
          237, 241, 252, 255, 263, 265, 270, 273, 294},
         {186, 42}, {190, 40}},
        {"Ie", "Интеллектуальная эффективность",
         {30, 50, 122, 152, 200, 269, 283, 290, 356, 362, 368, 389, 391, 399, 407, 414, 432, 433},
         {2, 20, 49, 64, 76, 92, 111, 121, 136, 141, 157, 164, 169, 184, 188, 205, 208, 258, 265,
          273, 298, 352, 365, 382, 392, 402, 417, 419, 422, 423, 434, 441, 450, 453},
         {393, 46}, {390, 49}},
        {"Py", "Психологическая направленность",
         {95, 166, 172, 207, 215, 234},
         {11, 12, 24, 54, 85, 88, 99, 118, 131, 145, 155, 185, 211, 226, 229, 282},
         {110, 28}, {110, 28}},
        {"Fx", "Гибкость",
         {331},
         {305, 326, 328, 329, 340, 347, 354, 357, 361, 363, 364, 377, 380, 387, 397, 400, 404, 408,
          442, 451, 458},
         {90, 35}, {90, 35}},
        {"Fe", "Женственность",
         {28, 35, 58, 64, 65, 71, 110, 115, 144, 181, 187, 217, 232, 240, 244, 272, 278},
         {13, 19, 38, 39, 78, 82, 87, 100, 106, 114, 123, 129, 143, 171, 199, 208, 210, 214, 249,
          256, 274},
         {162, 39}, {230, 34}},
    };
    return defs;
}

// Pooled set from the men's and women's sets, weighted by the sizes of the two norm samples.
Norm pooledNorm(const TenthsNorm& men, const TenthsNorm& women)
{
    const Norm m = men.asNorm(), w = women.asNorm();
    // The distance between the two means adds to the spread: Fe with 16.2 and 23.0 gets an SD of
    // about 4.98, wider than either 3.9 or 3.4. The two variance weights add up to slightly less
    // than 1, so two equal sets with SD 6 give about 5.9998.
    const long double d = m.mean - w.mean;
    return {m.mean * 124.0L / 267.0L + w.mean * 143.0L / 267.0L,
            std::sqrt(d * d * 0.2487526594453764L + m.sd * m.sd * 0.464379354258746L +
                      w.sd * w.sd * 0.5355457337628287L)};
}

// at() throws std::out_of_range for a scale outside 1..18, so a bad number does not read foreign
// memory.
const ScaleDef& def(int scale) { return scaleDefs().at(scale - 1); }

// Rounds halves to the even neighbour (the default rounding mode of the FPU).
int roundEven(long double v) { return static_cast<int>(std::nearbyint(v)); }

// A whole raw score against the men's or women's norm is decided exactly: n10 = 10 raw - mean10.
bool exactCase(int normSet, int scale, double raw, TenthsNorm* norm, long long* n10)
{
    // The pooled mean and SD are not whole tenths, so that set has no exact form.
    if (normSet != kNormMen && normSet != kNormWomen) return false;
    // Fractional scores cannot be held in tenths of a whole score. The bound keeps the cast and
    // the later product 1000 * n10 well within long long; NaN also fails the first comparison and
    // takes the other path.
    if (raw != std::floor(raw) || std::fabs(raw) > 1e9) return false;
    const ScaleDef& d = def(scale);
    *norm = normSet == kNormMen ? d.men : d.women;
    *n10 = static_cast<long long>(raw) * 10 - norm->mean10;
    return true;
}

}  // namespace

Answers blankAnswers() { return UnitC0mm0n::FilledAnswers<kItemCount + 1>(kNoAnswer); }

int countAnswered(const Answers& answers)
{
    // The count is over the 480 items and leaves out the spare byte. Codes other than true and
    // false count as unanswered.
    return UnitC0mm0n::CountAnswered(answers, kItemCount, isAnswered);
}

int sexCodeOf(const QString& sex) { return UnitC0mm0n::SexCode(sex); }

const std::array<ScaleKey, kScaleCount>& ScaleKeyTable()
{
    // Built once from the two lists of each scale. 56 slots are just enough for Sp, the longest
    // scale with 25 + 31 items; a longer one would need a larger kScaleSlots. Unused slots have
    // item 0.
    static const auto table = UnitC0mm0n::KeyTableOf<KeySlot, kScaleSlots, kScaleCount>(
        scaleDefs(), &ScaleDef::keyedTrue, &ScaleDef::keyedFalse);
    return table;
}

int KeyPoint(int key, quint8 answer) { return UnitC0mm0n::TrueFalseKeyPoint(key, answer); }

Norm scaleNorm(int normSet, int scale)
{
    const ScaleDef& d = def(scale);
    switch (normSet) {
    case kNormMen: return d.men.asNorm();
    case kNormWomen: return d.women.asNorm();
    // Any number other than 0 or 1 selects the pooled set.
    default: return pooledNorm(d.men, d.women);
    }
}

QString scaleAbbr(int scale) { return QString::fromUtf8(def(scale).abbr); }
QString scaleName(int scale) { return QString::fromUtf8(def(scale).name); }

QString levelName(int level) { return UnitC0mm0n::DeviationLevelName(level); }

int maxRawScore100(int scale)
{
    const ScaleDef& d = def(scale);
    // Do has 23 + 23 keyed items, which gives 4600. The figure does not depend on sex: an item
    // that changes its key still earns one point at most.
    return int(d.keyedTrue.size() + d.keyedFalse.size()) * 100;
}

// Returns T in hundredths, not limited to 0..100: 14 points on Cm for a man give -91. On the exact
// path, 4 points on To for a man give n10 = 40 - 229 = -189, then -189000 / 48 = -3937.5, which
// goes to the even -3938 and so to 1062.
int JandorTScore(int normSet, int scale, double raw)
{
    TenthsNorm t;
    long long n10 = 0;
    // T x 100 = 5000 + 1000 z with z = n10 / sd10.
    if (exactCase(normSet, scale, raw, &t, &n10))
        return int(5000 + DivRoundEven(1000 * n10, t.sd10));
    // Reached for the pooled set and for fractional scores.
    const Norm n = scaleNorm(normSet, scale);
    return roundEven(((raw - n.mean) / n.sd + 5.0L) * 1000.0L);
}

int scaleLevel(int normSet, int scale, double raw)
{
    TenthsNorm t;
    long long n10 = 0;
    if (exactCase(normSet, scale, raw, &t, &n10)) {
        const int cls = UnitC0mm0n::DeviationClass(n10, t.sd10);
        return n10 < 0 ? -cls : cls;
    }
    const Norm n = scaleNorm(normSet, scale);
    const long double z = (raw - n.mean) / n.sd;
    const long double a = std::fabs(z);
    // Each bound belongs to the higher class, the same rule as on the exact path, so the two paths
    // agree on where a class begins.
    const int cls = a < 1 ? 0 : a < 1.5L ? 1 : a < 2 ? 2 : a < 3 ? 3 : a < 4 ? 4 : 5;
    return raw < n.mean ? -cls : cls;
}

// The sex code doubles as the norm set number, since 0 and 1 mean man and woman in both. Passing
// kNormPooled would mix a norm set into the keying, where the code decides how item 93 scores on
// Sp.
JandorScores CalcScaleLevels(const Answers& answers, int sexCode)
{
    JandorScores s;
    UnitC0mm0n::ScoreTrueFalseKeys(answers, ScaleKeyTable(), sexCode, s.raw.data(),
                                   s.answeredKeyed.data());
    s.answeredCount = countAnswered(answers);
    for (int i = 0; i < kScaleCount; ++i) {
        // The arrays count scales from 0 and the norm functions from 1.
        s.stdScore[i] = JandorTScore(sexCode, i + 1, s.raw[i]);
        s.level[i] = scaleLevel(sexCode, i + 1, s.raw[i]);
    }
    // Needs the finished stdScore array. Scales without a single answered item take part too, with
    // the T of a raw score of 0.
    s.minStdScore = *std::min_element(s.stdScore.begin(), s.stdScore.end());
    s.maxStdScore = *std::max_element(s.stdScore.begin(), s.stdScore.end());
    return s;
}

double profilePointValue(const JandorScores& s, int i)
{
    // T is kept in hundredths, so 100 is one whole point: with a lowest score of 3054 the chart
    // gets 29.54.
    if (s.answeredKeyed[i] == 0 || s.raw[i] < 0) return (s.minStdScore - 100) / 100.0;
    return s.stdScore[i] / 100.0;
}

QByteArray EncodeResp(const Answers& answers)
{
    return UnitC0mm0n::EncodePairResp(answers.data(), kPairCount);
}

// "i" is the pair (3, 3), two unanswered items.
QByteArray blankResp() { return QByteArray(kPairCount, 'i'); }

Answers DecodeResp(const QByteArray& resp, bool* olderForm)
{
    // Starting from blank answers gives the spare byte a defined value, so whole Answers arrays
    // can be compared.
    Answers a = blankAnswers();
    UnitC0mm0n::DecodePairResp(resp, kPairCount, a.data(), olderForm);
    return a;
}

QByteArray OlderRespToPairCode(const QByteArray& resp)
{
    // A half that is neither 1 nor 2 comes out as unanswered, for example 0x01 as "g", the pair
    // (3, 1). The change is one-way: the 0 cannot be recovered.
    return EncodeResp(DecodeResp(resp));
}

}  // namespace jandor
