// Drawing a forest's trees and its lookups' paths as text.

#include "forest/draw/text_drawing.hpp"

#include <algorithm>

namespace unionfind {

// parents, glyphs and names are kept by reference or pointer, so they must outlive the drawing and
// stay unchanged until it is written. greatestDepth must be the forest's true depth, since the
// reservations that spare write from asking for memory rest on it.
TreeDrawing::TreeDrawing(const std::vector<int>& parents, int greatestDepth, const Glyphs& glyphs,
                         const std::vector<int>* names)
    : parents_(parents),
      glyphs_(glyphs),
      names_(names),
      children_(static_cast<int>(parents.size()),
                [&parents](int x) { return parents[nodeIndex(x)]; }) {
    const auto levels = static_cast<std::size_t>(greatestDepth) + 1;
    nextToDraw_.reserve(levels);
    indentLengths_.reserve(levels);
    // Only the first kLevelsIndented levels ever add to the indentation. The wider of the two
    // glyphs is counted in bytes, not in characters: a box drawing line takes more bytes than it
    // shows.
    indent_.reserve(std::min(levels, kLevelsIndented) *
                    std::max(glyphs.through.size(), glyphs.past.size()));
}

// Each entry of nextToDraw_ is the next sibling to draw at its level, so its size is the depth of
// the node being drawn. For parents 1, 2, 2 it writes root 2, then 1 as a last child, then 0 one
// indentation further in.
void TreeDrawing::write(OutputBuffer& out) {
    const int N = static_cast<int>(parents_.size());
    for (int root = 0; root < N && !out.failed(); ++root) {
        if (parents_[nodeIndex(root)] != root) continue;
        out.print(nameOf(root), '\n');
        nextToDraw_.assign(1, children_.first(root));
        while (!nextToDraw_.empty() && !out.failed()) {
            const int node = nextToDraw_.back();
            if (node == kNone) {
                nextToDraw_.pop_back();
                // The level of a root's children has no indentation of its own, so indentLengths_
                // is one entry shorter than nextToDraw_ and is already empty when that level ends.
                if (!indentLengths_.empty()) {
                    indent_.resize(indent_.size() - indentLengths_.back());
                    indentLengths_.pop_back();
                }
                continue;
            }
            const bool last = children_.next(node) == kNone;
            // The level moves on to the next sibling before the node's children are pushed, so it
            // resumes there once they are drawn.
            nextToDraw_.back() = children_.next(node);
            const std::size_t depth = nextToDraw_.size();
            const std::string_view branch = last ? glyphs_.lastBranch : glyphs_.branch;
            if (depth <= kLevelsIndented) {
                out.print(indent_, branch, nameOf(node), '\n');
            } else {
                out.print("depth ", depth, ' ', branch, nameOf(node), '\n');
            }
            if (children_.first(node) != kNone) {
                const std::string_view under = last ? glyphs_.past : glyphs_.through;
                const bool indented = depth < kLevelsIndented;
                if (indented) indent_ += under;
                // A level too deep to be indented records 0, which keeps one entry a level and
                // lets the pop above take off exactly what was added.
                indentLengths_.push_back(static_cast<unsigned char>(indented ? under.size() : 0));
                nextToDraw_.push_back(children_.first(node));
            }
        }
    }
}

void drawPaths(const std::vector<int>& parents, const std::vector<LookedUp>& nodes, bool whole,
               const Glyphs& glyphs, OutputBuffer& out) {
    auto parentOf = [&parents](int node) { return parents[static_cast<std::size_t>(node)]; };
    for (const LookedUp& start : nodes) {
        if (out.failed()) return;
        // A path has one node more than its depth, so the first to be cut has depth 24. At depth
        // 30 the loop prints 23 nodes, covering 22 links, and 30 - 22 = 8 links are reported
        // before the root.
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
