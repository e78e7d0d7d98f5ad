// The interpretation rules: which paragraphs of a scale's text block fit the result.

#include "ZerrowScoring.h"
#include "text/Format.h"

namespace zerrow {

namespace {

// First rows of the blocks, counted from 1 and indexed by scale - 1. Scale 8 starts at row 42 and
// runs to row 56, just before scale 9.
constexpr int kBlockStart[kScaleCount] = {1, 5, 10, 14, 19, 25, 33, 42, 57, 66, 78, 90, 102};
constexpr int kTextRows = 116;  // rows of the whole table: the last block ends here

// The inputs every rule set reads, named as the rules name them.
struct RuleInputs {
    // Held by reference, so the scores must outlive this object; interpretationParagraphs builds
    // it on the stack for one call.
    const ZerrowScores& s;
    int L(int k) const { return s.level(k); }
    int H(int k) const { return s.shape(k); }
    // In hundredths: 7000 is T 70.
    int T(int k) const { return s.t(k); }
    // Odd codes stand for low points and falling stretches. The even ones include 0, the code of a
    // flat profile, so a rule on even() can fire without a peak.
    bool odd(int k) const { return H(k) % 2 == 1; }
    bool even(int k) const { return !odd(k); }
    bool male() const { return s.sexCode == 0; }
    // The scale of a..b with the highest (lowest) T, the first one on ties.
    int maxT(int a, int b) const
    {
        int m = a;
        for (int k = a + 1; k <= b; ++k)
            if (T(k) > T(m)) m = k;
        return m;
    }
    int minT(int a, int b) const
    {
        int m = a;
        for (int k = a + 1; k <= b; ++k)
            if (T(k) < T(m)) m = k;
        return m;
    }
    // Takes in the validity scales 1 to 3 as well, unlike the rules that call maxT(4, 13).
    int top() const { return maxT(1, kScaleCount); }
    bool peak(int a, int b) const
    {
        for (int k = a; k <= b; ++k)
            if (H(k) == 2 || H(k) == 4) return true;
        return false;
    }
};

// The peaks of the clinical scales 4..last (8 left out) name paragraphs k below 8, k - 1 above.
void addClinicalPeaks(const RuleInputs& in, int last, std::vector<int>& p)
{
    // The callers pass the scale just before their own as last, so a scale never names itself. A
    // peak on 10 gives paragraph 9.
    for (int k = 4; k <= last; ++k)
        if (k != 8 && in.H(k) == 2) p.push_back(k < 8 ? k : k - 1);
}

void ruleScale4(const RuleInputs& in, int b, std::vector<int>& p)
{
    // Below the mean the one paragraph is final; at level 0 nothing is added to the general
    // paragraph.
    if (b < 0) {
        p.push_back(2);
        return;
    }
    if (b <= 0) return;
    // The combined picture comes first, and the peak rules after it may still add theirs:
    // paragraphs are listed in rule order, not sorted.
    if (in.top() == 4 && b == 5 && in.L(5) == 4 && in.L(6) == 4 && in.T(5) >= in.T(6) &&
        !in.peak(7, 9) && in.peak(10, 11))
        p.push_back(4);
    if (in.H(4) == 2) p.push_back(1);
    if (in.H(5) == 2 && b > 1) p.push_back(3);
    else if (in.H(5) == 1 && b < 3) p.push_back(2);
}

void ruleScale5(const RuleInputs& in, int b, std::vector<int>& p)
{
    const bool low5 = in.H(5) == 1 || in.H(5) == 3;
    if (b < 0) {
        if (low5) p.push_back(3);
        return;
    }
    if (b <= 0) return;
    if (in.top() == 5 && b == 5 && in.H(4) == 2 && !in.peak(6, 9) && in.peak(10, 11))
        p.push_back(5);
    // This combination replaces the choice below, hence the return; otherwise exactly one of 3, 4
    // and 2 is added.
    if ((b == 2 || b == 3) && in.H(5) == 2 && in.odd(12)) {
        p.push_back(1);
        return;
    }
    // A low point wins over the shape of scale 12, which is looked at only when scale 5 is not
    // low.
    p.push_back(low5 ? 3 : in.odd(12) ? 4 : 2);
}

void ruleScale6(const RuleInputs& in, int b, std::vector<int>& p)
{
    if (b < 0) {
        p.push_back(5);
        return;
    }
    if (b <= 0) return;
    if (in.top() == 6 && in.L(4) == 3 && in.T(4) > in.T(5) && in.H(6) == 2 && in.L(7) == 3 &&
        in.peak(9, 12))
        p.push_back(6);
    // Level 2 gives paragraph 1, level 3 gives 2, and so on. The return keeps the peak rules for
    // level 1 alone.
    if (b >= 2) {
        p.push_back(b - 1);
        return;
    }
    // A "then" step depends on the condition before it, read alike in every rule.
    if (in.H(6) == 2) {
        p.push_back(5);
        if (in.H(5) == 1) p.push_back(7);
    }
}

void ruleScale7(const RuleInputs& in, int b, std::vector<int>& p)
{
    // Level -1 passes this test but stops at the next one, so it gets the general paragraph only.
    if (b <= -2) {
        p.push_back(3);
        return;
    }
    if (b <= 0 || in.H(7) != 2) return;
    p.push_back(2);
    if (b > 3) p.push_back(1);
    if ((in.L(4) > 0 && in.L(5) > 0 && in.L(6) > 0) || in.H(10) == 2) p.push_back(4);
    // Peaks on 4, 5 and 6 give paragraphs 5, 6 and 7.
    for (int k = 4; k <= 6; ++k)
        if (in.H(k) == 2) p.push_back(k + 1);
    if (in.L(5) < 0) p.push_back(8);
}

void ruleScale8(const RuleInputs& in, int b, std::vector<int>& p)
{
    // The sex picks between paired paragraphs and also changes which shapes count. At level 0
    // neither branch runs.
    const bool m = in.male();
    if (b > 0) {
        p.push_back(m ? 1 : 4);
        if (m && in.H(8) == 2) p.push_back(3);
        if (in.H(8) == 2 && ((m && in.H(6) == 2) || (!m && in.odd(6)))) p.push_back(6);
        // For either sex this condition and the next need opposite shapes of scale 8, a peak or an
        // odd code, so above the mean 7 and 8 are never given together.
        if (in.H(5) == 2 && ((!m && in.H(8) == 2) || (m && in.odd(8)))) p.push_back(7);
        if (in.H(6) == 2 && ((m && in.H(8) == 2) || (!m && in.odd(8)))) p.push_back(8);
        if (in.H(7) == 2 && b > 1) p.push_back(m ? 9 : 10);
        if (in.L(7) > 0) p.push_back(m ? 13 : 14);
    } else if (b < 0) {
        p.push_back(m ? 2 : 5);
        if (m && in.H(5) == 2) p.push_back(7);
        if (m && in.H(6) == 2) p.push_back(8);
        if (in.H(7) == 2) p.push_back(m ? 9 : 10);
        if (in.L(7) > 0) p.push_back(m ? 11 : 12);
    }
}

void ruleScale9(const RuleInputs& in, int b, std::vector<int>& p)
{
    if (b < 0) {
        p.push_back(8);
        return;
    }
    // The scale must be a peak and the first highest of the clinical scales; on a tie with an
    // earlier scale no special paragraph appears.
    if (b <= 0 || in.H(9) != 2 || in.maxT(4, 13) != 9) return;
    p.push_back(1);
    if (in.odd(8) && in.L(8) < 2 && b > 3 && in.H(11) == 2 && in.L(12) < 3) {
        // The highest and lowest of scales 4 to 7 stand for the whole group: if the highest is
        // under level 3 and the lowest above 0, all four lie at level 1 or 2.
        const int m = in.maxT(4, 7), n = in.minT(4, 7);
        if (in.L(m) < 3 && in.L(n) > 0 && in.L(11) > 3) p.push_back(6);
        else if (in.L(m) < 0 && in.L(11) < 3) p.push_back(7);
    }
    // A peak on scale 4 gives paragraph 2, one on scale 7 gives 5.
    for (int k = 4; k <= 7; ++k)
        if (in.H(k) == 2) p.push_back(k - 2);
}

void ruleScale10(const RuleInputs& in, int b, std::vector<int>& p)
{
    if (b < 0) {
        p.push_back(4);
        return;
    }
    if (b <= 0) return;
    if (in.H(10) == 2 && in.H(5) == 2 && in.maxT(4, 13) == 10) {
        p.push_back(1);
        // Both conditions admit scale 5 and this scale at level 4, so the level of scale 13
        // separates them: up to 1 gives 10, from 3 gives 11, and 2 gives neither.
        if (in.L(5) == 4 && b <= 4 && in.L(13) <= 1) p.push_back(10);
        else if (in.L(5) <= 4 && b >= 4 && in.L(13) >= 3) p.push_back(11);
    }
    if (b > 2) p.push_back(2);
    // These paragraphs go together. Number 4 is left out because it belongs to scores below the
    // mean.
    if (in.H(10) == 2)
        for (int n : {3, 5, 6, 7, 8}) p.push_back(n);
    if (in.even(10) && b > 1 && in.even(9) && in.L(9) > 1) p.push_back(9);
}

void ruleScale11(const RuleInputs& in, int b, std::vector<int>& p)
{
    if (in.maxT(4, 13) == 11 && in.H(7) == 2) {
        // The bounds differ at their edges: T 70 itself is outside the first, T 60 inside the
        // second.
        if (in.T(7) < 7000 && in.H(13) == 2) {
            p.push_back(10);
            // Clearing the local copy of the level keeps paragraphs 2 and 3 from following the
            // combined one. Paragraph 1 and the peaks still come, as with T(7) = 6500, which gives
            // 0, 10, 1, 7.
            b = 0;
        } else if (in.T(7) <= 6000 && in.H(13) == 1) {
            p.push_back(11);
            b = 0;
        }
    }
    if (in.H(11) != 2) return;
    p.push_back(1);
    if (b > 1) p.push_back(2);
    if (b > 2) p.push_back(3);
    addClinicalPeaks(in, 10, p);
}

void ruleScale12(const RuleInputs& in, int b, std::vector<int>& p)
{
    if (in.maxT(4, 13) == 12 && b > 2 && in.H(5) == 1 && in.L(5) < 0 && in.L(13) <= -2)
        p.push_back(1);
    // A peak takes this branch even at or below the mean: it then gets no level paragraph, only
    // the other scales' peaks.
    if (in.H(12) == 2) {
        if (b == 1 || b == 2) p.push_back(2);
        else if (b > 2) p.push_back(3);
        addClinicalPeaks(in, 11, p);
    } else if (b < 0) {
        p.push_back(4);
    }
}

void ruleScale13(const RuleInputs& in, int b, std::vector<int>& p)
{
    // The branch depends on the shape, not on the level: a flat, rising or peaking scale goes to
    // the second half, and there alone the level matters.
    if (in.odd(13)) {
        p.push_back(1);
        if (in.H(4) == 2) p.push_back(2);
        if (in.H(5) == 2) p.push_back(3);
        // An even scale 9 adds exactly one of the two, never both.
        if (in.even(9)) p.push_back(in.even(12) && in.L(3) < 0 ? 5 : 4);
        if (in.H(10) == 2) p.push_back(6);
        if (in.H(11) == 2) p.push_back(7);
        if (in.even(12) && in.even(3)) p.push_back(8);
    } else {
        if (b > 2) p.push_back(9);
        if (in.H(4) == 2) p.push_back(10);
        if (in.even(5) && in.even(10)) p.push_back(11);
        if (in.odd(6) && in.even(11)) p.push_back(12);
        if (in.H(7) == 2) p.push_back(13);
        if (in.odd(10)) p.push_back(14);
    }
}

}  // namespace

int textBlockStart(int scale) { return kBlockStart[scale - 1]; }

int textBlockSize(int scale)
{
    // One row past the table acts as the start of a next block, so the last scale gets 117 - 102 =
    // 15 rows.
    return (scale < kScaleCount ? kBlockStart[scale] : kTextRows + 1) - kBlockStart[scale - 1];
}

std::vector<int> interpretationParagraphs(int scale, const ZerrowScores& s)
{
    const RuleInputs in{s};
    const int b = s.level(scale);
    // Numbers are offsets from the first row of the block. Offset 0, the general paragraph, is
    // present whatever the level.
    std::vector<int> p{0};
    switch (scale) {
    case 1:
        // L's block has four rows; its highest level keeps to its own last row rather than
        // reaching into F's block.
        if (b >= 2) p.push_back(std::min(b - 1, textBlockSize(1) - 1));
        break;
    case 2:
        // The block has five rows, so level 5 shares offset 4 with level 4.
        if (b > 4) p.push_back(4);
        else if (b > 0) p.push_back(b);
        break;
    case 3:
        if (b <= -2) p.push_back(3);
        else if (b >= 3) p.push_back(2);
        break;
    case 4: ruleScale4(in, b, p); break;
    case 5: ruleScale5(in, b, p); break;
    case 6: ruleScale6(in, b, p); break;
    case 7: ruleScale7(in, b, p); break;
    case 8: ruleScale8(in, b, p); break;
    case 9: ruleScale9(in, b, p); break;
    case 10: ruleScale10(in, b, p); break;
    case 11: ruleScale11(in, b, p); break;
    case 12: ruleScale12(in, b, p); break;
    case 13: ruleScale13(in, b, p); break;
    default: break;
    }
    return p;
}

QString interpretationText(int scale, const ZerrowScores& s, const QStringList& texts)
{
    QStringList parts;
    for (int n : interpretationParagraphs(scale, s)) {
        // Level 1 of a woman on scale 8 gives offsets 0 and 4, so rows 42 and 46. Rows are counted
        // from 1 and the list from 0; a row the list lacks is skipped, and if none is found the
        // text is empty.
        const int row = textBlockStart(scale) + n;
        if (row >= 1 && row <= texts.size()) parts << texts[row - 1];
    }
    return parts.join(u"\r\n\r\n"_qs);
}

QString scaleDisplayText(int scale, const ZerrowScores& s, const QStringList& texts)
{
    if (s.scored(scale)) return interpretationText(scale, s, texts);
    // With no usable score the levels mean nothing, so no rule is consulted. A list that is too
    // short gives an empty string.
    return texts.value(textBlockStart(scale) - 1);
}

QString scoreLine(int scale, const ZerrowScores& s)
{
    // An unscored scale shows bare headings instead of numbers.
    if (!s.scored(scale)) return u"Балл\r\nПроцентиль\r\nТ-балл"_qs;
    return text::format(u"Балл %d (%d)"_qs, {s.corrected[scale - 1], s.raw[scale - 1]}) +
           u"\r\n"_qs + text::format(u"T-балл  %1.2f ("_qs, {s.t(scale) / 100.0}) +
           levelName(s.level(scale)) + u")"_qs;
}

}  // namespace zerrow
