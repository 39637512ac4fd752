// The forest drawn as text: its trees, and the paths from the nodes looked up to their roots.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>
#include <vector>

#include "forest/draw/child_lists.hpp"
#include "forest/measure/lookups.hpp"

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
          children_(static_cast<int>(parents.size()),
                    [&parents](int x) { return parents[nodeIndex(x)]; }) {
        const auto levels = static_cast<std::size_t>(greatestDepth) + 1;
        nextToDraw_.reserve(levels);
        indentLengths_.reserve(levels);
        indent_.reserve(std::min(levels, kLevelsIndented) *
                        std::max(glyphs.through.size(), glyphs.past.size()));
    }

    void write(OutputBuffer& out) {
        const int N = static_cast<int>(parents_.size());
        for (int root = 0; root < N && !out.failed(); ++root) {
            if (parents_[nodeIndex(root)] != root) continue;
            out.print(root, '\n');
            nextToDraw_.assign(1, children_.first(root));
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
                const bool last = children_.next(node) == kNone;
                nextToDraw_.back() = children_.next(node);
                const std::size_t depth = nextToDraw_.size();
                const std::string_view branch = last ? glyphs_.lastBranch : glyphs_.branch;
                if (depth <= kLevelsIndented) {
                    out.print(indent_, branch, node, '\n');
                } else {
                    out.print("depth ", depth, ' ', branch, node, '\n');
                }
                if (children_.first(node) != kNone) {
                    const std::string_view under = last ? glyphs_.past : glyphs_.through;
                    const bool indented = depth < kLevelsIndented;
                    if (indented) indent_ += under;
                    indentLengths_.push_back(
                        static_cast<unsigned char>(indented ? under.size() : 0));
                    nextToDraw_.push_back(children_.first(node));
                }
            }
        }
    }

  private:
    static constexpr int kNone = ChildLists<int>::kNone;

    const std::vector<int>& parents_;
    const Glyphs& glyphs_;
    ChildLists<int> children_;
    std::vector<int> nextToDraw_;               // for each level below the root being drawn
    std::string indent_;                        // what stands before a node at the deepest level
    std::vector<unsigned char> indentLengths_;  // a glyph is a few bytes
};

// Paths of more nodes than this are shown, unless whole ones are asked for, by their first
// kPathNodesShown - 1 nodes, the count of the links left out, and the root: however long the
// chains, the lines stay short. The page lists the path asked about the same way.
constexpr int kPathNodesShown = 24;
inline constexpr std::string_view kLinksLeftOut = " links";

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
            out.print(glyphs.gap, linksLeftOut, kLinksLeftOut, glyphs.gap, start.root);
        }
        out.print('\n');
    }
}

}  // namespace unionfind
