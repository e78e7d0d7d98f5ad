#pragma once
// Definitions of the four variants of the factor questionnaire: sizes, table names, factor
// abbreviations and scoring keys. The children's program runs variants 1 and 2, the adult
// program 3 and 4; everything here is shared by both.

#include <QString>
#include <QStringList>
#include <QVector>

namespace factor {

inline constexpr int kVariantCount = 4;
inline constexpr int kSecondaryCount = 4;
inline constexpr int kMaxPrimary = 16;
// Key kinds 0..4 and the points that answers 1, 2 and 3 earn under each.
inline constexpr int kKeyKinds = 5;

struct VariantDef {
    int number = 0;       // the test number, 1..4
    int items = 0;        // item count
    int respLength = 0;   // characters of Resp
    int factors = 0;      // primary factors P
    int slotCount = 0;    // key slots per factor
    int highestKind = 0;  // highest key kind that occurs
    QString rsltTable;
    QString qstnTable;
    QString scaleTable;   // general interpretation texts
    QString normTable;
    QString groupTable;   // standard-type groups
    QString typeTable;    // standard types
    QString titleWord;    // "детей 8-12 лет" / "подростков 13-15 лет"; empty for adults
    QString fileWord;     // word of the text outputs: "FraskelCPQ", "FraskelHSPQ", "FraskelA", "FraskelB"
    QStringList abbr;     // primary factors, then F1..F4
};

struct KeySlot {
    int item = 0;  // 0 = empty slot
    int kind = 0;
};

// v in 1..4; anything else falls back to variant 3, the unit's initial state.
const VariantDef& variantDef(int v);

// Primary-factor order of the adult questionnaire; secondary weights and the factor-text
// records are given in this order.
const QStringList& adultOrder();

// The key slots of factor f (0-based) of variant v, in slot order, padded to the slot count.
const QVector<KeySlot>& keySlots(int v, int f);

// Points earned by answer a (1..3) under key kind k in variant v; 0 for unanswered or invalid.
int keyPoints(int v, int kind, int answer);

// Number of non-empty slots of factor f.
int keyedItemCount(int v, int f);
// Sum over the non-empty slots of the highest point value of the slot's kind: the upper bound
// of the factor's sten table.
int maxRawScore(int v, int f);

// The norm sets that ship with the installation: the first rows of the variant's norm table
// (4 children's, 2 teenagers', 12 adult). The editors neither delete nor save over them.
int builtInNormSets(int v);
// The standard types and groups that ship carry this mark (a Boolean field of the type and group
// tables); the editors neither change nor delete them.
inline const QString kBuiltInField = QStringLiteral("BuiltIn");

// The item table of variant 1 holds the girls' wording first, then the boys'.
QString itemSexFilter(bool boy);

// Sex letters as stored in the subject card.
inline const QString kMale = QStringLiteral("м");
inline const QString kFemale = QStringLiteral("ж");

}  // namespace factor
