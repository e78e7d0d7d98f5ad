#pragma once
// The layout of the shell's test tree: five groups, 36 nodes, and what follows from it (the
// order of the Test menu, the record of a test's family description).

#include <QString>
#include <QVector>

namespace shell {

inline constexpr int kTreeNodeCount = 36;

struct TreeNode {
    int test = 0;        // 0 for a group node
    QString caption;     // group caption; empty for a test node (it shows the display name)
    int groupImage = 0;  // image of a group node
};

const QVector<TreeNode>& testTreeNodes();
int testOfNode(int node);  // 0 for a group node or a node out of range
int nodeOfTest(int noTest);  // -1 for a number that is not a test
// The 31 tests in tree order without the group nodes: the order of the Test menu.
QVector<int> testMenuOrder();
// The record of the family description of a test in the description table; 0 for no test.
int descriptionRecord(int noTest);
// The icon of a test's menu item from its family index (1-based index of its folder word).
int testMenuIcon(int familyIndex);

}  // namespace shell
