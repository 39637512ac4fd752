// How the summary gives the chances of the wiring's laws, and which figure it reads as the
// furthest out, on forests' shapes made by hand.

#include "forest/draw/summary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unionfind {
namespace {

TEST(Summary, GivesAChanceToThreeFiguresAndSaysWhereItIsBeyondThem) {
    struct Case {
        double chance;
        // Tells a chance too small to compute from an event that cannot happen: a chance of 0
        // reads "< 1e-12" where this is true and "0" where it is false.
        bool possible;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{0.0833333, true, "0.0833"},
                                           {0.5, true, "0.5"},
                                           {3.1349e-5, true, "3.13e-05"},
                                           {0.99949, true, "0.999"},
                                           {0.9995, true, "> 0.999"},
                                           {0.99951, true, "> 0.999"},
                                           {1 - 2e-12, true, "> 0.999"},
                                           {1 - 1e-13, true, "1"},
                                           {1, true, "1"},
                                           {2e-12, true, "2e-12"},
                                           {5e-13, true, "< 1e-12"},
                                           {0, true, "< 1e-12"},
                                           {0, false, "0"}}) {
        EXPECT_EQ(chanceText(c.chance, c.possible), c.text) << c.chance;
    }
}

// The odds are the chance's reciprocal, rounded: a whole number below 100, two significant digits
// from there on. So 1 / 0.0101 = 99.01 gives 99, and 1 / 0.00312 = 320.5 gives 320.
TEST(Summary, SaysHowOftenARunLiesThatFarOut) {
    struct Case {
        double chance;
        const char* text;
    };
    // The unit has to be picked with the rounding in mind: 994,000 rounds to 990000 and stays in
    // digits, while 995,100 rounds to a full million and is written "1 million". The same happens
    // between millions and billions. Billions are the last unit, so a chance of 1e-12 is "1000
    // billion", and anything smaller gets the "less than" wording.
    for (const Case& c : std::vector<Case>{{0.5, "about 1 time in 2"},
                                           {1 / 12.4, "about 1 time in 12"},
                                           {0.0101, "about 1 time in 99"},
                                           {0.00312, "about 1 time in 320"},
                                           {1 / 999'600.0, "about 1 time in 1 million"},
                                           {1 / 3.24e6, "about 1 time in 3.2 million"},
                                           {1 / 4.5e10, "about 1 time in 45 billion"},
                                           {5e-13, "less than 1 time in a trillion"},
                                           // each switch, on both sides
                                           {1 / 99.4, "about 1 time in 99"},
                                           {1 / 100.0, "about 1 time in 100"},
                                           {1 / 106.0, "about 1 time in 110"},
                                           {1 / 994'000.0, "about 1 time in 990000"},
                                           {1 / 995'100.0, "about 1 time in 1 million"},
                                           {1 / 1.05e6, "about 1 time in 1.1 million"},
                                           {1 / 994e6, "about 1 time in 990 million"},
                                           {1 / 995.1e6, "about 1 time in 1 billion"},
                                           {1 / 1.05e9, "about 1 time in 1.1 billion"},
                                           {1.01e-12, "about 1 time in 990 billion"},
                                           {1e-12, "about 1 time in 1000 billion"},
                                           {0.99e-12, "less than 1 time in a trillion"}}) {
        EXPECT_EQ(oddsText(c.chance), c.text) << c.chance;
    }
}

// The summary's lines from "furthest out:" to its end, for a shape of a thousand nodes (or as
// many as given) whose four figures are given.
std::string lawsEnd(int trees, int largest, int nodeZero, int oneNode, int nodes = 1000) {
    ForestShape shape;
    shape.nodes = nodes;
    shape.trees = trees;
    shape.largestTreeSize = largest;
    // Where no parent lies below its node, the last node can only be its own parent, so it is a
    // root whatever the other figures are.
    shape.largestTreeRoot = nodes - 1;
    shape.nodeZeroTreeSize = nodeZero;
    shape.oneNodeTrees = oneNode;
    // Each tree has exactly one root, and roots are the nodes at depth 0, so this count has to
    // equal the number of trees.
    shape.nodesAtDepth[0] = trees;
    const std::string text =
        summaryText(shape, expectedOfRandomWiring(nodes, ForestShape::kDepthsCounted));
    // If the marker is missing, substr throws and the test fails there. If the depth table does
    // not follow, the length is huge and substr stops at the end of the text.
    const std::size_t from = text.find("furthest out: ");
    return text.substr(from, text.find("\n\ndepth", from) - from);
}

// Each figure read as the furthest out, on either side, with how often a run lies that far.
TEST(Summary, ReadsTheFigureFurthestOutOfItsLaw) {
    const std::string exactly =
        "\nchances computed to within 1e-12, then given to 3 significant "
        "digits";
    struct Case {
        const char* name;
        int trees, largest, nodeZero, oneNode;
        std::string reading;
    };
    // Each case pushes a figure out and leaves others near the middle of their laws: about 7.5
    // trees are expected of 1000 nodes, and one one-node tree. The figures need not fit one real
    // forest, as node 0 in a tree of 1000 beside a largest tree of 700 shows. In the first case
    // one tree, a largest tree of 1000 and node 0 in a tree of 1000 are the same event, 1 in 1000,
    // and the tree count is the one named.
    const std::vector<Case> cases = {
        {"few trees", 1, 1000, 1000, 0, "a run with 1 tree or fewer happens about 1 time in 1000"},
        {"many trees", 25, 600, 500, 1,
         "a run with 25 trees or more happens about 1 time in 69 million"},
        {"a small largest tree", 9, 200, 200, 1,
         "a run with a largest tree of 200 nodes or fewer happens about 1 time in 2700"},
        {"a large largest tree", 3, 999, 500, 1,
         "a run with a largest tree of 999 nodes or more happens about 1 time in 500"},
        {"node 0 in a small tree", 7, 620, 1, 1,
         "a run with node 0 in a tree of 1 node or fewer happens about 1 time in 1000"},
        {"node 0 in a large tree", 7, 700, 1000, 1,
         "a run with node 0 in a tree of 1000 nodes or more happens about 1 time in 1000"},
        {"no one-node tree", 7, 620, 500, 0,
         "a run with 0 one-node trees or fewer happens about 1 time in 3"},
        {"many one-node trees", 7, 620, 500, 6,
         "a run with 6 one-node trees or more happens about 1 time in 1700"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lawsEnd(c.trees, c.largest, c.nodeZero, c.oneNode),
                  "furthest out: " + c.reading + exactly)
            << c.name;
    }
    // Past the count summed exactly, and only past it, the largest tree's law comes from
    // Dickman's function.
    const std::string summedExactly = lawsEnd(15, 620'000, 500'000, 1, 1'000'000);
    // Exactly 1,000,000 nodes is the last count summed exactly. The comparison starts at the line
    // break, so it checks the note on precision and leaves the reading before it unchecked.
    EXPECT_EQ(summedExactly.substr(summedExactly.find('\n')), exactly);
    // For a largest tree of over half the nodes the chance is close to ln(2,000,000 / 1,240,000) =
    // 0.478, or 1 in 2.09. That is just further out than node 0's tree at half the nodes, so the
    // largest tree is the figure named.
    EXPECT_EQ(lawsEnd(15, 1'240'000, 1'000'000, 1, 2'000'000),
              "furthest out: a run with a largest tree of 1240000 nodes or more happens about 1 "
              "time in 2\nchances computed to "
              "within 1e-12, the largest tree's to within 1e-9 from Dickman's function (past "
              "1000000 nodes), then given to 3 significant digits");
}

// A forest the wiring cannot make shows its own depths alone, the deepest counted together
// however few they are: a chain of 65 nodes, each under the one below it.
TEST(Summary, GivesAForestTheWiringCannotMakeItsDepthsAlone) {
    // In this chain node x has depth x, so node 64 is the deepest and the depths add up to 2080.
    // Node 1 is the first whose parent lies below it.
    ForestShape shape;
    shape.nodes = 65;
    shape.trees = 1;
    shape.largestTreeSize = 65;
    shape.largestTreeRoot = 0;
    shape.deepestNode = 64;
    shape.greatestDepth = 64;
    shape.depthSum = 64 * 65 / 2;
    shape.nodeWithParentBelow = 1;
    for (std::size_t d = 0; d <= 64; ++d) shape.nodesAtDepth[d] = 1;
    const std::string text =
        summaryText(shape, expectedOfRandomWiring(65, ForestShape::kDepthsCounted));
    // Depth 63 keeps its own row and depth 64 goes into the open-ended "64+" row, though it holds
    // a single node.
    EXPECT_NE(text.find("\n63      1\n64+     1\nnode 1's parent lies below it"), std::string::npos)
        << text;
    // The expected figures are passed in all the same, so their absence shows that the summary
    // itself leaves them out.
    EXPECT_EQ(text.find("expected"), std::string::npos) << text;
}

}  // namespace
}  // namespace unionfind
