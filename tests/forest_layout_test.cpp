// Laying out trees: the positions of small forests, and no two nodes of a row too close on
// random forests of every size up to ten thousand nodes.

#include "forest_layout.hpp"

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
        for (const NodePosition& p : positions) {
            ASSERT_NE(byNode[static_cast<std::size_t>(p.node)], nullptr);
            const NodePosition& parent = *byNode[static_cast<std::size_t>(p.parent)];
            ASSERT_EQ(p.depth, p.parent == p.node ? 0 : parent.depth + 1) << p.node;
        }
    }
}

}  // namespace
}  // namespace unionfind
