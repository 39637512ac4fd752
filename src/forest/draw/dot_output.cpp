// Writing a forest as a Graphviz digraph.

#include "forest/draw/dot_output.hpp"

namespace unionfind {

// Writes the digraph in three passes over the nodes: attributes, edges, then the group of roots.
// Each pass stops early once out has failed.
void writeDot(const std::vector<int>& parents, const LookupMarks& marks, OutputBuffer& out) {
    out.print("digraph forest {\n");
    out.print("    rankdir=BT;\n");
    out.print("    node [shape=circle, fontname=\"Helvetica\"];\n");
    const int N = static_cast<int>(parents.size());
    for (int x = 0; x < N && !out.failed(); ++x) {
        const bool root = parents[nodeIndex(x)] == x;
        // A plain node needs no statement of its own: not being a root, it is named by its edge in
        // the next pass.
        if (!root && !marks.onAPath(x)) continue;
        out.print("    ", x, " [");
        if (root) out.print("shape=doublecircle");
        if (root && marks.onAPath(x)) out.print(", ");
        // Asked before onAPath, so a looked-up node gets the darker fill.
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
    // Under rankdir=BT the highest rank is the top row.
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
