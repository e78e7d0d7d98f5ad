/*
 * Builds the tree once as a flat list, each group node followed by its tests. Node lookup and menu
 * order are both scans of that list, so moving an entry moves its test in tree and menu alike.
 * Description records and menu icons come from rules of their own and ignore the list.
 */
#include "TestTree.h"

#include "TestNumbers.h"

namespace shell {

const QVector<TreeNode>& testTreeNodes() {
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const QVector<TreeNode> nodes = [] {
        QVector<TreeNode> v;
        auto group = [&v](const char* caption, int image) {
            v.append({0, QString::fromUtf8(caption), image});
        };
        auto tests = [&v](std::initializer_list<int> list) {
            for (int n : list) v.append({n, QString(), 0});
        };
        group("Личностные тесты", 5);
        tests({1, 2, 3, 4, 5, 6, 17, 18, 24, 26});
        group("Профориентационные тесты", 6);
        tests({7, 8, 9, 21, 22});
        group("Интеллектуальные тесты", 7);
        tests({10, 11, 12, 13, 23, 25});
        group("Клинические тесты", 8);
        tests({14, 15, 16, 19, 20, 30, 31});
        group("Посттравматический стресс", 9);
        tests({27, 28, 29});
        return v;
    }();
    return nodes;
}

int testOfNode(int node) {
    const auto& nodes = testTreeNodes();
    return node >= 0 && node < nodes.size() ? nodes[node].test : 0;
}

int nodeOfTest(int noTest) {
    // Group nodes hold test 0, so without this check a search for 0 would return node 0.
    if (!isTestNumber(noTest)) return -1;
    const auto& nodes = testTreeNodes();
    for (int i = 0; i < nodes.size(); ++i)
        if (nodes[i].test == noTest) return i;
    return -1;
}

QVector<int> testMenuOrder() {
    QVector<int> order;
    for (const TreeNode& node : testTreeNodes())
        if (node.test) order.append(node.test);
    return order;
}

int descriptionRecord(int noTest) {
    // One record per family; the matrices share one, and the last family sits at record 32
    // behind nine unused records.
    static const int records[kTestCount + 1] = {
        0,                                      // no test
        1,  1,  1,  1,  2,  3,  4,  5,  6,  7,  // 1..10
        7,  7,  7,  8,  9,  10, 11, 12, 13, 14, // 11..20
        15, 16, 7,  17, 7,  18, 19, 20, 21, 22, // 21..30
        32};                                    // 31
    return isTestNumber(noTest) ? records[noTest] : 0;
}

// Families 1..10 take icons 0..9 and family 17 takes 10; the rest fall back to 9.
int testMenuIcon(int familyIndex) {
    if (familyIndex >= 1 && familyIndex <= 10) return familyIndex - 1;
    return familyIndex == 17 ? 10 : 9;
}

}  // namespace shell
