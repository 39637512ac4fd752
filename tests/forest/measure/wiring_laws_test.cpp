// The random wiring's laws against every wiring of a few nodes, against the moments they
// must have, and their two ways of the largest tree against each other.

#include "forest/measure/wiring_laws.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "forest/measure/forest_shape.hpp"
#include "forest/measure/random_wiring.hpp"

namespace unionfind {
namespace {

// Calls visit(parents) for each of the n! wirings of n nodes: node i's parent each of i..n-1.
void forEveryWiring(int n, const std::function<void(const std::vector<int>&)>& visit) {
    std::vector<int> parents(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) parents[static_cast<std::size_t>(i)] = i;
    for (;;) {
        visit(parents);
        int i = n - 1;
        while (i >= 0 && parents[static_cast<std::size_t>(i)] == n - 1) {
            parents[static_cast<std::size_t>(i)] = i;
            --i;
        }
        if (i < 0) return;
        ++parents[static_cast<std::size_t>(i)];
    }
}

ForestShape shapeOf(const std::vector<int>& parents) {
    Transcript transcript;
    transcript.parents = parents;
    return std::get<MeasuredForest>(checkAndMeasure(transcript)).shape;
}

// Every wiring of up to 8 nodes counted, each figure's law against the share of wirings that
// give each value, and the standings below and above each value against the shares' sums.
TEST(WiringLaws, MatchEveryWiringOfUpToEightNodesCounted) {
    struct Quantity {
        const char* name;
        std::function<long long(const ForestShape&)> of;
        std::function<Standing(long long n, long long value)> standing;
    };
    const std::vector<Quantity> quantities = {
        {"trees", [](const ForestShape& s) { return s.trees; }, treesStanding},
        {"largest tree", [](const ForestShape& s) { return s.largestTreeSize; },
         largestTreeStanding},
        {"node 0's tree", [](const ForestShape& s) { return s.nodeZeroTreeSize; },
         nodeZeroTreeStanding},
        {"one-node trees", [](const ForestShape& s) { return s.oneNodeTrees; },
         oneNodeTreesStanding},
    };
    for (int n = 1; n <= 8; ++n) {
        std::vector<std::vector<double>> counted(
            quantities.size(), std::vector<double>(static_cast<std::size_t>(n) + 1));
        std::vector<double> atDepth(static_cast<std::size_t>(n), 0.0);
        double wirings = 0;
        forEveryWiring(n, [&](const std::vector<int>& parents) {
            const ForestShape shape = shapeOf(parents);
            for (std::size_t q = 0; q < quantities.size(); ++q) {
                ++counted[q][static_cast<std::size_t>(quantities[q].of(shape))];
            }
            for (std::size_t d = 0; d < atDepth.size(); ++d) atDepth[d] += shape.nodesAtDepth[d];
            ++wirings;
        });
        for (std::size_t q = 0; q < quantities.size(); ++q) {
            double below = 0;
            for (long long value = 0; value <= n + 1; ++value) {
                SCOPED_TRACE(std::to_string(n) + " nodes, " + quantities[q].name + " " +
                             std::to_string(value));
                const double share =
                    value <= n ? counted[q][static_cast<std::size_t>(value)] / wirings : 0.0;
                const Standing standing = quantities[q].standing(n, value);
                EXPECT_NEAR(standing.below, below, 1e-12);
                EXPECT_NEAR(standing.same, share, 1e-12);
                EXPECT_NEAR(standing.above, 1 - below - share, 1e-12);
                below += share;
            }
        }
        const WiringExpectation expected = expectedOfRandomWiring(n, n);
        for (std::size_t d = 0; d < atDepth.size(); ++d) {
            EXPECT_NEAR(expected.nodesAtDepth[d].value, atDepth[d] / wirings, 1e-12)
                << n << " nodes, depth " << d;
        }
        EXPECT_NEAR(meanTrees(n), expected.trees.value, 1e-12);
    }
}

// At ten million nodes the law of the number of trees has the mean and variance that its
// coin flips, one a node with chance 1/k, add up to: H_n and H_n - H_n^(2), here summed
// term by term, smallest first.
TEST(WiringLaws, TheTreeCountsLawHasTheMeanAndVarianceOfItsCoinFlips) {
    constexpr long long n = 10'000'000;
    long double harmonic = 0;
    long double squares = 0;
    for (long long k = n; k >= 1; --k) {
        harmonic += 1.0L / static_cast<long double>(k);
        squares += 1.0L / (static_cast<long double>(k) * static_cast<long double>(k));
    }
    const std::vector<double> law = treeCountLaw(n);
    double total = 0;
    double mean = 0;
    double square = 0;
    for (std::size_t r = 0; r < law.size(); ++r) {
        const auto rr = static_cast<double>(r);
        total += law[r];
        mean += rr * law[r];
        square += rr * rr * law[r];
    }
    EXPECT_NEAR(total, 1, 1e-12);
    EXPECT_NEAR(mean, static_cast<double>(harmonic), 1e-9);
    EXPECT_NEAR(square - mean * mean, static_cast<double>(harmonic - squares), 1e-9);
    EXPECT_NEAR(meanTrees(n), static_cast<double>(harmonic), 1e-12);
    EXPECT_NEAR(treesDeviation(n), std::sqrt(static_cast<double>(harmonic - squares)), 1e-12);
}

// Past a thousand nodes the power sums come from the Euler-Maclaurin formula: the law against
// the coin flips added up one node at a time.
TEST(WiringLaws, TheTreeCountsLawMatchesItsCoinFlipsAddedUpOneByOne) {
    constexpr long long n = 100'000;
    std::vector<long double> law(80, 0.0L);
    law[0] = 1;
    for (long long k = 1; k <= n; ++k) {
        const long double root = 1.0L / static_cast<long double>(k);
        for (std::size_t r = law.size() - 1; r > 0; --r) {
            law[r] = law[r] * (1 - root) + law[r - 1] * root;
        }
        law[0] *= 1 - root;
    }
    const std::vector<double> computed = treeCountLaw(n);
    for (std::size_t r = 0; r < law.size(); ++r) {
        EXPECT_NEAR(computed[r], static_cast<double>(law[r]), 1e-12) << r << " trees";
    }
}

TEST(WiringLaws, DickmansFunctionHasItsKnownValues) {
    struct Case {
        double u;
        double rho;
    };
    for (const Case& c : std::vector<Case>{{0.5, 1},
                                           {1, 1},
                                           {1.5, 1 - std::log(1.5)},
                                           {2, 1 - std::log(2)},
                                           {3, 0.0486083882911316432},
                                           {4, 0.00491092564776083},
                                           {5, 3.54724700456040e-4},
                                           {10, 2.77017183772596e-11},
                                           {-1, 0},
                                           {101, 0}}) {
        EXPECT_NEAR(dickmanRho(c.u), c.rho, 1e-15 + 1e-12 * c.rho) << "rho(" << c.u << ")";
    }
}

// Dickman's function with its correction meets the exact sums where it takes over from them,
// and at twice that, across sizes from over half the nodes down to a tenth of them.
TEST(WiringLaws, TheLargestTreeByDickmansFunctionMeetsTheExactSums) {
    for (const long long n : {kLargestTreeSummedUpTo, 2 * kLargestTreeSummedUpTo}) {
        for (const double share : {0.9, 0.62, 0.5, 0.45, 1 / 3.0, 0.3, 0.2, 0.1}) {
            const auto m = static_cast<long long>(share * static_cast<double>(n));
            EXPECT_NEAR(largestTreeAtMostByDickman(n, m), largestTreeAtMostBySums(n, m), 1e-9)
                << n << " nodes, at most " << m;
        }
    }
    EXPECT_EQ(largestTreeAtMost(kLargestTreeSummedUpTo + 1, kLargestTreeSummedUpTo + 1), 1.0);
    EXPECT_EQ(largestTreeAtMost(kLargestTreeSummedUpTo + 1, 0), 0.0);
}

// The largest tree's law is summed up to its count exactly, and read from Dickman's function
// from one node past it: at a largest tree of 137,635 the two ways differ, so each side of the
// switch shows which way it took.
TEST(WiringLaws, TheLargestTreeSwitchesToDickmansFunctionOneNodePastTheSums) {
    constexpr long long kLast = kLargestTreeSummedUpTo;
    constexpr long long kLargest = 137'635;
    ASSERT_NE(largestTreeAtMostBySums(kLast, kLargest),
              largestTreeAtMostByDickman(kLast, kLargest));
    EXPECT_EQ(largestTreeAtMost(kLast, kLargest), largestTreeAtMostBySums(kLast, kLargest));
    ASSERT_NE(largestTreeAtMostBySums(kLast + 1, kLargest),
              largestTreeAtMostByDickman(kLast + 1, kLargest));
    EXPECT_EQ(largestTreeAtMost(kLast + 1, kLargest),
              largestTreeAtMostByDickman(kLast + 1, kLargest));
}

}  // namespace
}  // namespace unionfind
