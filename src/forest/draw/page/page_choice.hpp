// What a page draws of a forest too large to draw whole: the paths of the lookups, then what
// shows most of the forest's shape, and for everything else a count of what is not drawn.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "forest/draw/page/page_contract.hpp"
#include "forest/measure/forest_shape.hpp"
#include "forest/measure/lookups.hpp"

namespace unionfind {

// A tree that a page leaves out whole, shown as one mark in the row of roots; root -1 stands
// for the rest of the trees left out, once there are more than a row of marks can hold.
struct TreeLeftOut {
    int root;
    long long nodes;
};

struct PageChoice {
    std::vector<int> nodes;          // the nodes drawn, ascending; with each its parent
    std::vector<long long> hidden;   // by drawn index: the nodes under it that are not drawn
    std::vector<TreeLeftOut> trees;  // the marks in the row of roots
    int treesDrawn = 0;
    long long nodesHidden = 0;           // under drawn nodes and in the trees left out
    std::vector<int> lookupsNotDrawn;    // nodes looked up whose paths are longer than the budget
    std::vector<int> lookupsOverBudget;  // the others not drawn whole: the lookups before them
                                         // took the budget
};

// How the breadth first finds each drawn node's children: from each node's generation, in a
// byte a node (as the page does, unless a forest is too deep and narrow for it), or from each
// node's children, listed once, at 8 bytes a node.
enum class BreadthFirst { byGenerations, byChildLists };

// Draws every node when all are asked for, or when the forest is within the budget of
// mostNodes. Otherwise the lookups' paths, then breadth first from them and the other trees'
// roots, and counts what it leaves out. What is drawn is closed upwards: every drawn node's
// parent is drawn. size is subtreeSizes' sizes. Linear in N, but for the sorting of the
// children of drawn nodes and of the roots. The choice is the same either way.
PageChoice choosePageDrawing(const std::vector<int>& parents, const std::vector<int>& size,
                             const std::vector<LookedUp>& lookedUp, std::size_t mostNodes, bool all,
                             BreadthFirst way = BreadthFirst::byGenerations);

}  // namespace unionfind
