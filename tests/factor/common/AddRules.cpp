/*
 * Turns sign patterns over factor names into numbered rules that can be tested against stens, and
 * lays out the rules that hold as grouped lines. Flags chosen for a variant decide which patterns
 * are compiled into condition bytes, evaluation checks those bytes against the stens, and the
 * resulting rule numbers become headings and rule lines. Compiling and evaluating need the same
 * flags and variant, because a condition byte stores a factor's position in that variant, not its
 * name.
 */
#include "AddRules.h"

#include <QStringList>

#include "FactorDefs.h"
#include "Scoring.h"

namespace factor {
namespace {

// Rule r is entry r - 1. A factor without a sign, such as O in rule 12, still needs a sten but
// accepts any level.
const char* const kPatterns[kAddRuleCount] = {
    "B+ M+ N+ Q1+", "B+ M+", "B+ N+", "B+ M+ Q3+", "B+ M+ Q3-", "I- M-", "I- N+",
    "A+ I- M- O- N+", "F+", "F-", "G+ O+", "F- G+ O Q3+", "C+ M-", "A- C- E- M+ Q1- Q2-",
    "C- D+ I+", "A- C- E- F- I+ M+ N-", "C+ Q3+", "C+ G+ Q3+", "C+ G+ I- O- Q3+ Q4-", "C- Q3-",
    "A- C-", "A+ Q2-", "A+ H-", "A- H+", "F+ Q4-", "E+ F- H+", "F+ H+", "E+ N+", "A- Q2+",
    "A- H-", "F- H-", "E+ L+ Q1+", "B+ E+ N+ Q1+", "E+ H+ O- Q1+ Q2+", "E+ Q2+", "E+ Q1+",
    "G- O+", "B+ E+ N+ Q1+", "B+ H+ Q1+", "G- O+", "G- H+ E+ F+ O- Q3-", "G- O-",
    "G- L+ Q2- Q3-", "G- Q3-", "G+ Q3-", "Q1+ Q3-", "F+ H+ Q1+ Q3-", "F+ H+ Q3-", "F+ Q2-",
    "C- O+ Q4+", "L+ Q3-", "A+ F+", "A- E+", "A- H-", "A- F- H- Q2+", "A- B- F- H- Q2+",
    "A- H- L+", "G+ L+ Q3+", "E- F- Q4+", "F- O+", "F- E- O+ Q4+", "A- E- F- O+ Q1- Q4+",
    "C- E- F- G- H- I+ O+", "C- L+ O+ Q4+", "C+ Q4- L- O-",
};

// Entries must ascend by firstRule, because addRuleGroup takes the last one that starts at or
// before the rule.
struct Group {
    int firstRule;
    const char* heading;
};

// A 16th entry with first rule 66 closes the list.
const Group kGroups[] = {
    {1, "Интеллектуальные особенности"},
    {9, "Самоконтроль поведения и эмоций"},
    {15, "Особенности эмоциональной регуляции"},
    {22, "Общительность"},
    {29, "Сложности общения"},
    {32, "Сложности самоопределения"},
    {38, "Сложности в семейных отношениях"},
    {40, "Отклоняющееся поведение"},
    {50, "Психопатологические проявления"},
    {52, "Маниакально-депрессивные тенденции"},
    {53, "Шизоидность"},
    {57, "Паранойяльность"},
    {59, "Депрессия, суицид"},
    {63, "Неврозы"},
    {64, "Психосоматика"},
    {66, ""},
};
constexpr int kGroupCount = 15;

int signCode(const QString& sign) {
    if (sign == "--") return 1;
    if (sign == "-") return 2;
    if (sign == "-*" || sign == "*-") return 3;
    if (sign == "-+" || sign == "+-") return 4;
    if (sign == "+*" || sign == "*+") return 5;
    if (sign == "+") return 6;
    if (sign == "++") return 7;
    return 0;
}

// Code 6 ("+") accepts levels 3 and 4 and code 2 ("-") levels 1 and 2. Code 0, a factor with no
// sign, accepts any level; EvalAddRules has already rejected level 0.
bool conditionHolds(int code, int level) {
    switch (code) {
        case 1: return level == 1;
        case 2: return level == 1 || level == 2;
        case 3: return level == 2;
        case 4: return level == 2 || level == 3;
        case 5: return level == 3;
        case 6: return level == 3 || level == 4;
        case 7: return level == 4;
        default: return true;
    }
}

bool isSign(QChar c) { return c == '*' || c == '+' || c == '-'; }

// The secondary factors follow the primaries in abbr and are cut off, so a name's index here is
// also its sten's index.
QStringList primaries(int variant) {
    const VariantDef& def = variantDef(variant);
    return def.abbr.mid(0, def.factors);
}

}  // namespace

QString addRulePattern(int rule) {
    return (rule >= 1 && rule <= kAddRuleCount) ? QString::fromLatin1(kPatterns[rule - 1])
                                                 : QString();
}

int addRuleGroup(int rule) {
    int g = 0;
    for (int i = 0; i < kGroupCount; ++i)
        if (kGroups[i].firstRule <= rule) g = i;
    return g;
}

QString addRuleGroupHeading(int group) {
    return (group >= 0 && group < kGroupCount) ? QString::fromUtf8(kGroups[group].heading)
                                               : QString();
}

AddRuleFlags EnableAddRules(int variant) {
    const QStringList names = primaries(variant);
    AddRuleFlags on{};
    for (int r = 1; r <= kAddRuleCount; ++r) {
        bool ok = true;
        // One missing factor disables the rule: "A+ Q2-" is off in variant 1, which has no Q2.
        for (QString token : (addRulePattern(r) + ' ').split(' ', Qt::SkipEmptyParts)) {
            while (!token.isEmpty() && isSign(token.back())) token.chop(1);
            if (!names.contains(token.left(2))) ok = false;
        }
        on[r] = ok;
    }
    return on;
}

AddRuleFlags allAddRules() {
    AddRuleFlags on{};
    on.fill(true);
    on[0] = false;
    return on;
}

AddRules CompileAddRules(int variant, const AddRuleFlags& enabled) {
    const QStringList names = primaries(variant);
    AddRules rules{};
    for (int r = 1; r <= kAddRuleCount; ++r) {
        if (!enabled[r]) continue;
        const QString pattern = addRulePattern(r).left(64);
        // Walking the factors rather than the pattern puts conditions in factor order, and a
        // factor the variant lacks is dropped without disabling the rule.
        for (int f = 0; f < names.size() && rules[r].conditions.size() < 16; ++f) {
            const QString abbr = names[f].left(2);
            const int at = pattern.indexOf(abbr);
            if (at < 0) continue;
            QString sign;
            for (int k : {at + int(abbr.size()), at + int(abbr.size()) + 1})
                if (k < pattern.size() && isSign(pattern[k])) sign += pattern[k];
            // The factor number, at most 16, fits the low five bits and the sign code, at most 7,
            // the high three. "C-" for an adult is 3 | (2 << 5) = 67.
            rules[r].conditions.append(quint8((f + 1) | (signCode(sign) << 5)));
        }
    }
    return rules;
}

QVector<int> EvalAddRules(const AddRules& rules, const AddRuleFlags& enabled,
                          const QVector<int>& stens, int primaryCount) {
    QVector<int> hits;
    for (int r = 1; r <= kAddRuleCount; ++r) {
        if (!enabled[r]) continue;
        bool ok = true;
        // A rule with no conditions passes this loop and counts as a hit, so a rule enabled here
        // must also have been enabled when the rules were compiled.
        for (quint8 c : rules[r].conditions) {
            const int f = c & 0x1F;
            const int level = (f >= 1 && f <= primaryCount) ? StenLevel(stens.value(f - 1)) : 0;
            if (level == 0 || !conditionHolds(c >> 5, level)) {
                ok = false;
                break;
            }
        }
        if (ok) hits.append(r);
    }
    return hits;
}

// Hits must be in ascending order, as EvalAddRules returns them, because a heading is written only
// when the group number grows. Hits 10 and 23 give seven lines: title, blank, heading, rule,
// blank, heading, rule.
QVector<AddInfoLine> addInfoLines(const QVector<int>& hits) {
    QVector<AddInfoLine> lines;
    if (hits.isEmpty()) return lines;
    lines.append({QStringLiteral("Дополнительная информация"), true, 0});
    lines.append({QString(), true, 0});
    int group = addRuleGroup(hits.first());
    lines.append({addRuleGroupHeading(group), true, 0});
    // Bold stays on after a heading until the first rule line of the group has been written.
    bool bold = true;
    for (int r : hits) {
        const int g = addRuleGroup(r);
        if (g > group) {
            group = g;
            lines.append({QString(), false, 0});
            lines.append({addRuleGroupHeading(g), true, 0});
            bold = true;
        }
        lines.append({addRulePattern(r), bold, r});
        bold = false;
    }
    return lines;
}

int FindFactorInAddText(const QString& text, const QString& token, int from) {
    // Qt finds an empty string at any position and counts a negative start from the end of the
    // text, so the first is refused and the second raised to 0.
    if (token.isEmpty()) return -1;
    return text.indexOf(token, std::max(0, from), Qt::CaseSensitive);
}

}  // namespace factor
