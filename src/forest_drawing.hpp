// Drawing a checked forest: the trees, the paths of the lookups, the summary and the DOT output.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>
#include <vector>

#include "forest_shape.hpp"
#include "random_wiring.hpp"
#include "transcript.hpp"

namespace unionfind {

// The characters a drawing is made of: box drawing, as `tree` draws folders, or plain ASCII.
struct Glyphs {
    std::string_view branch;      // before a child that has siblings after it
    std::string_view lastBranch;  // before the last child
    std::string_view through;     // under a child that has siblings after it
    std::string_view past;        // under the last child
    std::string_view arrow;       // between the nodes of a path
    std::string_view gap;         // around the count of the links a long path leaves out
};
inline constexpr Glyphs kBoxDrawing{"├── ", "└── ", "│   ", "    ", " → ", " ⋯ "};
inline constexpr Glyphs kAscii{"|-- ", "`-- ", "|   ", "    ", " -> ", " ... "};

// The nodes that were looked up, each once, in the order of their first lookup, with their
// roots and depths.
struct LookedUp {
    int node;
    int root;
    int depth;
};
inline std::vector<LookedUp> lookedUpNodes(const Transcript& transcript) {
    std::vector<bool> seen(transcript.parents.size(), false);
    std::vector<LookedUp> nodes;
    for (const Transcript::Answer& answer : transcript.answers) {
        if (seen[static_cast<std::size_t>(answer.node)]) continue;
        seen[static_cast<std::size_t>(answer.node)] = true;
        nodes.push_back({answer.node, answer.root, answer.depth});
    }
    return nodes;
}

// Every tree, roots in ascending order, each node's children under it in ascending order.
// Walked with a stack of its own, so a chain of any length is drawn like any other tree. All
// the memory the drawing takes is had when it is made, so that it is never cut off halfway
// for want of memory. Rows deeper than kLevelsIndented say their depth instead of standing
// behind an indentation as wide, which would make a deep chain's text grow with the square of
// its length: "depth 65 └── 7".
class TreeDrawing {
  public:
    static constexpr std::size_t kLevelsIndented = 64;

    TreeDrawing(const std::vector<int>& parents, int greatestDepth, const Glyphs& glyphs)
        : parents_(parents),
          glyphs_(glyphs),
          firstChild_(parents.size(), kNone),
          nextSibling_(parents.size(), kNone) {
        const int N = static_cast<int>(parents.size());
        for (int x = N - 1; x >= 0; --x) {  // pushed in descending order, so listed ascending
            const int p = parents[at(x)];
            if (p == x) continue;
            nextSibling_[at(x)] = firstChild_[at(p)];
            firstChild_[at(p)] = x;
        }
        const auto levels = static_cast<std::size_t>(greatestDepth) + 1;
        nextToDraw_.reserve(levels);
        indentLengths_.reserve(levels);
        indent_.reserve(std::min(levels, kLevelsIndented) *
                        std::max(glyphs.through.size(), glyphs.past.size()));
    }

    void write(OutputBuffer& out) {
        const int N = static_cast<int>(parents_.size());
        for (int root = 0; root < N && !out.failed(); ++root) {
            if (parents_[at(root)] != root) continue;
            out.print(root, '\n');
            nextToDraw_.assign(1, firstChild_[at(root)]);
            while (!nextToDraw_.empty() && !out.failed()) {
                const int node = nextToDraw_.back();
                if (node == kNone) {
                    nextToDraw_.pop_back();
                    if (!indentLengths_.empty()) {
                        indent_.resize(indent_.size() - indentLengths_.back());
                        indentLengths_.pop_back();
                    }
                    continue;
                }
                const bool last = nextSibling_[at(node)] == kNone;
                nextToDraw_.back() = nextSibling_[at(node)];
                const std::size_t depth = nextToDraw_.size();
                const std::string_view branch = last ? glyphs_.lastBranch : glyphs_.branch;
                if (depth <= kLevelsIndented) {
                    out.print(indent_, branch, node, '\n');
                } else {
                    out.print("depth ", static_cast<int>(depth), ' ', branch, node, '\n');
                }
                if (firstChild_[at(node)] != kNone) {
                    const std::string_view under = last ? glyphs_.past : glyphs_.through;
                    const bool indented = depth < kLevelsIndented;
                    if (indented) indent_ += under;
                    indentLengths_.push_back(
                        static_cast<unsigned char>(indented ? under.size() : 0));
                    nextToDraw_.push_back(firstChild_[at(node)]);
                }
            }
        }
    }

  private:
    static constexpr int kNone = -1;
    static std::size_t at(int node) { return static_cast<std::size_t>(node); }

    const std::vector<int>& parents_;
    const Glyphs& glyphs_;
    std::vector<int> firstChild_;
    std::vector<int> nextSibling_;
    std::vector<int> nextToDraw_;               // for each level below the root being drawn
    std::string indent_;                        // what stands before a node at the deepest level
    std::vector<unsigned char> indentLengths_;  // a glyph is a few bytes
};

// Paths of more nodes than this are shown, unless whole ones are asked for, by their first
// kPathNodesShown - 1 nodes, the count of the links left out, and the root: however long the
// chains, the lines stay short.
constexpr int kPathNodesShown = 24;

// For each node looked up, one line: the node, each parent in turn, and the root.
inline void drawPaths(const std::vector<int>& parents, const std::vector<LookedUp>& nodes,
                      bool whole, const Glyphs& glyphs, OutputBuffer& out) {
    auto parentOf = [&parents](int node) { return parents[static_cast<std::size_t>(node)]; };
    for (const LookedUp& start : nodes) {
        if (out.failed()) return;
        const bool cut = !whole && start.depth + 1 > kPathNodesShown;
        int node = start.node;
        out.print(node);
        for (int shown = 1; parentOf(node) != node && (!cut || shown < kPathNodesShown - 1);
             ++shown) {
            node = parentOf(node);
            out.print(glyphs.arrow, node);
        }
        if (cut) {
            const int linksLeftOut = start.depth - (kPathNodesShown - 2);
            out.print(glyphs.gap, linksLeftOut, " links", glyphs.gap, start.root);
        }
        out.print('\n');
    }
}

inline std::string withTwoDecimals(const Figure& figure) {
    const long long hundredths = figure.hundredths < 0 ? -figure.hundredths : figure.hundredths;
    const std::string cents = std::to_string(100 + hundredths % 100);
    return (figure.hundredths < 0 ? "-" : "") + std::to_string(hundredths / 100) + "." +
           cents.substr(1);
}

// The depths a summary shows: every depth that holds a node or is expected to hold a
// hundredth of one, up to the depths counted one by one, then the rest together where they
// count.
struct DepthRows {
    int last = 0;
    bool deeperShown = false;
    int deeperMeasured = 0;
    Figure deeperExpected;
};
inline DepthRows depthRows(const ForestShape& shape, const WiringExpectation& expected) {
    constexpr int kCounted = ForestShape::kDepthsCounted;
    DepthRows rows;
    rows.last = std::min(shape.greatestDepth, kCounted - 1);
    double expectedAbove = static_cast<double>(shape.nodes);
    for (int d = 0; d < kCounted; ++d) {
        const Figure& e = expected.nodesAtDepth[static_cast<std::size_t>(d)];
        expectedAbove -= e.value;
        if (e.hundredths > 0) rows.last = std::max(rows.last, d);
    }
    // Exactly 0 where the expectation was computed exactly: no node is that deep.
    rows.deeperExpected =
        shape.nodes <= kComputedExactly ? Figure{} : Figure::of(std::max(expectedAbove, 0.0));
    rows.deeperMeasured = shape.nodesAtDepth[static_cast<std::size_t>(kCounted)];
    rows.deeperShown = rows.deeperMeasured > 0 || rows.deeperExpected.hundredths > 0;
    return rows;
}

// The summary of a forest: its measures, each beside what unionfind's random wiring gives on
// average, and the number of nodes at each depth against its expectation.
inline std::string summaryText(const ForestShape& shape, const WiringExpectation& expected) {
    auto column = [](std::string text, std::size_t width) {
        if (text.size() < width) text.append(width - text.size(), ' ');
        return text;
    };
    const std::string N = std::to_string(shape.nodes);
    std::string text = "nodes         " + N + "\n";
    if (shape.nodes == 0) return text + "trees         0\n";
    constexpr std::size_t kMeasured = 10;
    text += "trees         " + column(std::to_string(shape.trees), kMeasured) + "expected " +
            withTwoDecimals(expected.trees) + "\n";
    text += "largest tree  " + std::to_string(shape.largestTreeSize) +
            (shape.largestTreeSize == 1 ? " node" : " nodes") + ", root " +
            std::to_string(shape.largestTreeRoot) + "\n";
    text += "deepest node  " + std::to_string(shape.deepestNode) + ", at depth " +
            std::to_string(shape.greatestDepth) + "\n";
    text += "mean depth    " +
            column(withTwoDecimals(
                       Figure::ofRatio(shape.depthSum, static_cast<std::uint64_t>(shape.nodes))),
                   kMeasured) +
            "expected " + withTwoDecimals(expected.meanDepth) + "\n";

    const DepthRows rows = depthRows(shape, expected);
    constexpr std::size_t kDepth = 8;
    constexpr std::size_t kNodes = 12;
    text += "\n" + column("depth", kDepth) + column("nodes", kNodes) + "expected\n";
    for (int d = 0; d <= rows.last; ++d) {
        text += column(std::to_string(d), kDepth) +
                column(std::to_string(shape.nodesAtDepth[static_cast<std::size_t>(d)]), kNodes) +
                withTwoDecimals(expected.nodesAtDepth[static_cast<std::size_t>(d)]) + "\n";
    }
    if (rows.deeperShown) {
        text += column(std::to_string(ForestShape::kDepthsCounted) + "+", kDepth) +
                column(std::to_string(rows.deeperMeasured), kNodes) +
                withTwoDecimals(rows.deeperExpected) + "\n";
    }
    text += "expected: the average over unionfind's random wiring of " + N +
            (shape.nodes == 1 ? " node" : " nodes") +
            ", where node i's parent\nis drawn uniformly from i.." +
            std::to_string(shape.nodes - 1) + "; computed exactly, then rounded to the hundredth\n";
    return text;
}

// A Graphviz digraph: an edge from each node to its parent, drawn upwards so that the roots
// stand on top, side by side. Roots are double circles; the nodes looked up are filled, and the
// paths from them to their roots drawn bold, with the nodes they pass lightly filled.
inline void writeDot(const std::vector<int>& parents, const std::vector<LookedUp>& lookedUp,
                     OutputBuffer& out) {
    auto at = [](int node) { return static_cast<std::size_t>(node); };
    std::vector<bool> onAPath(parents.size(), false);
    for (const LookedUp& start : lookedUp) {
        for (int node = start.node; !onAPath[at(node)]; node = parents[at(node)]) {
            onAPath[at(node)] = true;
            if (parents[at(node)] == node) break;
        }
    }
    std::vector<bool> isLookedUp(parents.size(), false);
    for (const LookedUp& start : lookedUp) isLookedUp[at(start.node)] = true;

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
