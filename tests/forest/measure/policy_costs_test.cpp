// The costs of finding every node under each find policy, held to the library's own finds,
// every one of them made, on forests of every kind.

#include "forest/measure/policy_costs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plain_forest.hpp"

namespace unionfind {
namespace {

// The two passes of every find made, as the table was first counted.
PolicyCost everyFindMade(const std::vector<int>& parents, FindPolicy policy) {
    UnionFind forest(static_cast<int>(parents.size()), false, discardedOutput());
    // The forest is built for exactly as many nodes as the vector holds, so the copy fills its
    // parents without running past them; with no nodes it copies nothing.
    std::copy(parents.begin(), parents.end(), forest.parents);
    PolicyCost cost{policy, {}, {}};
    // The second pass runs on the forest as the first left it, so its counts show what the links
    // changed by the first pass save or still cost.
    for (PassCost* each : {&cost.first, &cost.second}) {
        // Without this the second pass's figures would include the first's.
        forest.resetCounts();
        // A find may change links that later finds follow, so the counts depend on this rising
        // order of nodes.
        for (int x = 0; x < forest.N; ++x) static_cast<void>(forest.find(x, policy));
        *each = PassCost{forest.linksFollowed(), forest.linksChanged()};
    }
    return cost;
}

TEST(PolicyCosts, AreWhatEveryFindMadeWouldCountOnForestsOfEveryKind) {
    struct Case {
        std::string name;
        std::vector<int> parents;
    };
    std::vector<Case> cases = {
        {"no nodes", {}},
        {"one node", {0}},
        {"wired, 1,000", randomWiring(1000, 3)},
        {"wired, 1,000,000", randomWiring(1'000'000, 5)},
        {"a star", std::vector<int>(500, 499)},
    };
    std::vector<int> chain(2000);
    std::vector<int> downwards(2000);
    std::vector<int> alone(300);
    for (int x = 0; x < 2000; ++x) {
        // The min makes node 1999 its own parent and so the root: 0 leads to 1, 1 to 2, and node
        // 0, found first, lies 1999 links deep.
        chain[static_cast<std::size_t>(x)] = std::min(x + 1, 1999);
        // Here node 0 is the root, and the rising order finds the shallowest nodes first.
        downwards[static_cast<std::size_t>(x)] = std::max(x - 1, 0);
    }
    for (int x = 0; x < 300; ++x) alone[static_cast<std::size_t>(x)] = x;
    cases.push_back({"a chain", chain});
    cases.push_back({"a chain downwards", downwards});
    cases.push_back({"single nodes", alone});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PolicyCost> costs =
            costOfFindingEveryNode(c.parents, walkedShape(c.parents));
        // The loop pairs costs with policies by position, so a differing count must stop the test
        // before it indexes either.
        ASSERT_EQ(costs.size(), kFindPolicies.size());
        for (std::size_t p = 0; p < costs.size(); ++p) {
            SCOPED_TRACE(std::string(nameOf(kFindPolicies[p])));
            const PolicyCost made = everyFindMade(c.parents, kFindPolicies[p]);
            EXPECT_EQ(costs[p].policy, made.policy);
            EXPECT_EQ(costs[p].first.linksFollowed, made.first.linksFollowed);
            EXPECT_EQ(costs[p].first.linksChanged, made.first.linksChanged);
            EXPECT_EQ(costs[p].second.linksFollowed, made.second.linksFollowed);
            EXPECT_EQ(costs[p].second.linksChanged, made.second.linksChanged);
        }
    }
}

}  // namespace
}  // namespace unionfind
