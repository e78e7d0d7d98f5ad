/*
 * Turns a set of true/false answers into raw scores, K-corrected scores, T scores and a packed
 * code of level and shape for each scale, and converts answers and scores to and from their stored
 * bytes. ScoreAnswers runs the whole chain: it counts points against the key table, adds the K
 * share, compares with the norm of the sex, then derives the shapes from the finished T scores.
 * Scales are numbered from 1 in the functions, while arrays and tables start at 0. The norms are
 * kept as integers, so boundaries and rounding for one sex do not depend on floating point.
 */
#include "ZerrowScoring.h"

#include <algorithm>
#include <cmath>

#include "InventoryScoring.h"
#include "framework/core/RespCoding.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Format.h"

namespace zerrow {

namespace {

using UnitC0mm0n::DeviationClass;
using UnitC0mm0n::DivRoundEven;

// Mean and SD in thousandths, as the published decimals, so that a boundary of |z| or an exact
// half of T is decided on integers.
struct MilliNorm {
    int mean;
    int sd;
};

// One entry per scale, in scale order. The same item may stand in the lists of several scales, and
// in opposite directions.
struct ZerrowScaleDef {
    const char* abbr;
    const char* name;
    int factor10;  // K factor in tenths
    std::vector<int> keyedTrue;
    std::vector<int> keyedFalse;
    MilliNorm male;
    MilliNorm female;
};

const std::vector<ZerrowScaleDef>& zerrowScaleDefs()
{
    // Built once, on the first call, and kept for the life of the program, so the references that
    // scaleDef and milliNorm hand out stay valid.
    static const std::vector<ZerrowScaleDef> defs = {
        {"L", "имиджа", 0, {},
         {49, 58, 65, 90, 120, 150, 163, 180, 210, 231, 240, 270, 300, 330, 360},
         {3944, 2236}, {4456, 2435}},
        {"F", "достоверности теста", 0,
         {12, 25, 26, 27, 28, 54, 55, 56, 72, 83, 85, 86, 102, 105, 113, 115, 116, 117, 132, 143,
          145, 146, 147, 173, 175, 177, 203, 206, 207, 236, 237, 265, 266, 267, 294, 295, 297, 324,
          325, 326, 327, 334, 353, 354, 355, 356, 357},
         {24, 57, 58, 84, 87, 176, 193, 205, 233, 235, 261, 263, 293, 296, 323, 364},
         {5756, 2921}, {6768, 3183}},
        {"K", "корригированности", 0, {340},
         {8, 13, 38, 43, 73, 94, 98, 103, 124, 128, 133, 154, 158, 163, 188, 193, 217, 218, 223,
          253, 277, 280, 282, 283, 310, 312, 313, 342, 372},
         {15744, 3881}, {14567, 4143}},
        {"1", "ипохондрии", 5,
         {15, 17, 45, 46, 77, 105, 107, 135, 137, 165, 197, 225, 255, 285, 286, 308, 314, 315,
          316, 344, 345, 346, 375, 376},
         {16, 47, 75, 131, 167, 195, 254, 284, 374},
         {12044, 3283}, {14456, 4470}},
        {"2", "депрессии", 0,
         {9, 19, 48, 49, 79, 98, 105, 108, 109, 139, 165, 168, 169, 225, 228, 229, 253, 257, 258,
          259, 315, 337, 367},
         {18, 20, 41, 43, 50, 75, 78, 124, 131, 137, 138, 161, 163, 167, 193, 198, 199, 223, 227,
          244, 254, 277, 284, 287, 288, 289, 317, 318, 319, 338, 347, 348, 349, 368, 370, 377},
         {20252, 4144}, {24656, 5033}},
        {"3", "конверсионной истерии", 0,
         {14, 15, 45, 46, 76, 105, 106, 134, 135, 136, 165, 166, 194, 225, 255, 285, 314, 315,
          337, 344, 345, 373, 375},
         {8, 11, 16, 38, 41, 43, 44, 71, 73, 74, 75, 101, 103, 104, 124, 133, 155, 163, 164, 184,
          187, 195, 196, 214, 218, 224, 226, 248, 254, 256, 278, 280, 284, 343, 370, 374},
         {18068, 4438}, {20332, 5176}},
        {"4", "асоциальной психопатии", 4,
         {12, 40, 42, 64, 70, 72, 100, 102, 132, 162, 190, 191, 192, 221, 222, 247, 250, 251, 252,
          281, 311, 337, 341, 367, 369, 371},
         {8, 10, 11, 38, 41, 68, 71, 94, 101, 130, 131, 160, 161, 187, 217, 220, 277, 280, 307,
          310, 340, 370},
         {21232, 4177}, {21976, 4119}},
        {"5", "мужских и женских черт", 0,
         {1, 3, 5, 32, 35, 62, 64, 93, 94, 122, 151, 152, 154, 181, 213, 242, 243, 273, 274, 301,
          302, 303, 331, 332, 334, 361, 362},
         {2, 4, 31, 33, 34, 61, 63, 65, 91, 92, 121, 123, 124, 153, 182, 183, 184, 211, 212, 214,
          241, 244, 271, 272, 304, 333, 363, 364},
         {21606, 3913}, {31976, 3820}},
        {"6", "паранояльности", 0,
         {5, 12, 28, 42, 51, 88, 113, 114, 143, 144, 162, 171, 178, 192, 203, 208, 222, 231, 252,
          259, 262, 267, 291, 297, 308, 327, 339, 357, 371},
         {34, 118, 148, 188, 196, 218, 226, 238, 268, 298, 370},
         {9240, 2771}, {10493, 3295}},
        {"7", "психастении", 10,
         {19, 21, 39, 49, 69, 76, 79, 80, 81, 99, 106, 109, 110, 111, 129, 136, 140, 141, 154,
          159, 170, 189, 191, 193, 201, 219, 221, 230, 231, 251, 253, 258, 260, 261, 290, 291,
          315, 320, 337, 350, 367},
         {41, 171, 200, 288, 318, 348},
         {27384, 4791}, {31840, 4772}},
        {"8", "шизоидности", 10,
         {12, 21, 22, 23, 42, 51, 52, 53, 54, 79, 81, 82, 83, 106, 109, 111, 112, 113, 114, 136,
          139, 141, 142, 143, 144, 166, 169, 171, 172, 173, 174, 197, 199, 201, 202, 203, 204,
          229, 231, 232, 234, 247, 258, 262, 264, 274, 279, 281, 304, 308, 309, 311, 321, 337,
          341, 345, 350, 351, 352, 353, 372, 375},
         {24, 41, 84, 233, 249, 263, 283, 292, 293, 322, 323, 348},
         {26704, 4463}, {29556, 5254}},
        {"9", "гипомании", 2,
         {20, 21, 29, 51, 59, 60, 94, 106, 108, 119, 149, 174, 179, 196, 204, 209, 222, 234, 239,
          249, 256, 262, 264, 269, 276, 281, 289, 298, 299, 319, 328, 339, 349, 353, 359},
         {8, 30, 35, 38, 71, 89, 90, 120, 217, 313, 358},
         {18620, 4005}, {18952, 3816}},
        {"0", "социальной интроверсии", 0,
         {6, 7, 8, 9, 34, 37, 38, 39, 69, 95, 97, 98, 99, 126, 127, 128, 129, 155, 158, 159, 187,
          188, 217, 218, 219, 243, 245, 248, 278, 279, 305, 307, 308, 309, 337, 338, 365, 366,
          367},
         {4, 36, 66, 67, 68, 96, 125, 156, 157, 185, 186, 189, 215, 216, 246, 247, 249, 273, 275,
          276, 277, 303, 306, 333, 335, 336, 339, 363, 368},
         {26766, 7037}, {30376, 7748}},
    };
    return defs;
}

// Scales run from 1 to kScaleCount; at() throws std::out_of_range for others.
const ZerrowScaleDef& scaleDef(int scale) { return zerrowScaleDefs().at(scale - 1); }

const MilliNorm& milliNorm(int sexCode, int scale)
{
    // Any code other than kNormFemale gets the male norm, so a pooled norm set must not come here.
    return sexCode == kNormFemale ? scaleDef(scale).female : scaleDef(scale).male;
}

// Shape code d of a run, from the code h of the scale before it and the direction s after it.
int runShape(int h, int s)
{
    // Up to 4, an odd h means that the profile rose after the previous run and an even one that it
    // fell. A rise followed by a rise is 6, by a fall or the end 2, a peak. A fall followed by a
    // rise is 1, a low point, otherwise 5.
    if (h >= 1 && h <= 4) {
        if (h % 2 == 1) return s == 1 ? 6 : 2;
        return s == 1 ? 1 : 5;
    }
    // Within a longer fall (5) or rise (6) the code changes only where the direction turns. At the
    // end of the profile it is kept.
    if (h == 5 && s == 1) return 1;
    if (h == 6 && s == 2) return 2;
    return h;
}

}  // namespace

Answers blankAnswers() { return UnitC0mm0n::FilledAnswers<kAnswerCount>(kNoAnswer); }

int countAnswered(const Answers& answers)
{
    return UnitC0mm0n::CountAnswered(answers, kItemCount, isAnswered);
}

const std::array<ScaleKey, kScaleCount>& ScaleKeyTable()
{
    // Joins the two item lists of a scale into one row sorted by item, with option 0 for keyed
    // true and 1 for keyed false. The lambda runs once, on the first call.
    static const std::array<ScaleKey, kScaleCount> table = [] {
        // Value-initialised, so slots past a scale's last item stay zero. The copy below has no
        // bounds check: a ScaleKey must be long enough for the longest pair of lists.
        std::array<ScaleKey, kScaleCount> t{};
        for (int s = 0; s < kScaleCount; ++s) {
            std::vector<KeySlot> keyed;
            for (int item : zerrowScaleDefs()[s].keyedTrue) keyed.push_back({item, 0});
            for (int item : zerrowScaleDefs()[s].keyedFalse) keyed.push_back({item, 1});
            std::sort(keyed.begin(), keyed.end(),
                      [](const KeySlot& a, const KeySlot& b) { return a.item < b.item; });
            std::copy(keyed.begin(), keyed.end(), t[s].begin());
        }
        return t;
    }();
    return table;
}

int KeyPoint(int key, quint8 answer) { return UnitC0mm0n::TrueFalseKeyPoint(key, answer); }

QString scaleAbbr(int scale) { return QString::fromUtf8(scaleDef(scale).abbr); }
QString scaleName(int scale) { return QString::fromUtf8(scaleDef(scale).name); }

QString levelName(int level) { return UnitC0mm0n::DeviationLevelName(level); }

int kFactor10(int scale) { return scaleDef(scale).factor10; }

int maxCorrectedScore(int scale)
{
    const ZerrowScaleDef& d = scaleDef(scale);
    // The K share is at its highest when all 30 items of K score. For scale 4 that makes 33 keyed
    // items plus 30 x 0.5 = 15, so 48.
    const int keyedK = int(scaleDef(kScaleK).keyedTrue.size() + scaleDef(kScaleK).keyedFalse.size());
    return int(d.keyedTrue.size() + d.keyedFalse.size()) +
           int(DivRoundEven(keyedK * d.factor10, 10));
}

Norm scaleNorm(int normSet, int scale)
{
    const ZerrowScaleDef& d = scaleDef(scale);
    const double m0 = d.male.mean / 1000.0, s0 = d.male.sd / 1000.0;
    const double m1 = d.female.mean / 1000.0, s1 = d.female.sd / 1000.0;
    switch (normSet) {
    case kNormMale: return {m0, s0};
    case kNormFemale: return {m1, s1};
    // Other norm sets pool both sexes: the midpoint of the means, and an SD from the spread
    // between the two means and within the two groups, with weights close to a quarter and a half.
    default:
        return {0.5 * (m0 + m1), std::sqrt(0.2500416736122687 * (m0 - m1) * (m0 - m1) +
                                           0.4999166527754626 * (s0 * s0 + s1 * s1))};
    }
}

// Takes the score as the fraction num / den, so that a sample mean can be converted without
// rounding it first; den must be positive.
int ZerrowMeanTScore(int normSet, int scale, long long num, long long den)
{
    if (normSet == kNormMale || normSet == kNormFemale) {
        // T x 100 = 5000 + 1000 (num / den - mean) / sd, with mean and sd in thousandths.
        const MilliNorm& n = milliNorm(normSet, scale);
        // A man's 8 on scale 1: 8000 - 3944 = 4056, and 4056000 / 2236 rounds to 1814, so T is
        // 6814, that is 68.14.
        return int(5000 + DivRoundEven(1000 * (num * 1000 - den * n.mean), den * n.sd));
    }
    // The pooled SD comes from a square root and has no exact form in thousandths, so this case is
    // computed in doubles. (z + 5) x 1000 is the same 5000 + 1000 z.
    const Norm n = scaleNorm(normSet, scale);
    return text::roundHalfEven(((double(num) / double(den) - n.mean) / n.sd + 5.0) * 1000.0);
}

int ZerrowTScore(int normSet, int scale, double corrected)
{
    // Whole scores take the exact integer path with den = 1. The size limit keeps the cast to long
    // long in range.
    if (corrected == std::floor(corrected) && std::fabs(corrected) < 1e9)
        return ZerrowMeanTScore(normSet, scale, static_cast<long long>(corrected), 1);
    const Norm n = scaleNorm(normSet, scale);
    return text::roundHalfEven(((corrected - n.mean) / n.sd + 5.0) * 1000.0);
}

int deviationLevel(int sexCode, int scale, int corrected)
{
    const MilliNorm& n = milliNorm(sexCode, scale);
    // The distance from the mean in thousandths, the unit of sd, so the class boundaries are
    // compared without fractions. A score equal to the mean gives a level that is not negative.
    const long long d = static_cast<long long>(corrected) * 1000 - n.mean;
    const int cls = DeviationClass(d, n.sd);
    return d < 0 ? -cls : cls;
}

int ZerrowScores::level(int scale) const
{
    const int c = code[scale - 1];
    // The sign belongs to the whole word and has to come off before masking: -33 is level -1 with
    // shape 2, but -33 & 15 would give 15.
    const int lvl = std::abs(c) & 15;
    return c < 0 ? -lvl : lvl;
}

// Shape sits in the four bits above the level and ignores the sign.
int ZerrowScores::shape(int scale) const { return (std::abs(code[scale - 1]) >> 4) & 15; }

bool ZerrowScores::scored(int scale) const
{
    // Without the second test, a scale with no keyed item answered would pass for a real low
    // score.
    return corrected[scale - 1] >= 0 && answeredKeyed[scale - 1] >= 1;
}

// Gives each run of equal T scores one code, from the code of the run before and the direction
// after it. For {50, 60, 60, 40} the result is {1, 2, 2, 5}: a low point, a peak two scales wide,
// a fall. An empty list gives an empty result.
std::vector<int> shapeCodes(const std::vector<int>& t)
{
    const int n = int(t.size());
    std::vector<int> codes(n, 0);
    for (int a = 0; a < n;) {
        int c = a;
        while (c < n && t[c] == t[a]) ++c;
        // For the last run this reads the run's own value, so s becomes 0, meaning nothing
        // follows. A profile that is one single run therefore gets code 0.
        const int next = t[std::min(c, n - 1)];
        const int s = next > t[a] ? 1 : next < t[a] ? 2 : 0;
        const int d = a == 0 ? s : runShape(codes[a - 1], s);
        std::fill(codes.begin() + a, codes.begin() + c, d);
        a = c;
    }
    return codes;
}

ZerrowScores ScoreAnswers(const Answers& answers, int sexCode)
{
    ZerrowScores s;
    // Any code but 1 is scored as male, so later steps see just 0 or 1.
    s.sexCode = sexCode == 1 ? 1 : 0;
    UnitC0mm0n::ScoreTrueFalseKeys(answers, ScaleKeyTable(), s.sexCode, s.raw.data(),
                                   s.answeredKeyed.data());
    s.answeredCount = countAnswered(answers);
    const int rawK = s.raw[kScaleK - 1];
    for (int i = 0; i < kScaleCount; ++i) {
        // The share is taken from the raw K score and halves go to the even number: with a factor
        // of 0.5, K 13 adds 6 (6.5) and K 15 adds 8 (7.5).
        s.corrected[i] = s.raw[i] + int(DivRoundEven(rawK * scaleDef(i + 1).factor10, 10));
        s.tScore[i] = ZerrowTScore(s.sexCode, i + 1, s.corrected[i]);
        s.maxT = std::max(s.maxT, s.tScore[i]);
        s.minT = std::min(s.minT, s.tScore[i]);
        // Stored without its sign for now, because the shape is still to be added to the same
        // word.
        s.code[i] = std::abs(deviationLevel(s.sexCode, i + 1, s.corrected[i]));
    }
    // Validity and clinical scales form two separate profiles: scale 3 ends the first and scale 4
    // starts the second, so neither affects the other's shape.
    const std::vector<int> validity(s.tScore.begin(), s.tScore.begin() + 3);
    const std::vector<int> clinical(s.tScore.begin() + 3, s.tScore.end());
    const std::vector<int> v = shapeCodes(validity), c = shapeCodes(clinical);
    for (int i = 0; i < kScaleCount; ++i) {
        // Added while the code is still non-negative. Were the sign set first, adding 16 times the
        // shape would spoil both parts.
        s.code[i] += 16 * (i < 3 ? v[i] : c[i - 3]);
        // A score equal to the mean stays positive.
        if (static_cast<long long>(s.corrected[i]) * 1000 < milliNorm(s.sexCode, i + 1).mean)
            s.code[i] = -s.code[i];
    }
    return s;
}

QByteArray EncodeResp(const Answers& answers)
{
    return UnitC0mm0n::EncodePairResp(answers.data(), kPairCount);
}

// One byte per pair of answers; this filling reads back as blankAnswers().
QByteArray blankResp() { return QByteArray(kPairCount, 'i'); }

Answers DecodeResp(const QByteArray& resp, bool* olderForm)
{
    // Starts from blank answers, so a position the decoder does not write counts as unanswered.
    Answers a = blankAnswers();
    UnitC0mm0n::DecodePairResp(resp, kPairCount, a.data(), olderForm);
    return a;
}

QByteArray scalesBlob(const ZerrowScores& s)
{
    // Word 0 stays zero and the corrected score of scale n goes to word n, with zeros after the
    // last scale. T scores and codes are not stored here. Changing this layout would make rows
    // already saved read wrongly.
    std::array<qint16, UnitC0mm0n::kScalesWords> words{};
    for (int i = 0; i < kScaleCount; ++i) words[i + 1] = qint16(s.corrected[i]);
    return UnitC0mm0n::WordsToBytes(words.data(), int(words.size()));
}

}  // namespace zerrow
