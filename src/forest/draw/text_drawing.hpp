// The forest drawn as text: its trees, and the paths from the nodes looked up to their roots.
#pragma once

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

    // The drawing of the forest of parents, its deepest node at greatestDepth; where names
    // are given, each node is written as its name (a part of a forest, numbered by its index
    // among the nodes it holds, is drawn with their numbers).
    TreeDrawing(const std::vector<int>& parents, int greatestDepth, const Glyphs& glyphs,
                const std::vector<int>* names = nullptr);

    // Writes every tree, until the output fails.
    void write(OutputBuffer& out);

  private:
    static constexpr int kNone = ChildLists<int>::kNone;

    int nameOf(int node) const {
        return names_ == nullptr ? node : (*names_)[static_cast<std::size_t>(node)];
    }

    const std::vector<int>& parents_;
    const Glyphs& glyphs_;
    const std::vector<int>* names_;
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
void drawPaths(const std::vector<int>& parents, const std::vector<LookedUp>& nodes, bool whole,
               const Glyphs& glyphs, OutputBuffer& out);

}  // namespace unionfind
