/*
 * Checks the key tables of all four variants against facts stated independently here: how often
 * each item is keyed, how many slots and which kinds occur, the highest raw scores and the points
 * per answer. A slip in a key string, such as a repeated item or a wrong kind, shows up as a
 * failed count or sum.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "FactorDefs.h"

using namespace factor;

namespace {

// How often each item is keyed over all factors of a variant.
QMap<int, int> keyUses(int v) {
    // Padding slots carry item 0 and are left out, so an item missing from the map is keyed
    // nowhere.
    QMap<int, int> uses;
    for (int f = 0; f < variantDef(v).factors; ++f)
        for (const KeySlot& s : keySlots(v, f))
            if (s.item != 0) uses[s.item] += 1;
    return uses;
}

}  // namespace

TEST(FactorKeys, EveryKeyedItemIsKeyedOnceAndUnkeyedItemsNever) {
    struct Case {
        int variant;
        QList<int> unkeyed;
    };
    for (const Case& c : {Case{1, {}}, Case{2, {1, 142}}, Case{3, {1, 2, 187}},
                          Case{4, {1, 2, 187}}}) {
        SCOPED_TRACE(c.variant);
        const QMap<int, int> uses = keyUses(c.variant);
        // value() gives 0 for an absent item, so this one loop catches items that are missing,
        // keyed twice or keyed against the exception list.
        for (int item = 1; item <= variantDef(c.variant).items; ++item)
            EXPECT_EQ(uses.value(item), c.unkeyed.contains(item) ? 0 : 1) << "item " << item;
        // No key points past the last item.
        EXPECT_LE(uses.lastKey(), variantDef(c.variant).items);
    }
}

TEST(FactorKeys, SlotsKindsAndSizesMatchTheVariantTable) {
    for (int v = 1; v <= 4; ++v) {
        SCOPED_TRACE(v);
        const VariantDef& d = variantDef(v);
        // Two items share a character and an odd count rounds up: 187 items need 94.
        EXPECT_EQ(d.respLength, (d.items + 1) / 2);
        EXPECT_EQ(d.abbr.size(), d.factors + 4);
        int highest = 0;
        for (int f = 0; f < d.factors; ++f) {
            ASSERT_EQ(keySlots(v, f).size(), d.slotCount);
            for (const KeySlot& s : keySlots(v, f)) {
                if (s.item == 0) continue;
                highest = std::max(highest, s.kind);
                // Reasoning (factor B) is the only factor scored right/wrong in variants 2-4.
                if (v > 1) {
                    // The equality works both ways: B may hold only kinds from 2 up, and other
                    // factors only 0 and 1. Variant 1 is excluded because its B also uses kinds 0
                    // and 1.
                    EXPECT_EQ(d.abbr[f] == "B", s.kind >= 2) << d.abbr[f].toStdString();
                }
            }
        }
        EXPECT_EQ(highest, d.highestKind);
    }
}

TEST(FactorKeys, MaximumRawScoresPerFactor) {
    // Variant 1: one point per keyed item. Variants 2-4: two points for a 2-1-0 item, one for a
    // reasoning item. Padding slots of short adult factors add nothing.
    const QMap<QString, int> adult{{"A", 20}, {"B", 13}, {"C", 26}, {"E", 26}, {"F", 26},
                                   {"G", 20}, {"H", 26}, {"I", 20}, {"L", 20}, {"M", 26},
                                   {"N", 20}, {"O", 26}, {"Q1", 20}, {"Q2", 20}, {"Q3", 20},
                                   {"Q4", 26}};
    for (int v = 1; v <= 4; ++v) {
        const VariantDef& d = variantDef(v);
        for (int f = 0; f < d.factors; ++f) {
            const QString a = d.abbr[f];
            const int expected = v == 1 ? 10 : v == 2 ? (a == "B" ? 10 : 20) : adult.value(a);
            EXPECT_EQ(maxRawScore(v, f), expected) << v << " " << a.toStdString();
            // Outside B an adult item earns at most 2 points, so half the maximum is the item
            // count: 26 for C means 13 items. B earns one point per item and is given directly.
            EXPECT_EQ(keyedItemCount(v, f),
                      v <= 2 ? 10 : (a == "B" ? 13 : expected / 2));
        }
    }
}

TEST(FactorKeys, PointsOfAnswersPerKind) {
    struct Case {
        int variant, kind;
        int points[3];
    };
    // The same kind can score differently by variant: kind 1 with answer 3 gives 0 in variant 1
    // and 2 in variant 2.
    const Case cases[] = {{1, 0, {1, 0, 0}}, {1, 1, {0, 1, 0}}, {1, 2, {0, 0, 1}},
                          {1, 3, {0, 0, 0}}, {2, 0, {2, 1, 0}}, {2, 1, {0, 1, 2}},
                          {2, 2, {1, 0, 0}}, {3, 3, {0, 1, 0}}, {4, 4, {0, 0, 1}}};
    for (const Case& c : cases)
        for (int a = 1; a <= 3; ++a)
            EXPECT_EQ(keyPoints(c.variant, c.kind, a), c.points[a - 1])
                << c.variant << "/" << c.kind << "/" << a;
    // Codes 4 (unanswered) and 0 lie just outside the answers 1 to 3 and must earn nothing under
    // every kind.
    for (int v = 1; v <= 4; ++v)
        for (int k = 0; k < kKeyKinds; ++k) {
            EXPECT_EQ(keyPoints(v, k, 4), 0);
            EXPECT_EQ(keyPoints(v, k, 0), 0);
        }
}
