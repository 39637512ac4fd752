// Finding every node of a run's forest under each find policy, by the library's own finds.

#include "forest/measure/policy_costs.hpp"

#include <algorithm>

namespace unionfind {

std::vector<PolicyCost> costOfFindingEveryNode(const std::vector<int>& parents) {
    const int N = static_cast<int>(parents.size());
    std::vector<int> links(parents);
    // A forest of no nodes of its own is lent the copy, as unionfind lends its forest the
    // wiring: find reads and writes the parents alone, so no group sizes are needed.
    UnionFind forest(0, false, discardedOutput());
    forest.N = N;
    forest.parents = links.data();
    std::vector<PolicyCost> costs;
    for (const FindPolicy policy : kFindPolicies) {
        std::copy(parents.begin(), parents.end(), links.begin());
        PolicyCost cost{policy, {}, {}};
        for (PassCost* each : {&cost.first, &cost.second}) {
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
