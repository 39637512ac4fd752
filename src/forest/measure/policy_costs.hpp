// What the find policies cost on a run's forest: every node found once, then once more.
#pragma once

#include <array>
#include <cstdint>
#include <unionfind/union_find.hpp>
#include <vector>

#include "forest/measure/forest_shape.hpp"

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
// checked by checkAndMeasure, whose shape is given). The three shortening policies run side by
// side, each on a thread and a copy of its own, where the threads can be had: 12 bytes a node.
// No shortening costs the depths' sum in each pass, and compression's second pass a walk up
// and back from each node under a root, which need no finds.
[[nodiscard]] std::vector<PolicyCost> costOfFindingEveryNode(const std::vector<int>& parents,
                                                             const ForestShape& shape);

}  // namespace unionfind
