// Laying out trees: the positions of small forests, and no two nodes of a row too close on
// random forests of every size up to ten thousand nodes.

#include "forest/draw/page/forest_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <vector>

namespace unionfind {
namespace {

std::vector<int> everyNode(const std::vector<int>& parents) {
    std::vector<int> nodes(parents.size());
    std::iota(nodes.begin(), nodes.end(), 0);
    return nodes;
}

TEST(ForestLayout, PlacesLeavesInOrderAndParentsMidwayOverTheirChildren) {
    // 5 over 1, 2 (over 0) and 4; 3 alone; 7 over 6.
    const std::vector<int> parents = {2, 5, 5, 3, 5, 5, 7, 7};
    const std::vector<NodePosition> positions = layOutTrees(parents, everyNode(parents));
    std::vector<std::vector<long long>> expected = {
        // node, parent, half column, depth; in the order of the walk
        {3, 3, 0, 0}, {5, 5, 8, 0}, {1, 5, 4, 1},  {2, 5, 6, 1},
        {0, 2, 6, 2}, {4, 5, 8, 1}, {7, 7, 12, 0}, {6, 7, 12, 1},
    };
    // The tree of 5: leaves 1, 0, 4 take columns 2, 3, 4 (half columns 4, 6, 8), after 3 in
    // column 0 and an empty column; 2 stands over its one child, 5 midway over 1 and 4.
    expected[1][2] = (4 + 8) / 2;
    ASSERT_EQ(positions.size(), expected.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        SCOPED_TRACE("position " + std::to_string(i));
        EXPECT_EQ(positions[i].node, expected[i][0]);
        EXPECT_EQ(positions[i].parent, expected[i][1]);
        EXPECT_EQ(positions[i].halfColumn, expected[i][2]);
        EXPECT_EQ(positions[i].depth, expected[i][3]);
    }
    EXPECT_TRUE(layOutTrees({}, {}).empty());
}

TEST(ForestLayout, DrawsOnlyTheTreesGiven) {
    const std::vector<int> parents = {2, 5, 5, 3, 5, 5, 7, 7};
    const std::vector<NodePosition> positions = layOutTrees(parents, {6, 7});
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0].node, 7);
    EXPECT_EQ(positions[0].halfColumn, 0);
    EXPECT_EQ(positions[1].node, 6);
    EXPECT_EQ(positions[1].depth, 1);
}

// Forests wired as unionfind wires them, and a long chain, which no recursion would survive.
TEST(ForestLayout, KeepsTheNodesOfARowAColumnApartWhateverTheForest) {
    std::mt19937 random(7);
    std::vector<std::vector<int>> forests;
    for (const int n : {1, 2, 3, 10, 100, 1000, 10000}) {
        std::vector<int> parents(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            parents[static_cast<std::size_t>(i)] =
                std::uniform_int_distribution<int>(i, n - 1)(random);
        }
        forests.push_back(parents);
    }
    std::vector<int> chain(200000);
    std::iota(chain.begin(), chain.end(), 1);
    chain.back() = static_cast<int>(chain.size()) - 1;
    forests.push_back(chain);
    for (const std::vector<int>& parents : forests) {
        SCOPED_TRACE(std::to_string(parents.size()) + " nodes");
        const std::vector<NodePosition> positions = layOutTrees(parents, everyNode(parents));
        ASSERT_EQ(positions.size(), parents.size());
        std::map<int, std::vector<long long>> rows;
        std::vector<const NodePosition*> byNode(parents.size());
        for (const NodePosition& p : positions) {
            rows[p.depth].push_back(p.halfColumn);
            byNode[static_cast<std::size_t>(p.node)] = &p;
        }
        for (auto& [depth, columns] : rows) {
            std::sort(columns.begin(), columns.end());
            for (std::size_t i = 1; i < columns.size(); ++i) {
                ASSERT_GE(columns[i] - columns[i - 1], 2) << "row " << depth;
            }
        }
        // Every node once, with its listed parent, a row below it, and every parent midway
        // between its first and its last child.
        std::vector<int> seen(parents.size(), 0);
        for (const NodePosition& p : positions) ++seen[static_cast<std::size_t>(p.node)];
        ASSERT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(parents.size()));
        std::vector<int> firstChild(parents.size(), -1);
        std::vector<int> lastChild(parents.size(), -1);
        for (int x = 0; x < static_cast<int>(parents.size()); ++x) {
            const auto p = static_cast<std::size_t>(parents[static_cast<std::size_t>(x)]);
            if (static_cast<int>(p) == x) continue;
            if (firstChild[p] < 0) firstChild[p] = x;
            lastChild[p] = x;
        }
        for (const NodePosition& p : positions) {
            const auto at = static_cast<std::size_t>(p.node);
            ASSERT_EQ(p.parent, parents[at]);
            const NodePosition& parent = *byNode[static_cast<std::size_t>(p.parent)];
            ASSERT_EQ(p.depth, p.parent == p.node ? 0 : parent.depth + 1) << p.node;
            if (firstChild[at] >= 0) {
                const long long first =
                    byNode[static_cast<std::size_t>(firstChild[at])]->halfColumn;
                const long long last = byNode[static_cast<std::size_t>(lastChild[at])]->halfColumn;
                ASSERT_EQ(p.halfColumn, (first + last) / 2) << p.node;
            }
        }
    }
}

// A mark for the nodes not drawn under a node is one more leaf, after its last child.
TEST(ForestLayout, PlacesAMarkAsTheLastChildOfItsNode) {
    const std::vector<int> parents = {2, 2, 2, 3};  // 2 over 0 and 1; 3 alone
    const std::vector<long long> hidden = {0, 0, 5, 7};
    std::vector<NodePosition> marks;
    const std::vector<NodePosition> positions =
        layOutTrees(parents, everyNode(parents), &hidden, &marks);
    // Leaves 0, 1, then 2's mark; an empty column; 3 over its own mark.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].parent, 2);
    EXPECT_EQ(marks[0].halfColumn, 4);
    EXPECT_EQ(marks[0].depth, 1);
    EXPECT_EQ(marks[1].parent, 3);
    EXPECT_EQ(marks[1].halfColumn, 8);
    std::map<int, long long> column;
    for (const NodePosition& p : positions) column[p.node] = p.halfColumn;
    EXPECT_EQ(column, (std::map<int, long long>{{0, 0}, {1, 2}, {2, 2}, {3, 8}}));
}

}  // namespace
}  // namespace unionfind
