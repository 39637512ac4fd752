// The drawing of a page in SVG: the edges in one picture across it, and the nodes and marks
// in tiles that a browser lays out and paints only while they are in view.
#pragma once

#include <cstddef>
#include <string>
#include <unionfind/output_buffer.hpp>
#include <vector>

#include "forest/draw/page/page_choice.hpp"
#include "forest/draw/page/page_layout.hpp"
#include "forest/measure/lookups.hpp"

namespace unionfind {

// The drawing of what a page draws: everything it needs is had when it is made, so that
// writing it asks for no memory.
class PageDrawing {
  public:
    // The drawing of what the choice holds, laid out; the forest has nodes nodes, its largest
    // tree the root given, which the page opens on.
    PageDrawing(const std::vector<int>& parents, const PageChoice& choice,
                const LookupMarks& lookupMarks, int largestRoot, int nodes);

    // What the nodes, marks and edges take, on average: a node's number three times and its
    // place, with the markup around them (155 bytes each at a million nodes, measured).
    long long bytes() const;
    // What bytes() counts a node and a mark of a forest of that many nodes.
    static long long bytesPerNode(int nodes);
    static long long bytesPerMark(int nodes);

    // The rules of the page's style that measure every node, ring and mark.
    const std::string& shapeStyle() const { return shapeStyle_; }

    // The drawing's frame and its picture of the edges, opened; the frame says how many
    // nodes the page carries, their parents known to its script, and how many it does not.
    void writeOpening(OutputBuffer& out, long long carried) const;

    // The edges and the tiles of nodes, and the frame closed.
    void writeBody(OutputBuffer& out) const;

  private:
    // Each node is a rect of its own: a browser lays them out faster than as many <use> of one.
    // Their measures, the same for all, are set once by the page's style (geometry that SVG 2
    // takes from CSS), so that a node's element holds only what is its own.
    void makeShapes();

    // The edge from the top of a node, or a mark, to the bottom of the node it hangs from.
    void printEdge(OutputBuffer& out, const NodePosition& child) const;

    // A node: its pill, a root's ring, and its number.
    void writeNode(OutputBuffer& out, const NodePosition& p) const;

    // A mark: the nodes under a drawn node that are not drawn, or a tree left out whole.
    void writeMark(OutputBuffer& out, std::size_t i) const;
    // The marks of the trees left out whole come last, one for each entry of choice_.trees.
    std::size_t treeOfMark(std::size_t i) const {
        return i - (layout_.marks().size() - choice_.trees.size());
    }

    const PageChoice& choice_;
    const LookupMarks& lookupMarks_;
    PageLayout layout_;
    int largestRoot_;
    int nodes_;
    std::string shapeStyle_;  // the measures of a node, a root's ring and a mark
};

}  // namespace unionfind
