// What unionfind's random wiring gives on average, against a hand count and a simulation.

#include "forest/measure/random_wiring.hpp"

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
        EXPECT_NEAR(expected.trees.value, c.trees, 1e-12);
        EXPECT_NEAR(expected.meanDepth.value, c.meanDepth, 1e-12);
        for (std::size_t d = 0; d < 3; ++d) {
            EXPECT_NEAR(expected.nodesAtDepth[d].value, c.nodesAtDepth[d], 1e-12) << "depth " << d;
        }
    }
    EXPECT_EQ(expectedOfRandomWiring(0, 2).trees.value, 0.0);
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

// Small forests are rounded from their exact values, halves up: of 5 nodes, (1+z)...(5+z) is
// 120 + 274z + 225z^2 + 85z^3 + 15z^4 + z^5, over 5! = 120.
TEST(RandomWiring, SmallForestsAreRoundedFromTheirExactValues) {
    const WiringExpectation five = expectedOfRandomWiring(5, 6);
    EXPECT_EQ(five.trees.hundredths, 228);     // 274/120 = 2.2833...
    EXPECT_EQ(five.meanDepth.hundredths, 74);  // (6 * 274 - 10 * 120) / 600 = 0.74
    std::vector<long long> atDepth;
    for (const Figure& f : five.nodesAtDepth) atDepth.push_back(f.hundredths);
    // 1.875 and 0.125 exactly: a double's rounding had made 1.875 1.87.
    EXPECT_EQ(atDepth, (std::vector<long long>{228, 188, 71, 13, 1, 0}));
    // Past the exact range, the double's rounding is far below a hundredth.
    for (const int n : {25, 26}) {  // kComputedExactly, and one more
        const std::vector<double> product = multipliedOut(n, 8);
        const WiringExpectation e = expectedOfRandomWiring(n, 8);
        for (std::size_t d = 0; d < 8; ++d) {
            EXPECT_NEAR(e.nodesAtDepth[d].value, product[d], 1e-12) << n << " nodes, depth " << d;
            EXPECT_EQ(e.nodesAtDepth[d].hundredths, std::llround(product[d] * 100));
        }
    }
    struct Ratio {
        unsigned long long numerator, denominator;
        long long hundredths;
    };
    for (const Ratio& r : std::vector<Ratio>{{1, 8, 13},
                                             {3, 8, 38},
                                             {1, 3, 33},
                                             {2, 3, 67},
                                             {0, 7, 0},
                                             {199, 200, 100},
                                             {1, 200, 1}}) {
        EXPECT_EQ(Figure::ofRatio(r.numerator, r.denominator).hundredths, r.hundredths)
            << r.numerator << "/" << r.denominator;
    }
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
            EXPECT_NEAR(expected.nodesAtDepth[d].value, exact[d], 1e-9) << "depth " << d;
            nodes += expected.nodesAtDepth[d].value;
            depthSum += static_cast<double>(d) * expected.nodesAtDepth[d].value;
        }
        EXPECT_NEAR(nodes, n, 1e-6);
        EXPECT_NEAR(expected.trees.value, expected.nodesAtDepth[0].value, 1e-9);
        EXPECT_NEAR(expected.meanDepth.value, depthSum / n, 1e-9);
    }
    // Beyond what is added one by one, on to the largest count: H_n and ln n + 0.5772... agree.
    const double largest = expectedOfRandomWiring(2147483647, 1).trees.value;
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
        EXPECT_NEAR(trees / kForests, expected.trees.value, 0.05);
        EXPECT_NEAR(depthSum / kForests / n, expected.meanDepth.value, 0.03);
        for (std::size_t d = 0; d < kDepths; ++d) {
            EXPECT_NEAR(atDepth[d] / kForests, expected.nodesAtDepth[d].value, 0.12)
                << "depth " << d;
        }
    }
}

}  // namespace
}  // namespace unionfind
