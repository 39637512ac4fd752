// Laying out trees for a picture: leaves side by side in order, each parent centred over its
// children, computed without recursion.
#pragma once

#include <cstddef>
#include <vector>

namespace unionfind {

// Where a node stands: its column, in halves of a column so that a parent centred between two
// columns still stands on a whole number, and its depth, the row it stands in.
struct NodePosition {
    int node;
    int parent;
    long long halfColumn;
    int depth;
};

// Lays out the trees made of the nodes given, which are every node of each of those trees, in
// ascending order. Roots stand side by side in ascending order, one empty column between two
// trees, and each node's children under it in ascending order. Every leaf has a column of its
// own, taken in that order, and every other node stands midway between its first and its last
// child. So the nodes of a subtree lie within the columns of its leaves, two nodes of one row
// are always a column apart or more, and no edge crosses another. The positions come in the
// order of a walk down the trees (each node before its children); time and memory are linear
// in the number of nodes, however deep the trees are.
//
// Where hidden is given (an entry for each node), a node whose entry is above 0 gets a mark
// for the nodes under it that are not drawn: one more leaf, after its last child, whose
// position goes to marks (with the node it hangs from as its parent).
std::vector<NodePosition> layOutTrees(const std::vector<int>& parents,
                                      const std::vector<int>& nodes,
                                      const std::vector<long long>* hidden = nullptr,
                                      std::vector<NodePosition>* marks = nullptr);

}  // namespace unionfind
