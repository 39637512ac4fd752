// The overview's choice of bars: which subtrees it carries, at the edge of its share and of
// its count, in what order, with what stands before each; and how its numbers are written.

#include "forest/draw/page/overview.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "forest/draw/page/page_choice.hpp"
#include "forest/draw/page/subtree_sizes.hpp"
#include "forest/read/transcript.hpp"

namespace unionfind {
namespace {

std::vector<OverviewBar> overviewOf(const std::vector<int>& parents, std::size_t mostBars) {
    Transcript transcript;
    transcript.parents = parents;
    transcript.listingLine = 1;
    EXPECT_TRUE(std::holds_alternative<MeasuredForest>(checkAndMeasure(transcript)));
    return chooseOverview(parents, subtreeSizes(parents), mostBars);
}

// A forest of n nodes in which every node but a few hangs from the last, changed as given.
std::vector<int> underTheLast(int n, const std::vector<std::pair<int, int>>& changes) {
    std::vector<int> parents(static_cast<std::size_t>(n), n - 1);
    for (const auto& [node, parent] : changes) parents[static_cast<std::size_t>(node)] = parent;
    return parents;
}

// The same with every node but a few under the first.
std::vector<int> underTheFirst(int n, const std::vector<std::pair<int, int>>& changes) {
    std::vector<int> parents(static_cast<std::size_t>(n), 0);
    for (const auto& [node, parent] : changes) parents[static_cast<std::size_t>(node)] = parent;
    return parents;
}

TEST(Overview, CarriesTheSubtreesOfItsShareInTheOrderOfAWalkWithWhatStandsBeforeThem) {
    struct Case {
        const char* what;
        std::vector<int> parents;
        std::size_t mostBars;
        std::vector<std::vector<int>> bars;  // node, size, depth, nodes before it not carried
    };
    const std::vector<Case> cases = {
        {"a small forest whole: 5 over 1, 2 (over 0) and 4; 3 alone; 7 over 6",
         {2, 5, 5, 3, 5, 5, 7, 7},
         kOverviewBars,
         {{3, 1, 0, 0},
          {5, 5, 0, 0},
          {1, 1, 1, 0},
          {2, 2, 1, 0},
          {0, 1, 2, 0},
          {4, 1, 1, 0},
          {7, 2, 0, 0},
          {6, 1, 1, 0}}},
        // 200,000 nodes: a share of 1 node, so every node, the 199,998 leaves too.
        {"every node up to 200,000", underTheLast(200000, {{1, 3}}), kOverviewBars, {}},
        // One node more: a share of 2, so leaves are counted, not carried: the root 0 and
        // the leaf 2 stand before the carried ones.
        {"past 200,000, leaves counted",
         underTheLast(200001, {{0, 0}, {1, 3}}),
         kOverviewBars,
         {{200000, 200000, 0, 1}, {3, 2, 1, 1}}},
        {"past 200,000, leaves counted, where parents lie below their nodes",
         underTheFirst(200001, {{1, 1}, {7, 3}}),
         kOverviewBars,
         {{0, 200000, 0, 0}, {3, 2, 1, 1}}},
        {"no more than the bars it may have, the largest: the top of a chain",
         {1, 2, 3, 4, 4},
         3,
         {{4, 5, 0, 0}, {3, 4, 1, 0}, {2, 3, 2, 0}}},
        {"of subtrees of one size, the lowest nodes first",
         {4, 4, 4, 4, 4},
         3,
         {{4, 5, 0, 0}, {0, 1, 1, 0}, {1, 1, 1, 0}}},
        {"parents below their nodes, ordered as any",
         {0, 0, 1, 1, 0},
         kOverviewBars,
         {{0, 5, 0, 0}, {1, 3, 1, 0}, {2, 1, 2, 0}, {3, 1, 2, 0}, {4, 1, 1, 0}}},
        {"none", {}, kOverviewBars, {}},
        {"no room for a bar, not even the one tree's", {1, 2, 3, 4, 4}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<OverviewBar> bars = overviewOf(c.parents, c.mostBars);
        if (c.parents.size() == 200000) {
            ASSERT_EQ(bars.size(), 200000u);
            EXPECT_EQ(bars[0].node, 199999);
            EXPECT_EQ(bars[1].node, 0);
            EXPECT_EQ(bars[3].node, 3);  // 0, 2, then 3 over 1
            EXPECT_EQ(bars[4].node, 1);
            EXPECT_EQ(bars[4].depth, 2);
            continue;
        }
        std::vector<std::vector<int>> got;
        got.reserve(bars.size());
        for (const OverviewBar& b : bars) {
            got.push_back({b.node, b.size, b.depth, b.uncarriedBefore});
        }
        EXPECT_EQ(got, c.bars);
    }
}

// Forests with far more subtrees of the overview's share than it may carry, which the count
// keeps only the largest of as it goes: the bars are the largest all the same, of one size the
// lowest nodes first, as a plain sort of every subtree finds them.
TEST(Overview, OfMoreSubtreesThanItMayCarryCarriesTheLargestLowestFirst) {
    constexpr int kN = 1000000;  // a share of 5 nodes
    const auto chainsOf = [](int length, bool upwards) {
        std::vector<int> parents(static_cast<std::size_t>(kN));
        for (int x = 0; x < kN; ++x) {
            const int top = upwards ? x - x % length + length - 1 : x - x % length;
            parents[static_cast<std::size_t>(x)] = x == top ? x : upwards ? x + 1 : x - 1;
        }
        return parents;
    };
    struct Case {
        const char* what;
        std::vector<int> parents;
    };
    // Chains of 10 give 600,000 subtrees of 5 to 10 nodes, 100,000 of each size.
    std::vector<int> chainOverStars(static_cast<std::size_t>(kN));
    for (int x = 0; x < kN; ++x) {  // 110,000 stars of 5 under a chain of 450,000
        chainOverStars[static_cast<std::size_t>(x)] =
            x < 550000 ? (x % 5 == 4 ? 550000 : x - x % 5 + 4) : std::min(x + 1, kN - 1);
    }
    const std::vector<Case> cases = {
        {"chains of 10, parents above", chainsOf(10, true)},
        {"chains of 10, parents below", chainsOf(10, false)},
        {"a chain over stars", chainOverStars},
    };
    for (const Case& c : cases) {
        const SubtreeSizes sizes = subtreeSizes(c.parents);
        std::vector<int> bySize;
        for (int x = 0; x < kN; ++x) {
            if (sizes.size[static_cast<std::size_t>(x)] >= 5) bySize.push_back(x);
        }
        std::sort(bySize.begin(), bySize.end(), [&](int a, int b) {
            const int sa = sizes.size[static_cast<std::size_t>(a)];
            const int sb = sizes.size[static_cast<std::size_t>(b)];
            return sa != sb ? sa > sb : a < b;
        });
        for (const std::size_t most : {kOverviewBars, std::size_t{150000}, std::size_t{10000}}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(most) + " bars");
            std::vector<int> expected(bySize.begin(),
                                      bySize.begin() + static_cast<std::ptrdiff_t>(most));
            std::sort(expected.begin(), expected.end());
            std::vector<int> carried;
            for (const OverviewBar& bar : chooseOverview(c.parents, sizes, most)) {
                carried.push_back(bar.node);
                EXPECT_EQ(bar.size, sizes.size[static_cast<std::size_t>(bar.node)]);
            }
            std::sort(carried.begin(), carried.end());
            EXPECT_EQ(carried, expected);
        }
    }
}

// A bar's last number is its depth times 4, plus 1 on a lookup's path and 2 where it is drawn.
TEST(Overview, PacksABarsDepthWithWhetherItIsOnAPathAndDrawn) {
    struct Case {
        bool onAPath;
        bool drawn;
        const char* packed;  // node 5, size 40 (I, B), 2 before, depth 3
    };
    const std::vector<Case> cases = {
        {false, false, "FoBCM"},
        {true, false, "FoBCN"},
        {false, true, "FoBCO"},
        {true, true, "FoBCP"},
    };
    for (const Case& c : cases) {
        const std::vector<OverviewBar> bars = {{5, 40, 3, 2}};
        const std::string packed = packedBars(
            bars, [&c](int) { return c.onAPath; }, [&c](int) { return c.drawn; });
        EXPECT_EQ(packed, c.packed) << c.onAPath << c.drawn;
        EXPECT_LE(static_cast<long long>(packed.size()), longestPackedBytes(bars));
    }
}

TEST(Overview, PacksEachNumberInFiveBitsACharacterLowestFirst) {
    std::string text;
    for (const unsigned long long n : {0ULL, 31ULL, 32ULL, 1025ULL, 2147483647ULL}) {
        appendPacked(text, n);
    }
    // The page's script reads the same text back (forest.test.js).
    EXPECT_EQ(text, "AfgBhgB______B");
    for (const unsigned long long n :
         {0ULL, 31ULL, 32ULL, 1023ULL, 1024ULL, 2147483647ULL, 1ULL << 40}) {
        std::string one;
        appendPacked(one, n);
        EXPECT_EQ(packedLength(n), static_cast<long long>(one.size())) << n;
    }
}

}  // namespace
}  // namespace unionfind
