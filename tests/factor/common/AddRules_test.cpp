#include <gtest/gtest.h>

#include "AddRules.h"
#include "FactorDefs.h"

using namespace factor;

namespace {

QVector<int> enabledList(const AddRuleFlags& on) {
    QVector<int> out;
    for (int r = 1; r <= kAddRuleCount; ++r)
        if (on[r]) out.append(r);
    return out;
}

// Stens of the variant's primary factors, all `base` except the named ones.
QVector<int> stens(int variant, int base, std::initializer_list<std::pair<const char*, int>> set) {
    const VariantDef& d = variantDef(variant);
    QVector<int> s(d.factors, base);
    for (const auto& [abbr, sten] : set) s[d.abbr.indexOf(abbr)] = sten;
    return s;
}

QVector<int> hitsOf(int variant, const QVector<int>& s) {
    const AddRuleFlags on = EnableAddRules(variant);
    return EvalAddRules(CompileAddRules(variant, on), on, s, variantDef(variant).factors);
}

}  // namespace

TEST(AddRulesEnabling, OnlyRulesOnTheVariantsFactors) {
    const QVector<int> v1{9,  10, 11, 12, 15, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 30,
                          31, 37, 40, 41, 42, 44, 45, 48, 50, 52, 53, 54, 59, 60, 61, 63};
    EXPECT_EQ(enabledList(EnableAddRules(1)), v1);
    QVector<int> v2 = v1 + QVector<int>{22, 29, 35, 49, 55, 56};
    std::sort(v2.begin(), v2.end());
    EXPECT_EQ(enabledList(EnableAddRules(2)), v2);
    EXPECT_EQ(enabledList(allAddRules()).size(), 65);
}

TEST(AddRulesCompiling, ConditionsFollowTheVariantsFactorOrder) {
    // The adult questionnaire has no D: rule 15 "C- D+ I+" keeps C and I only.
    const AddRules adult = CompileAddRules(3, allAddRules());
    ASSERT_EQ(adult[15].conditions.size(), 2);
    EXPECT_EQ(adult[15].conditions[0], quint8(3 | (2 << 5)));  // C, "-"
    EXPECT_EQ(adult[15].conditions[1], quint8(8 | (6 << 5)));  // I, "+"
    // Rule 41 lists G before E; the compiled order is the factor order E, F, G, H, O, Q3.
    const AddRules v1 = CompileAddRules(1, EnableAddRules(1));
    QVector<int> factors;
    for (quint8 c : v1[41].conditions) factors.append(c & 0x1F);
    EXPECT_EQ(factors, (QVector<int>{5, 6, 7, 8, 10, 11}));
    // Disabled rules stay empty.
    EXPECT_TRUE(v1[1].conditions.isEmpty());
}

TEST(AddRulesEvaluation, AllAverageStens) {
    const QVector<int> hits = hitsOf(1, stens(1, 5, {}));
    EXPECT_TRUE(hits.contains(10));   // "F-" holds for class 2
    EXPECT_FALSE(hits.contains(9));   // "F+" needs class 3 or 4
    for (int r : hits) EXPECT_FALSE(addRulePattern(r).contains('+')) << r;
    EXPECT_FALSE(hits.isEmpty());
}

TEST(AddRulesEvaluation, FactorWithoutSignPutsNoLevelCondition) {
    // Rule 12 "F- G+ O Q3+" holds whatever O's sten, as long as O has one.
    for (int o = 1; o <= 10; ++o)
        EXPECT_TRUE(hitsOf(1, stens(1, 5, {{"F", 4}, {"G", 7}, {"Q3", 9}, {"O", o}})).contains(12))
            << o;
    EXPECT_FALSE(hitsOf(1, stens(1, 5, {{"F", 4}, {"G", 7}, {"Q3", 9}, {"O", 0}})).contains(12));
    EXPECT_FALSE(hitsOf(1, stens(1, 5, {{"F", 6}, {"G", 7}, {"Q3", 9}})).contains(12));
}

TEST(AddRulesEvaluation, StenZeroFailsEveryRuleNamingTheFactor) {
    const QVector<int> hits = hitsOf(1, stens(1, 5, {{"F", 0}}));
    EXPECT_FALSE(hits.contains(10));
    for (int r : hits) EXPECT_FALSE(addRulePattern(r).contains('F')) << r;
    // A result with no stens at all holds no rule.
    EXPECT_TRUE(hitsOf(2, stens(2, 0, {})).isEmpty());
}

TEST(AddRulesEvaluation, RuleOnlyInTeenagersVariant) {
    const QVector<int> s = stens(2, 5, {{"A", 8}, {"Q2", 2}});
    EXPECT_TRUE(hitsOf(2, s).contains(22));  // "A+ Q2-"
    EXPECT_FALSE(EnableAddRules(1)[22]);
}

TEST(AddInfo, LinesGroupsAndBold) {
    EXPECT_TRUE(addInfoLines({}).isEmpty());
    // Two hits in different groups.
    QVector<AddInfoLine> l = addInfoLines({10, 23});
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(l[0].text, QStringLiteral("Дополнительная информация"));
    EXPECT_TRUE(l[1].text.isEmpty());
    EXPECT_EQ(l[2].text, QStringLiteral("Самоконтроль поведения и эмоций"));
    EXPECT_EQ(l[3].rule, 10);
    EXPECT_EQ(l[3].text, QStringLiteral("F-"));
    EXPECT_TRUE(l[4].text.isEmpty());
    EXPECT_EQ(l[5].text, QStringLiteral("Общительность"));
    EXPECT_TRUE(l[5].bold);
    EXPECT_EQ(l[6].rule, 23);
    // Two hits in one group: one heading; bold is on only up to the first rule line.
    l = addInfoLines({9, 10});
    ASSERT_EQ(l.size(), 5);
    EXPECT_TRUE(l[3].bold);
    EXPECT_FALSE(l[4].bold);
    // Group boundaries: rule 66's entry closes the list, rule 65 is in the last group.
    EXPECT_EQ(addRuleGroupHeading(addRuleGroup(65)), QStringLiteral("Психосоматика"));
    EXPECT_EQ(addRuleGroup(8), 0);
    EXPECT_EQ(addRuleGroup(9), 1);
}

TEST(AddInfo, FindTokenAdvancesAndWraps) {
    const QString text = "F- G+ O\nA- F- x";
    EXPECT_EQ(FindFactorInAddText(text, "F-", 0), 0);
    EXPECT_EQ(FindFactorInAddText(text, "F-", 1), 11);
    EXPECT_EQ(FindFactorInAddText(text, "F-", 12), -1);
    EXPECT_EQ(FindFactorInAddText(text, "f-", 0), -1);  // case-sensitive
}
