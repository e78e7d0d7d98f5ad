#pragma once
// Additional interpretation: 65 rules over combinations of high and low factors, grouped under
// 15 headings. Their texts are the records of the rule-text table (record number = rule number).

#include <QString>
#include <QVector>
#include <array>

namespace factor {

inline constexpr int kAddRuleCount = 65;

// Pattern of rule r (1..65), e.g. "B+ M+ N+ Q1+".
QString addRulePattern(int rule);
// Heading of the group rule r belongs to, and the group's index 0..14.
int addRuleGroup(int rule);
QString addRuleGroupHeading(int group);

using AddRuleFlags = std::array<bool, kAddRuleCount + 1>;  // index 1..65

// The children's program enables a rule only when every factor it names exists in the variant;
// the adult program enables all.
AddRuleFlags EnableAddRules(int variant);
AddRuleFlags allAddRules();

// A compiled rule: conditions in the variant's factor order, each a byte with the factor number
// (1..P) in bits 0-4 and the condition code in bits 5-7.
struct AddRule {
    QVector<quint8> conditions;
};
using AddRules = std::array<AddRule, kAddRuleCount + 1>;

AddRules CompileAddRules(int variant, const AddRuleFlags& enabled);

// Numbers of the enabled rules that hold on the stens of the P primary factors, in rule order.
QVector<int> EvalAddRules(const AddRules& rules, const AddRuleFlags& enabled,
                          const QVector<int>& stens, int primaryCount);

// The additional information as lines: the title, headings and rule lines with their texts.
struct AddInfoLine {
    QString text;      // pattern of a rule line, or a heading / the title
    bool bold = false;
    int rule = 0;      // > 0: a rule line; its text follows in normal weight after two blanks
};
// Empty when no rule holds. An empty line between groups is a line with empty text.
QVector<AddInfoLine> addInfoLines(const QVector<int>& hits);

// The next place of token in text from position `from`; -1 when absent (case-sensitive).
int FindFactorInAddText(const QString& text, const QString& token, int from);

}  // namespace factor
