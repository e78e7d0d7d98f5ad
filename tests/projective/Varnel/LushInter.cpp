/*
 * Turns one or two colour choices into interpretation entries, and those into text ids and a table
 * filter. ColourPairEntries picks the rule; its list goes through EntryIds to IdFilterText. The
 * two-choice rule finds the pairs both choices share, cuts each choice into groups, merges lone
 * neighbours of choice 2 and codes the groups by place. Both rules finish with the rejected
 * colours and the + − combinations of the stressed positions. Positions and pair numbers count
 * from 1, while containers count from 0.
 */
#include "LushInter.h"

#include <algorithm>

namespace varnel {

namespace {

int colourAt(const ColourChoice& s, int pos)  // pos 1..8
{
    return s.at(pos - 1) - '0';
}
bool isMain(int c)
{
    return c >= 1 && c <= 4;
}
bool isExtra(int c)
{
    return c == 0 || c == 6 || c == 7;
}

void appendOnce(EntryList& list, const InterpretationEntry& e)
{
    if (!list.contains(e))
        list.append(e);
}

// The positions that carry stress: L, the first of 6..8 with a main colour (8 when none), and
// E, the last of 1..3 with an additional colour (1 when none).
struct Stress {
    int late = 8, early = 1;
};
// Colour 5 is neither main nor additional, so it never sets a position. For 70613524 position 7
// holds 2, so late is 7, and position 3 holds 6, so early is 3.
Stress StressPositions(const ColourChoice& s)
{
    Stress st;
    for (int p = 6; p <= 8; ++p)
        if (isMain(colourAt(s, p))) {
            st.late = p;
            break;
        }
    for (int p = 3; p >= 1; --p)
        if (isExtra(colourAt(s, p))) {
            st.early = p;
            break;
        }
    return st;
}

// Runs from the end inwards, and position 8 is always included: 70613524 gives (4,4), then (2,2).
void RejectedEntries(EntryList& list, const ColourChoice& s, const Stress& st)
{
    for (int p = 8; p >= st.late; --p)
        appendOnce(list, {fcLast, colourAt(s, p), colourAt(s, p)});
}

// Every colour up to the early position is paired with every one from the late position on: early
// 3 and late 7 make 3 * 2 = 6 entries.
void PlusMinusEntries(EntryList& list, const ColourChoice& s, const Stress& st)
{
    for (int i = 1; i <= st.early; ++i)
        for (int j = 8; j >= st.late; --j)
            appendOnce(list, {fcPlusMinus, colourAt(s, i), colourAt(s, j)});
}

struct Pair {
    int first = 0, second = 0;
    bool has(int c) const { return first == c || second == c; }
};
struct Group {
    int code = 0;
    int first = 0, second = 0;
    bool single() const { return first == second; }
};

// The last place is tested before the second, so two groups become + and −, while five become +,
// ×, =, = and −. A lone group is +.
void CodeByPlace(QVector<Group>& groups)
{
    for (int g = 0; g < groups.size(); ++g)
        groups[g].code = g == 0 ? fcFirst
                         : g == groups.size() - 1 ? fcLast
                         : g == 1                  ? fcSecond
                                                   : fcMiddle;
}

// Adjacent pairs of b that stand adjacent in a too (either way round): a's pair and b's pair,
// in b's order.
void CommonPairs(const ColourChoice& a, const ColourChoice& b, QVector<Pair>& ta,
                 QVector<Pair>& tb)
{
    // ta and tb grow together, so equal indexes hold the same two colours, each pair in its own
    // choice's order. With a = 01234567 and b = 10325467, ta is 01, 23, 45, 67 and tb is 10, 32,
    // 54, 67.
    for (int p = 1; p <= 7; ++p) {
        const Pair pb{colourAt(b, p), colourAt(b, p + 1)};
        for (int i = 1; i <= 7; ++i) {
            const Pair pa{colourAt(a, i), colourAt(a, i + 1)};
            if ((pa.first == pb.first && pa.second == pb.second) ||
                (pa.first == pb.second && pa.second == pb.first)) {
                ta.append(pa);
                tb.append(pb);
                break;
            }
        }
    }
}

// Walks x and makes each colour a pair group or a single one. The pairs of tx must be written in
// x's own direction, though their sequence may follow the other choice.
QVector<Group> BuildGroups(const ColourChoice& x, const QVector<Pair>& tx)
{
    QVector<Group> groups;
    const int n = int(tx.size());
    int pos = 1, s = 1;
    while (pos <= 8) {
        const int c = colourAt(x, pos);
        int found = 0;
        for (int i = s; i <= n; ++i)
            if (tx[i - 1].has(c)) {
                found = i;
                break;
            }
        if (!found) {
            groups.append({0, c, c});
            ++pos;
            continue;
        }
        // Each match moves the start of the search on by one, so a colour shared by two
        // overlapping pairs can find the second pair next.
        ++s;
        const Pair& p = tx[found - 1];
        groups.append({0, p.first, p.second});
        // Chained pairs share a colour, so only one position is passed. For 01234567 with pairs 01
        // and 12 the groups are 01, 12, 3, 4, 5, 6, 7.
        const bool chained = found < n && p.second == tx[found].first;
        pos += (c == p.second || chained) ? 1 : 2;
    }
    CodeByPlace(groups);
    return groups;
}

// Gives -1 when the colour stands only as the second of a pair.
int FirstGroupStarting(const QVector<Group>& groups, int colour)
{
    for (int g = 0; g < groups.size(); ++g)
        if (groups[g].first == colour)
            return g;
    return -1;
}

}  // namespace

EntryList SingleChoiceEntries(const ColourChoice& s)
{
    EntryList list{{fcFirst, colourAt(s, 1), colourAt(s, 2)},
                   {fcSecond, colourAt(s, 3), colourAt(s, 4)},
                   {fcMiddle, colourAt(s, 5), colourAt(s, 6)},
                   {fcLast, colourAt(s, 7), colourAt(s, 8)}};
    const Stress st = StressPositions(s);
    RejectedEntries(list, s, st);
    PlusMinusEntries(list, s, st);
    return list;
}

EntryList TwoChoiceEntries(const ColourChoice& a, const ColourChoice& b)
{
    QVector<Pair> ta, tb;
    CommonPairs(a, b, ta, tb);
    QVector<Group> gb = BuildGroups(b, tb);
    const QVector<Group> ga = BuildGroups(a, ta);

    // Neighbouring single colours of choice 2 merge into one group; where the two stand in
    // choice 1 may add a + − entry or an entry of one group.
    EntryList appended;
    QVector<bool> removed(gb.size(), false);
    const int m = int(gb.size());
    int q = 1;
    // q is the 1-based number of the current group, so gb[q] is the one after it. A merge steps
    // over both: of three singles in a row the first two merge and the third stays alone.
    while (q < m) {
        Group& g = gb[q - 1];
        const Group& next = gb[q];
        if (!(g.single() && next.single())) {
            ++q;
            continue;
        }
        const int x = g.first, y = next.first;
        g.second = y;
        removed[q] = true;
        const int gx = FirstGroupStarting(ga, x), gy = FirstGroupStarting(ga, y);
        if (gx >= 0 && gy >= 0) {
            const bool xFirst = gx <= gy;
            const int u = xFirst ? x : y, v = xFirst ? y : x;
            // The remainder by 4 brings a function code back to its group number: 0x33 is 51,
            // which gives 3.
            const int gu = ga[xFirst ? gx : gy].code % 4, gv = ga[xFirst ? gy : gx].code % 4;
            // Groups 0 and 3 give 0x03, the + − entry; 2 and 2 give 0x22, an entry of one group.
            // Groups 0 and 1 give 0x01, which adds nothing.
            const int code = 16 * gu + gv;
            if (code == fcPlusMinus || code == fcMinusPlus || gu == gv)
                appended.append({code, u, v});
        }
        q += 2;
    }
    QVector<Group> merged;
    for (int i = 0; i < gb.size(); ++i)
        if (!removed[i])
            merged.append(gb[i]);
    // Merging changes the number of groups, so the codes are given anew by the final places.
    CodeByPlace(merged);

    EntryList list;
    for (const Group& g : merged)
        list.append({g.code, g.first, g.second});
    list += appended;
    const Stress st = StressPositions(b);
    RejectedEntries(list, b, st);
    PlusMinusEntries(list, b, st);
    // A colour in the first group of choice 1 and the last group of choice 2 gets a + − entry with
    // itself. A single first group offers its colour twice, and appendOnce keeps one.
    const Group& firstA = ga.first();
    const Group& lastB = merged.last();
    for (int c : {firstA.first, firstA.second})
        if (c == lastB.first || c == lastB.second)
            appendOnce(list, {fcPlusMinus, c, c});
    return list;
}

// Each block holds 64 ids for the 8 * 8 ordered colour pairs: × with colours 4 and 2 gives 64 + 32
// + 2 + 1 = 99. Both + − codes share the block 257..320.
int EntryId(const InterpretationEntry& e)
{
    int base = 0;
    switch (e.code) {
    case fcSecond: base = 64; break;
    case fcMiddle: base = 128; break;
    case fcLast: base = 192; break;
    case fcPlusMinus:
    case fcMinusPlus: base = 256; break;
    default: base = 0;
    }
    return base + 8 * e.a + e.b + 1;
}

EntryList ColourPairEntries(const std::array<ColourChoice, 2>& choices,
                            const std::array<bool, 2>& eligible)
{
    const bool one = eligible[0] && IsValidChoice(choices[0]);
    const bool two = eligible[1] && IsValidChoice(choices[1]);
    if (one && two && choices[0] != choices[1])
        return TwoChoiceEntries(choices[0], choices[1]);
    // Two identical choices also arrive here, so choice 2 stands for both.
    if (two)
        return SingleChoiceEntries(choices[1]);
    if (one)
        return SingleChoiceEntries(choices[0]);
    return {};
}

QVector<int> EntryIds(const EntryList& entries)
{
    QVector<int> ids;
    for (const InterpretationEntry& e : entries)
        ids.append(EntryId(e));
    // Sorting must come first, because unique() drops only neighbouring equals.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

QString IdFilterText(const QVector<int>& ids)
{
    // EntryId gives 1 or more for colours 0..7, so this condition selects none of its ids.
    if (ids.isEmpty())
        return QStringLiteral("id<0");
    QString text = QStringLiteral("(id=%1)").arg(ids.first());
    for (int i = 1; i < ids.size(); ++i)
        text += QStringLiteral(" or (id=%1)").arg(ids[i]);
    return text;
}

}  // namespace varnel
