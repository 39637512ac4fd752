// What unionfind's random wiring gives on average, against a hand count and a simulation.

#include "random_wiring.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace unionfind {
namespace {

// Counted by hand over every wiring: of 2 nodes, node 0's parent is 0 or 1; of 3 nodes, six
// equally likely pairs of parents for nodes 0 and 1.
TEST(RandomWiring, MatchesAHandCountOfEveryWiringOfOneTwoAndThreeNodes) {
    struct Case {
        int nodes;
        double trees;
        double meanDepth;
        std::vector<double> nodesAtDepth;
    };
    const std::vector<Case> cases = {
        {1, 1.0, 0.0, {1.0, 0.0, 0.0}},
        {2, 1.5, 0.25, {1.5, 0.5, 0.0}},
        {3, 11.0 / 6, 8.0 / 18, {11.0 / 6, 1.0, 1.0 / 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nodes);
        const WiringExpectation expected = expectedOfRandomWiring(c.nodes, 3);
        EXPECT_NEAR(expected.trees, c.trees, 1e-12);
        EXPECT_NEAR(expected.meanDepth, c.meanDepth, 1e-12);
        for (std::size_t d = 0; d < 3; ++d) {
            EXPECT_NEAR(expected.nodesAtDepth[d], c.nodesAtDepth[d], 1e-12) << "depth " << d;
        }
    }
    EXPECT_EQ(expectedOfRandomWiring(0, 2).trees, 0.0);
}

// The product (1 + z/1)...(1 + z/n) multiplied out term by term, up to z^(depths+1).
std::vector<double> multipliedOut(int n, int depths) {
    std::vector<double> product(static_cast<std::size_t>(depths) + 2, 0.0);
    product[0] = 1;
    for (int j = 1; j <= n; ++j) {
        for (std::size_t d = product.size() - 1; d >= 1; --d) product[d] += product[d - 1] / j;
    }
    return std::vector<double>(product.begin() + 1, product.end());
}

TEST(RandomWiring, NodesAtEachDepthAreTheProductMultipliedOutAndAddUpToTheForest) {
    for (const int n : {4, 10, 999, 1000, 1001, 5000}) {
        SCOPED_TRACE(n);
        constexpr int kDepths = 40;
        const WiringExpectation expected = expectedOfRandomWiring(n, kDepths);
        const std::vector<double> exact = multipliedOut(n, kDepths);
        double nodes = 0;
        double depthSum = 0;
        for (std::size_t d = 0; d < kDepths; ++d) {
            EXPECT_NEAR(expected.nodesAtDepth[d], exact[d], 1e-9) << "depth " << d;
            nodes += expected.nodesAtDepth[d];
            depthSum += static_cast<double>(d) * expected.nodesAtDepth[d];
        }
        EXPECT_NEAR(nodes, n, 1e-6);
        EXPECT_NEAR(expected.trees, expected.nodesAtDepth[0], 1e-9);
        EXPECT_NEAR(expected.meanDepth, depthSum / n, 1e-9);
    }
    // Beyond what is added one by one, on to the largest count: H_n and ln n + 0.5772... agree.
    const double largest = expectedOfRandomWiring(2147483647, 1).trees;
    EXPECT_NEAR(largest, std::log(2147483647.0) + 0.5772156649015329 + 0.5 / 2147483647.0, 1e-12);
}

// Many forests wired as unionfind wires them: their averages lie within a few standard errors
// of the formulas (the bounds below are about four).
TEST(RandomWiring, AgreesWithTheAverageOfManyRandomForests) {
    for (const int n : {7, 50}) {
        SCOPED_TRACE(n);
        constexpr int kForests = 20000;
        constexpr int kDepths = 12;
        std::mt19937 random(12345);
        std::vector<int> parents(static_cast<std::size_t>(n));
        std::vector<int> depth(static_cast<std::size_t>(n));
        double trees = 0;
        double depthSum = 0;
        std::vector<double> atDepth(kDepths, 0.0);
        for (int forest = 0; forest < kForests; ++forest) {
            for (int i = n - 1; i >= 0; --i) {
                const auto at = static_cast<std::size_t>(i);
                parents[at] = std::uniform_int_distribution<int>(i, n - 1)(random);
                depth[at] = parents[at] == i ? 0 : depth[static_cast<std::size_t>(parents[at])] + 1;
                trees += parents[at] == i ? 1 : 0;
                depthSum += depth[at];
                if (depth[at] < kDepths) atDepth[static_cast<std::size_t>(depth[at])] += 1;
            }
        }
        const WiringExpectation expected = expectedOfRandomWiring(n, kDepths);
        EXPECT_NEAR(trees / kForests, expected.trees, 0.05);
        EXPECT_NEAR(depthSum / kForests / n, expected.meanDepth, 0.03);
        for (std::size_t d = 0; d < kDepths; ++d) {
            EXPECT_NEAR(atDepth[d] / kForests, expected.nodesAtDepth[d], 0.12) << "depth " << d;
        }
    }
}

}  // namespace
}  // namespace unionfind
