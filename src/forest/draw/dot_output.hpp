// The forest as a Graphviz digraph.
#pragma once

#include <cstddef>
#include <unionfind/output_buffer.hpp>
#include <vector>

#include "forest/measure/lookups.hpp"

namespace unionfind {

// A Graphviz digraph: an edge from each node to its parent, drawn upwards so that the roots
// stand on top, side by side. Roots are double circles; the nodes looked up (marks, made
// beforehand, as they take memory) are filled, and the paths from them to their roots drawn
// bold, with the nodes they pass lightly filled. Takes no memory.
inline void writeDot(const std::vector<int>& parents, const LookupMarks& marks, OutputBuffer& out) {
    out.print("digraph forest {\n");
    out.print("    rankdir=BT;\n");
    out.print("    node [shape=circle, fontname=\"Helvetica\"];\n");
    const int N = static_cast<int>(parents.size());
    for (int x = 0; x < N && !out.failed(); ++x) {
        const bool root = parents[nodeIndex(x)] == x;
        if (!root && !marks.onAPath(x)) continue;
        out.print("    ", x, " [");
        if (root) out.print("shape=doublecircle");
        if (root && marks.onAPath(x)) out.print(", ");
        if (marks.lookedUp(x)) {
            out.print("style=filled, fillcolor=\"#6baed6\"");
        } else if (marks.onAPath(x)) {
            out.print("style=filled, fillcolor=\"#deebf7\"");
        }
        out.print("];\n");
    }
    for (int x = 0; x < N && !out.failed(); ++x) {
        const int p = parents[nodeIndex(x)];
        if (p == x) continue;
        out.print("    ", x, " -> ", p,
                  marks.onAPath(x) ? " [color=\"#2171b5\", penwidth=2];\n" : ";\n");
    }
    if (N > 0) {  // every root on top, however tall its tree
        out.print("    { rank=max;");
        for (int x = 0; x < N && !out.failed(); ++x) {
            if (parents[nodeIndex(x)] == x) out.print(' ', x, ';');
        }
        out.print(" }\n");
    }
    out.print("}\n");
}

}  // namespace unionfind
