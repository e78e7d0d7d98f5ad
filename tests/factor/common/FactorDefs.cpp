/*
 * Holds the sizes, table names and scoring keys of the four variants and answers questions about
 * them. The key strings are parsed once, on the first lookup, into tables that last as long as the
 * program, so the references handed out stay valid. Each lookup maps the variant number through
 * index(), which sends an unknown number to variant 3. The item counts and highest raw scores are
 * computed from the parsed keys, so a changed key string changes them too.
 */
#include "FactorDefs.h"

#include <array>

namespace factor {
namespace {

// Keys written as "item/kind" pairs, one string per factor, exactly as the key sheets list them.
const char* const kKeys1[] = {
    "1/0 2/1 5/0 7/0 9/1 61/0 62/1 65/0 67/0 69/1",
    "11/0 15/2 19/1 23/0 27/2 71/0 75/2 79/1 83/0 87/2",
    "3/0 4/1 6/1 8/0 10/0 63/0 64/1 66/1 68/0 70/0",
    "12/1 16/1 20/0 24/1 28/0 72/1 76/1 80/0 84/1 88/0",
    "13/0 17/0 21/1 25/1 29/0 73/0 77/0 81/1 85/1 89/0",
    "14/1 18/0 22/1 26/1 30/0 74/1 78/0 82/1 86/1 90/0",
    "31/0 35/0 39/0 43/1 47/1 91/0 95/0 99/0 103/1 107/1",
    "32/1 36/0 40/1 44/0 48/0 92/1 96/0 100/1 104/0 108/0",
    "33/1 37/1 41/0 45/0 49/0 93/1 97/1 101/0 105/0 109/0",
    "34/0 38/0 42/1 46/0 50/1 94/0 98/0 102/1 106/0 110/1",
    "51/1 52/0 55/1 57/0 59/1 111/1 112/0 115/1 117/0 119/1",
    "53/1 54/0 56/0 58/0 60/1 113/1 114/0 116/0 118/0 120/1",
};

// String n belongs to entry n of the variant's abbr list, so the two must keep the same order. The
// second string, factor B, uses kinds 2 to 4, which give one point for a single right answer.
const char* const kKeys2[] = {
    "2/1 3/0 22/0 42/1 62/0 82/1 102/1 103/0 122/1 123/0",
    "23/2 24/3 43/4 44/2 63/3 64/4 83/4 84/2 104/3 124/3",
    "4/1 5/0 6/1 25/0 26/0 45/0 65/1 85/0 105/1 125/0",
    "7/1 27/0 46/1 47/0 66/1 67/0 86/1 87/0 106/1 126/0",
    "8/1 9/0 28/1 48/0 68/1 88/0 107/1 108/0 127/1 128/0",
    "10/0 29/1 30/0 49/0 50/0 69/1 70/0 89/1 109/1 129/1",
    "11/0 31/0 51/0 71/1 90/1 91/0 110/1 111/1 130/1 131/0",
    "12/1 32/0 52/1 72/0 92/1 93/0 112/1 113/0 132/1 133/0",
    "13/1 33/0 34/1 53/0 54/1 73/0 74/1 94/1 114/0 134/0",
    "14/1 15/0 35/1 55/0 75/1 95/0 115/1 116/0 135/1 136/0",
    "16/1 36/0 56/1 57/0 76/1 77/0 96/1 97/0 117/1 137/0",
    "17/1 18/0 37/1 38/0 58/1 78/0 98/1 118/0 138/1 139/0",
    "19/1 39/0 59/1 79/0 80/1 99/0 100/1 119/0 120/1 140/0",
    "20/1 21/0 40/1 41/0 60/1 61/0 81/1 101/0 121/0 141/1",
};

// Shared by variants 3 and 4, in the order of adultOrder(). Factors have 10 or 13 keys, and the
// short ones are padded to 13 slots.
const char* const kKeysAdult[] = {
    "3/0 26/1 27/1 51/1 52/0 76/1 101/0 126/0 151/1 176/0",
    "28/3 53/3 54/3 77/4 78/3 102/4 103/3 127/4 128/3 152/2 153/4 177/2 178/2",
    "4/0 5/1 29/1 30/0 55/0 79/1 80/1 104/0 105/0 129/1 130/0 154/1 179/0",
    "6/1 7/0 31/1 32/1 56/0 57/1 81/1 106/1 131/0 155/0 156/0 180/0 181/0",
    "8/1 33/0 58/0 82/1 83/0 107/1 108/1 132/0 133/0 157/1 158/1 182/0 183/0",
    "9/1 34/1 59/1 84/1 109/0 134/0 159/1 160/0 184/0 185/0",
    "10/0 35/1 36/0 60/1 61/1 85/1 86/1 110/0 111/0 135/0 136/0 161/1 186/0",
    "11/1 12/0 37/0 62/1 87/1 112/0 137/1 138/0 162/1 163/0",
    "13/1 38/0 63/1 64/1 88/0 89/1 113/0 114/0 139/1 164/0",
    "14/1 15/1 39/0 40/0 65/0 90/1 91/0 115/0 116/0 140/0 141/1 165/1 166/1",
    "16/1 17/1 41/1 42/0 66/1 67/1 92/1 117/0 142/0 167/0",
    "18/0 19/0 43/0 44/1 68/1 69/0 93/1 94/0 118/0 119/0 143/0 144/1 168/1",
    "20/0 21/1 45/1 46/0 70/0 95/1 120/1 145/0 169/0 170/1",
    "22/1 47/0 71/0 72/0 96/1 97/1 121/1 122/1 146/0 171/0",
    "23/1 24/1 48/0 73/0 98/0 123/1 147/1 148/0 172/1 173/0",
    "25/1 49/0 50/0 74/0 75/1 99/0 100/1 124/0 125/1 149/0 150/1 174/0 175/1",
};

// Points of answers 1..3 per key kind; variant 1 scores one point for the keyed answer, the
// others score 2-1-0 for kinds 0 and 1 and one point for the right answer of a reasoning item.
constexpr int kPoints1[kKeyKinds][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}};
constexpr int kPoints2[kKeyKinds][3] = {{2, 1, 0}, {0, 1, 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// Splits "23/2" into item 23 and kind 2, then adds empty slots up to slotCount. A longer list is
// not cut, and each pair needs its slash because both halves are read by index.
QVector<KeySlot> parseSlots(const char* text, int slotCount, int padKind) {
    QVector<KeySlot> out;
    for (const QString& pair : QString::fromLatin1(text).split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split('/');
        out.append({parts[0].toInt(), parts[1].toInt()});
    }
    while (out.size() < slotCount) out.append({0, padKind});
    return out;
}

struct Tables {
    std::array<VariantDef, kVariantCount> defs;
    std::array<QVector<QVector<KeySlot>>, kVariantCount> keys;
};

// A local static is built on the first call and only once, even if several threads arrive
// together.
const Tables& tables() {
    static const Tables t = [] {
        Tables t;
        const QStringList sec{"F1", "F2", "F3", "F4"};
        // The values fill VariantDef by position, so a field added or moved there must be matched
        // in these lists. Here 120 items take 60 characters, with 12 primary factors of 10 slots
        // each and 2 as the highest key kind.
        t.defs[0] = {1, 120, 60, 12, 10, 2, "catCPQRslt.db", "CatCPQQstn.db",
                     "CatCPQScale.db", "catCPQNorm.db", "catCPQSTGroup.db", "catCPQSType.db",
                     QStringLiteral("детей 8-12 лет"), "FraskelCPQ",
                     QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I", "O", "Q3", "Q4"} +
                         sec};
        t.defs[1] = {2, 142, 71, 14, 10, 4, "catHSPQRslt.db", "CatHSPQQstn.db",
                     "CatHSPQScale.db", "catHSPQNorm.db", "catHSPQSTGroup.db", "catHSPQSType.db",
                     QStringLiteral("подростков 13-15 лет"), "FraskelHSPQ",
                     QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "O", "Q2", "Q3",
                                 "Q4"} +
                         sec};
        t.defs[2] = {3, 187, 94, 16, 13, 4, "catAARslt.db", "catAAQstn.db", "telsorScale.DB",
                     "telsorNorm.db", "telsorSTGroup.db", "telsorSType.db", QString(), "FraskelA",
                     adultOrder() + sec};
        // Variant 4 differs from 3 only in the fields set below, so the copy has to come after
        // entry 2 is complete. It shares the scale, norm, group and type tables.
        t.defs[3] = t.defs[2];
        t.defs[3].number = 4;
        t.defs[3].rsltTable = "catBBRslt.db";
        t.defs[3].qstnTable = "catBBQstn.db";
        t.defs[3].fileWord = "FraskelB";
        for (const char* k : kKeys1) t.keys[0].append(parseSlots(k, 10, 0));
        for (const char* k : kKeys2) t.keys[1].append(parseSlots(k, 10, 0));
        // Adult factors with fewer than 13 keys are padded with item 0, kind 1.
        for (const char* k : kKeysAdult) t.keys[2].append(parseSlots(k, 13, 1));
        t.keys[3] = t.keys[2];
        return t;
    }();
    return t;
}

int index(int v) { return (v >= 1 && v <= kVariantCount) ? v - 1 : 2; }

}  // namespace

// Called while tables() is still being built, so it must not call tables() or variantDef() itself.
const QStringList& adultOrder() {
    static const QStringList order{"A", "B", "C", "E", "F", "G", "H", "I",
                                   "L", "M", "N", "O", "Q1", "Q2", "Q3", "Q4"};
    return order;
}

const VariantDef& variantDef(int v) { return tables().defs[index(v)]; }

// A factor index out of range gives a lasting empty list, so loops over the slots do nothing and
// the counts come out as 0.
const QVector<KeySlot>& keySlots(int v, int f) {
    static const QVector<KeySlot> none;
    const auto& keys = tables().keys[index(v)];
    return (f >= 0 && f < keys.size()) ? keys[f] : none;
}

int keyPoints(int v, int kind, int answer) {
    // Checked before the arrays are indexed; the unanswered code 4 also ends here with 0 points.
    if (kind < 0 || kind >= kKeyKinds || answer < 1 || answer > 3) return 0;
    return index(v) == 0 ? kPoints1[kind][answer - 1] : kPoints2[kind][answer - 1];
}

int keyedItemCount(int v, int f) {
    int n = 0;
    for (const KeySlot& s : keySlots(v, f))
        if (s.item != 0) ++n;
    return n;
}

int maxRawScore(int v, int f) {
    int sum = 0;
    for (const KeySlot& s : keySlots(v, f)) {
        // Empty slots must be skipped because adult padding has kind 1, which is worth up to 2
        // points. Adult factor A has 10 items and a maximum of 20; its three padding slots would
        // raise that to 26.
        if (s.item == 0) continue;
        int best = 0;
        for (int a = 1; a <= 3; ++a) best = std::max(best, keyPoints(v, s.kind, a));
        sum += best;
    }
    return sum;
}

int builtInNormSets(int v) {
    // Switching on index() gives an unknown variant the adult count, in line with the fallback of
    // the other lookups.
    switch (index(v)) {
        case 0: return 4;
        case 1: return 2;
        default: return 12;
    }
}

QString itemSexFilter(bool boy) {
    return QStringLiteral("atrSex='%1'").arg(boy ? kMale : kFemale);
}

}  // namespace factor
