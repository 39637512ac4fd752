// The page's room planned before anything of it is chosen: whether it carries every node's
// parent, how many nodes it may draw, and how many of the overview's bars fit what is left.
#pragma once

#include <cstddef>
#include <vector>

#include "forest/draw/page/overview.hpp"
#include "forest/draw/page/parent_packing.hpp"
#include "forest/draw/page/subtree_sizes.hpp"
#include "forest/measure/forest_shape.hpp"

namespace unionfind {

// A page of the default drawing keeps within this, its overview taking what room is left.
constexpr long long kPageBytes = 4000000;
// The forest drawn as text, shown without scripts, takes at most this many bytes.
constexpr std::size_t kTextDrawingBudget = 100000;

// What the page's room holds, planned from the forest and the text around the drawing.
struct PageBudget {
    ParentPacking packing;
    long long packedLength;  // the characters every node's parent takes, packed so
    // What the text leaves of kPageBytes for the drawing, the parents and the overview's bars.
    long long roomBesideText;
    long long leastOverviewBytes;  // the overview's least bars, packed
    bool parentsCarried;           // whether the page carries every node's parent
    std::size_t mostNodesDrawn;    // the most nodes the drawing may draw
};

// Plans a page of a forest of parents, sizes being its subtrees', textBytes what its text
// takes measured (the markup, the script, the styles, the summary, the plot and the lookups'
// list), around a drawing of at most mostNodesDrawn nodes, or of all of them. The page carries
// every parent always when it draws every node, else when they leave the overview room for
// its least bars and the drawing for its least nodes; the drawing then draws as many fewer
// nodes as the parents leave room for, at the most bytes a node and its mark can take.
PageBudget planPageBudget(const std::vector<int>& parents, const ForestShape& shape,
                          const SubtreeSizes& sizes, long long textBytes,
                          std::size_t mostNodesDrawn, bool all);

// The overview's bars: as many of the largest subtrees as the room the drawing, of
// drawingBytes, and the parents carried leave fits, never more than kOverviewBars, and
// however large the drawing, some.
std::vector<OverviewBar> chooseBars(const PageBudget& budget, const std::vector<int>& parents,
                                    const SubtreeSizes& sizes, long long drawingBytes);

}  // namespace unionfind
