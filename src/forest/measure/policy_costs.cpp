// Finding every node of a run's forest under each find policy, by the library's own finds
// where the cost depends on the order of the finds, and in closed form where it does not.

#include "forest/measure/policy_costs.hpp"

#include <algorithm>

namespace unionfind {

std::vector<PolicyCost> costOfFindingEveryNode(const std::vector<int>& parents,
                                               const ForestShape& shape) {
    const int N = static_cast<int>(parents.size());
    const auto nonRoots = static_cast<std::uint64_t>(N - shape.trees);
    std::vector<PolicyCost> costs;
    // With no shortening each find walks its node's depth and changes nothing, in both passes:
    // the depths' sum, which a walk of every path would take N^2 / 2 moves on a chain to find.
    costs.push_back({FindPolicy::none, {shape.depthSum, 0}, {shape.depthSum, 0}});
    std::vector<int> links(parents);
    // A forest of no nodes of its own is lent the copy, as unionfind lends its forest the
    // wiring: find reads and writes the parents alone, so no group sizes are needed.
    UnionFind forest(0, false, discardedOutput());
    forest.N = N;
    forest.parents = links.data();
    for (const FindPolicy policy :
         {FindPolicy::compression, FindPolicy::halving, FindPolicy::splitting}) {
        std::copy(parents.begin(), parents.end(), links.begin());
        PolicyCost cost{policy, {}, {}};
        for (PassCost* each : {&cost.first, &cost.second}) {
            // After compression's first pass every node lies under its root: each of the
            // second's finds walks one link up and one again, and changes nothing.
            if (policy == FindPolicy::compression && each == &cost.second) {
                cost.second = {2 * nonRoots, 0};
                break;
            }
            forest.resetCounts();
            for (int x = 0; x < N; ++x) static_cast<void>(forest.find(x, policy));
            *each = PassCost{forest.linksFollowed(), forest.linksChanged()};
        }
        costs.push_back(cost);
    }
    // Handed back before the forest goes, which frees only what it owns.
    forest.parents = nullptr;
    forest.N = 0;
    return costs;
}

}  // namespace unionfind
