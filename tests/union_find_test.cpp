/*
 * Checks a forest of parent links both through its public arrays and through the text it writes:
 * its starting state, the climb from a node to its root, and the listing of links. Each test hands
 * the forest an output buffer over a string, usually a Captured, which must outlive the forest's
 * writing. Links are set by writing straight into the parents array, so the lookups are tested on
 * shapes chosen by hand. Where a test reads the string without flushing, it is checking that the
 * forest flushed by itself.
 */
#include "union_find.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A forest whose output is kept for the test to read.
struct Captured {
    // Declared before out, which writes into it: members are built in this order and destroyed in
    // reverse, so the string exists for the buffer's whole life.
    std::string text;
    OutputBuffer out{text};

    // Flushes first so that pending text is included, then leaves the string empty, so each call
    // returns only what was written since the last one.
    std::string take() {
        out.flush();
        return std::exchange(text, std::string());
    }
};

std::vector<int> arrayOf(const int* array, int n) {
    return std::vector<int>(array, array + n);
}

// Overwrites the parents alone, leaving group sizes and the group count as they were; the list
// must not be longer than the forest.
void link(UnionFind& uf, const std::vector<int>& parents) {
    std::copy(parents.begin(), parents.end(), uf.parents);
}

TEST(UnionFindConstruction, StartsAsSeparateGroupsAndSaysSo) {
    for (const bool debug : {false, true}) {
        Captured console;
        UnionFind uf(5, debug, console.out);
        EXPECT_EQ(console.take(), "UnionFind constructor: Creating 5 nodes \n");
        EXPECT_EQ(uf.N, 5);
        EXPECT_EQ(arrayOf(uf.parents, 5), (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(arrayOf(uf.groupSize, 5), (std::vector<int>{1, 1, 1, 1, 1}));
        EXPECT_EQ(uf.groupCount, 5);
        EXPECT_EQ(uf.debug, debug);
        EXPECT_EQ(uf.compareCount, 0);
        EXPECT_EQ(uf.getParentCount, 0);
    }
}

TEST(UnionFindConstruction, ZeroNodesGiveAnEmptyForest) {
    Captured console;
    UnionFind uf(0, false, console.out);
    uf.printParents();
    EXPECT_EQ(console.take(),
              "UnionFind constructor: Creating 0 nodes \nprintParents(node#:parent#): \n");
    EXPECT_EQ(uf.countGroups(), 0);
}

TEST(UnionFindConstruction, ConstructorLineIsOnScreenBeforeTheNodesAreFilled) {
    Captured console;
    UnionFind uf(3, false, console.out);
    // Reads text directly because take() would flush and hide a line still waiting in the buffer.
    EXPECT_EQ(console.text, "UnionFind constructor: Creating 3 nodes \n");  // no flush by the test
}

TEST(UnionFindGetGroup, FollowsParentLinksToTheRootAndChangesNothing) {
    Captured console;
    UnionFind uf(5, false, console.out);
    // Node 0 reaches 4 through 2, node 3 reaches it in one step, and 1 and 4 are their own roots.
    const std::vector<int> links = {2, 1, 4, 4, 4};
    link(uf, links);
    // Drops the constructor's line, so the empty text expected at the end means that the lookups
    // wrote nothing.
    console.take();
    const std::vector<std::pair<int, int>> nodeAndRoot = {{0, 4}, {1, 1}, {2, 4}, {3, 4}, {4, 4}};
    for (const auto& [node, root] : nodeAndRoot) EXPECT_EQ(uf.getGroup(node), root) << node;
    EXPECT_EQ(arrayOf(uf.parents, 5), links);
    EXPECT_EQ(uf.compareCount, 0);
    EXPECT_EQ(uf.getParentCount, 0);
    EXPECT_EQ(console.take(), "");
}

TEST(UnionFindGetGroup, ResolvesAMillionLongChainWithoutRecursion) {
    constexpr int kNodes = 1'000'000;
    Captured console;
    UnionFind uf(kNodes, false, console.out);
    // The last node keeps itself as parent, which ends the chain at 999,999.
    for (int i = 0; i < kNodes - 1; ++i) uf.parents[i] = i + 1;
    EXPECT_EQ(uf.getGroup(0), kNodes - 1);
    // Still 1, not the root: the lookup did not shorten the path it climbed.
    EXPECT_EQ(uf.parents[0], 1);
}

TEST(UnionFindGetGroup, TracesEachLookupOnlyWhenDebugIsOn) {
    for (const bool debug : {false, true}) {
        Captured console;
        UnionFind uf(8, debug, console.out);
        console.take();
        EXPECT_EQ(uf.getGroup(7), 7);
        EXPECT_EQ(console.text, debug ? "Looking for group id (root) of node 7\n" : "");
    }
}

TEST(UnionFindPrintParents, ListsTheLinksAsTheyAreNow) {
    Captured console;
    UnionFind uf(3, false, console.out);
    uf.printParents();
    link(uf, {2, 2, 2});
    uf.printParents();
    EXPECT_EQ(console.take(),
              "UnionFind constructor: Creating 3 nodes \n"
              "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"
              "printParents(node#:parent#): 0:2, 1:2, 2:2, \n");
}

TEST(UnionFindPrintParents, ListingLongerThanTheOutputBlockIsWholeAndInOrder) {
    std::string text;
    OutputBuffer small(text, 16);
    UnionFind uf(1000, false, small);
    uf.printParents();
    // The end of the listing may still be in the block, so it is flushed before the comparison.
    small.flush();
    std::string expected =
        "UnionFind constructor: Creating 1000 nodes \nprintParents(node#:parent#): ";
    for (int x = 0; x < 1000; ++x) expected += std::to_string(x) + ":" + std::to_string(x) + ", ";
    EXPECT_EQ(text, expected + "\n");
}

}  // namespace
