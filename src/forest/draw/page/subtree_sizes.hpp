// Each node's subtree, counted once for the page: its size, and the largest subtrees, which
// the page's overview draws, found in the same pass.
#pragma once

#include <cstddef>
#include <vector>

namespace unionfind {

// A subtree as large as the overview may carry: its node and its parent, the nodes it holds
// (its node included), and the nodes of its parent's children before it (or of the roots before
// it, for a root).
struct LargeSubtree {
    int node;
    int parent;
    int size;
    int siblingsBefore;
};

struct SubtreeSizes {
    std::vector<int> size;  // by node
    // Every subtree of at least N / kOverviewShare nodes, but no more than kOverviewBars of
    // them: the largest, of one size the lowest nodes first. Ascending by node.
    std::vector<LargeSubtree> largest;
};

// The most largest of some subtrees, ascending by node as they are: of the smallest size taken,
// the lowest nodes first.
std::vector<LargeSubtree> largestOf(const std::vector<LargeSubtree>& subtrees, std::size_t most);

// The sizes of a forest's subtrees: in one pass in node order where every parent lies above
// its node, as unionfind wires them (the sizes then come out final node by node, and so do
// the largest), else leaves first, each node once all its children are counted, and a pass
// for the largest. Linear in N; the largest take a few megabytes at most.
SubtreeSizes subtreeSizes(const std::vector<int>& parents);

}  // namespace unionfind
