// What the find policies cost on a run's forest: every node found once, then once more.
#pragma once

#include <array>
#include <cstdint>
#include <unionfind/union_find.hpp>
#include <vector>

namespace unionfind {

// The work of one pass of finds, as the library counts it.
struct PassCost {
    std::uint64_t linksFollowed = 0;
    std::uint64_t linksChanged = 0;
};

// One find policy's two passes over the forest: every node found in ascending order, then
// every node again, on the forest that the first pass left.
struct PolicyCost {
    FindPolicy policy;
    PassCost first;
    PassCost second;
};

// The policies in the order a table lists them: no shortening, then the three that shorten.
inline constexpr std::array<FindPolicy, 4> kFindPolicies = {
    FindPolicy::none, FindPolicy::compression, FindPolicy::halving, FindPolicy::splitting};

// The two passes under each find policy, each on a copy of parents, as listed (a forest
// checked by checkAndMeasure). The copy is the only memory it takes: 4 bytes a node.
[[nodiscard]] std::vector<PolicyCost> costOfFindingEveryNode(const std::vector<int>& parents);

}  // namespace unionfind
