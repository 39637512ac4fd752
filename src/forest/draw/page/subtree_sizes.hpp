// Each node's subtree, counted once for the page: its size, and the largest subtrees, which
// the page's overview draws, found in the same pass.
#pragma once

#include <cstddef>
#include <vector>

namespace unionfind {

// The overview carries every subtree of at least N / kOverviewShare nodes (so every node of a
// forest of up to that many), no more than kOverviewBars of them and no more than the page
// has room for: the largest. The sizes' pass keeps those it may carry.
constexpr int kOverviewShare = 200000;
constexpr std::size_t kOverviewBars = 200000;

// A subtree as large as the overview may carry: its node, and the nodes of its parent's
// children before it (or of the roots before it, for a root).
struct LargeSubtree {
    int node;
    int siblingsBefore;
};

struct SubtreeSizes {
    std::vector<int> size;  // by node
    // Every subtree of at least N / kOverviewShare nodes, but no more than kOverviewBars of
    // them: the largest, of one size the lowest nodes first. Ascending by node.
    std::vector<LargeSubtree> largest;
};

// Which of some subtrees, in their order, size being the size of each node's, are the most
// largest: those larger than smallest,
// and of those of the smallest size the first ofSmallest.
struct LargestCut {
    int smallest;
    std::size_t ofSmallest;

    // Whether the next subtree, of the size given, is one of them.
    bool takes(int size) {
        if (size != smallest) return size > smallest;
        if (ofSmallest == 0) return false;
        --ofSmallest;
        return true;
    }
};
LargestCut largestCut(const std::vector<LargeSubtree>& subtrees, const std::vector<int>& size,
                      std::size_t most);

// The sizes of a forest's subtrees: in one pass in node order where every parent lies above
// its node, as unionfind wires them (the sizes then come out final node by node, and so do
// the largest), else leaves first, each node once all its children are counted, and a pass
// for the largest. Linear in N; the largest take a few megabytes at most.
SubtreeSizes subtreeSizes(const std::vector<int>& parents);

}  // namespace unionfind
