// Drawing a checked forest: the trees, the paths of the lookups, the summary and the DOT output.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>
#include <vector>

#include "forest_shape.hpp"
#include "transcript.hpp"

namespace unionfind {

// The characters a drawing is made of: box drawing, as `tree` draws folders, or plain ASCII.
struct Glyphs {
    std::string_view branch;      // before a child that has siblings after it
    std::string_view lastBranch;  // before the last child
    std::string_view through;     // under a child that has siblings after it
    std::string_view past;        // under the last child
    std::string_view arrow;       // between the nodes of a path
};
inline constexpr Glyphs kBoxDrawing{"├── ", "└── ", "│   ", "    ", " → "};
inline constexpr Glyphs kAscii{"|-- ", "`-- ", "|   ", "    ", " -> "};

// The nodes that were looked up, each once, in the order of their first lookup.
inline std::vector<int> lookedUpNodes(const Transcript& transcript) {
    std::vector<bool> seen(transcript.parents.size(), false);
    std::vector<int> nodes;
    for (const Transcript::Answer& answer : transcript.answers) {
        if (seen[static_cast<std::size_t>(answer.node)]) continue;
        seen[static_cast<std::size_t>(answer.node)] = true;
        nodes.push_back(answer.node);
    }
    return nodes;
}

// Every tree, roots in ascending order, each node's children under it in ascending order.
// Walked with a stack of its own, so a chain of any length is drawn like any other tree.
inline void drawTrees(const std::vector<int>& parents, const Glyphs& glyphs, OutputBuffer& out) {
    constexpr int kNone = -1;
    const int N = static_cast<int>(parents.size());
    auto at = [](int node) { return static_cast<std::size_t>(node); };
    std::vector<int> firstChild(parents.size(), kNone);
    std::vector<int> nextSibling(parents.size(), kNone);
    for (int x = N - 1; x >= 0; --x) {  // pushed in descending order, so listed ascending
        const int p = parents[at(x)];
        if (p == x) continue;
        nextSibling[at(x)] = firstChild[at(p)];
        firstChild[at(p)] = x;
    }
    std::vector<int> nextToDraw;  // for each level below the root being drawn
    std::string indent;           // what stands before a node at the deepest level
    std::vector<std::size_t> indentLengths;
    for (int root = 0; root < N && !out.failed(); ++root) {
        if (parents[at(root)] != root) continue;
        out.print(root, '\n');
        nextToDraw.assign(1, firstChild[at(root)]);
        while (!nextToDraw.empty() && !out.failed()) {
            const int node = nextToDraw.back();
            if (node == kNone) {
                nextToDraw.pop_back();
                if (!indentLengths.empty()) {
                    indent.resize(indent.size() - indentLengths.back());
                    indentLengths.pop_back();
                }
                continue;
            }
            const bool last = nextSibling[at(node)] == kNone;
            nextToDraw.back() = nextSibling[at(node)];
            out.print(indent, last ? glyphs.lastBranch : glyphs.branch, node, '\n');
            if (firstChild[at(node)] != kNone) {
                const std::string_view under = last ? glyphs.past : glyphs.through;
                indent += under;
                indentLengths.push_back(under.size());
                nextToDraw.push_back(firstChild[at(node)]);
            }
        }
    }
}

// For each node looked up, one line: the node, each parent in turn, and the root.
inline void drawPaths(const std::vector<int>& parents, const std::vector<int>& nodes,
                      const Glyphs& glyphs, OutputBuffer& out) {
    for (const int start : nodes) {
        out.print(start);
        for (int node = start; parents[static_cast<std::size_t>(node)] != node;) {
            node = parents[static_cast<std::size_t>(node)];
            out.print(glyphs.arrow, node);
        }
        out.print('\n');
    }
}

inline std::string withTwoDecimals(double value) {
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr;
    return std::string(text, end);
}

inline void writeSummary(const ForestShape& shape, OutputBuffer& out) {
    out.print("nodes         ", shape.nodes, '\n');
    out.print("trees         ", shape.trees, '\n');
    if (shape.nodes == 0) return;
    out.print("largest tree  ", shape.largestTreeSize,
              shape.largestTreeSize == 1 ? " node" : " nodes", ", root ", shape.largestTreeRoot,
              '\n');
    out.print("deepest node  ", shape.deepestNode, ", at depth ", shape.greatestDepth, '\n');
    out.print("mean depth    ", withTwoDecimals(shape.meanDepth),
              " (ln N = ", withTwoDecimals(std::log(static_cast<double>(shape.nodes))), ")\n");
}

// A Graphviz digraph: an edge from each node to its parent, drawn upwards so that the roots
// stand on top, side by side. Roots are double circles; the nodes looked up are filled, and the
// paths from them to their roots drawn bold, with the nodes they pass lightly filled.
inline void writeDot(const std::vector<int>& parents, const std::vector<int>& lookedUp,
                     OutputBuffer& out) {
    auto at = [](int node) { return static_cast<std::size_t>(node); };
    std::vector<bool> onAPath(parents.size(), false);
    for (const int start : lookedUp) {
        for (int node = start; !onAPath[at(node)]; node = parents[at(node)]) {
            onAPath[at(node)] = true;
            if (parents[at(node)] == node) break;
        }
    }
    std::vector<bool> isLookedUp(parents.size(), false);
    for (const int node : lookedUp) isLookedUp[at(node)] = true;

    out.print("digraph forest {\n");
    out.print("    rankdir=BT;\n");
    out.print("    node [shape=circle, fontname=\"Helvetica\"];\n");
    const int N = static_cast<int>(parents.size());
    for (int x = 0; x < N && !out.failed(); ++x) {
        const bool root = parents[at(x)] == x;
        if (!root && !onAPath[at(x)]) continue;
        out.print("    ", x, " [");
        if (root) out.print("shape=doublecircle");
        if (root && onAPath[at(x)]) out.print(", ");
        if (isLookedUp[at(x)]) {
            out.print("style=filled, fillcolor=\"#6baed6\"");
        } else if (onAPath[at(x)]) {
            out.print("style=filled, fillcolor=\"#deebf7\"");
        }
        out.print("];\n");
    }
    for (int x = 0; x < N && !out.failed(); ++x) {
        const int p = parents[at(x)];
        if (p == x) continue;
        out.print("    ", x, " -> ", p,
                  onAPath[at(x)] ? " [color=\"#2171b5\", penwidth=2];\n" : ";\n");
    }
    if (N > 0) {  // every root on top, however tall its tree
        out.print("    { rank=max;");
        for (int x = 0; x < N && !out.failed(); ++x) {
            if (parents[at(x)] == x) out.print(' ', x, ';');
        }
        out.print(" }\n");
    }
    out.print("}\n");
}

}  // namespace unionfind
