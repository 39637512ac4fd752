// Finding every node of a run's forest under each find policy, by the library's own finds
// where the cost depends on the order of the finds, and in closed form where it does not.

#include "forest/measure/policy_costs.hpp"

#include <algorithm>
#include <array>
#include <new>
#include <system_error>
#include <thread>

namespace unionfind {
namespace {

// The policies whose cost the finds themselves must tell.
constexpr std::array<FindPolicy, 3> kShortening = {FindPolicy::compression, FindPolicy::halving,
                                                   FindPolicy::splitting};

// One shortening policy's two passes, on a copy of parents of its own.
PolicyCost passesOf(const std::vector<int>& parents, FindPolicy policy, std::uint64_t nonRoots) {
    const int N = static_cast<int>(parents.size());
    std::vector<int> links(parents);
    // A forest of no nodes of its own is lent the copy, as unionfind lends its forest the
    // wiring: find reads and writes the parents alone, so no group sizes are needed.
    UnionFind forest(0, false, discardedOutput());
    forest.N = N;
    forest.parents = links.data();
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
    // Handed back before the forest goes, which frees only what it owns.
    forest.parents = nullptr;
    forest.N = 0;
    return cost;
}

}  // namespace

std::vector<PolicyCost> costOfFindingEveryNode(const std::vector<int>& parents,
                                               const ForestShape& shape) {
    const auto nonRoots = static_cast<std::uint64_t>(shape.nodes - shape.trees);
    std::vector<PolicyCost> costs(1 + kShortening.size());
    // With no shortening each find walks its node's depth and changes nothing, in both passes:
    // the depths' sum, which a walk of every path would take N^2 / 2 moves on a chain to find.
    costs[0] = {FindPolicy::none, {shape.depthSum, 0}, {shape.depthSum, 0}};
    // The shortening policies side by side, each on a thread of its own where one can be had,
    // else here, after the others.
    std::vector<std::thread> threads;
    std::size_t started = 0;
    for (; started < kShortening.size(); ++started) {
        try {
            threads.emplace_back([&costs, &parents, nonRoots, started] {
                costs[1 + started] = passesOf(parents, kShortening[started], nonRoots);
            });
        } catch (const std::system_error&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    for (std::size_t p = started; p < kShortening.size(); ++p) {
        costs[1 + p] = passesOf(parents, kShortening[p], nonRoots);
    }
    for (std::thread& thread : threads) thread.join();
    return costs;
}

}  // namespace unionfind
