// Where the nodes of a page's drawing stand, in pixels, with the marks of what is not drawn
// and the tiles that a browser lays out and paints apart.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "forest/draw/page/forest_layout.hpp"
#include "forest/draw/page/page_choice.hpp"

namespace unionfind {

// The measures of the drawing, in pixels: every node is a pill wide enough for the largest
// number drawn, and a column is a pill and a gap wide.
struct PageGeometry {
    int pillWidth;
    int columnWidth;
    int markWidth;
    static constexpr int kPillHeight = 24;
    static constexpr int kRowHeight = 40;
    static constexpr int kMargin = 24;
    static constexpr int kRing = 5;  // how far a root's ring stands out

    // longestMark is the length of the longest mark's text, "+ 4,512".
    PageGeometry(int largestNode, std::size_t longestMark);
    // The centre of a node in the column given in halves, and of one at the depth given.
    long long x(long long halfColumn) const {
        return kMargin + kRing + pillWidth / 2 + halfColumn * columnWidth / 2;
    }
    static long long y(int depth) {
        return kMargin + kRing + kPillHeight / 2 + static_cast<long long>(depth) * kRowHeight;
    }
};

// The drawing laid out: each drawn node's position, the marks' (those under drawn nodes, then
// the trees left out whole in the row of roots), the drawing's size, and its items by tile.
class PageLayout {
  public:
    static constexpr long long kTileWidth = 2048;

    // Lays out what the choice draws of the forest of parents.
    PageLayout(const std::vector<int>& parents, const PageChoice& choice);

    // Where each drawn node stands, and each mark; the measures, and the drawing's size.
    const std::vector<NodePosition>& positions() const { return positions_; }
    const std::vector<NodePosition>& marks() const { return marks_; }
    const PageGeometry& geometry() const { return geometry_; }
    long long width() const { return width_; }
    long long height() const { return height_; }
    // By tile, where its items start in tileItems(); the items are indexes into positions(),
    // then past them into marks().
    const std::vector<std::size_t>& tileStart() const { return tileStart_; }
    const std::vector<std::size_t>& tileItems() const { return tileItems_; }

    // A drawn node's place in the ascending list of drawn nodes, and in the positions.
    std::size_t drawnIndex(int node) const {
        return static_cast<std::size_t>(
            std::lower_bound(choice_.nodes.begin(), choice_.nodes.end(), node) -
            choice_.nodes.begin());
    }
    std::size_t positionOf(int node) const { return positionIndex_[drawnIndex(node)]; }

    // How far a tile reaches past its own columns: wide enough for the pills of its nodes.
    long long tileMargin() const { return geometry_.columnWidth; }

  private:
    // The trees left out whole stand in the row of roots, after the trees drawn.
    void placeTreesLeftOut();
    // The drawing's width and height, round all it holds.
    void measureDrawing();

    // The nodes, then the marks, by tile: counted, then placed.
    void sortIntoTiles();

    // The tile a node or mark stands in, by its centre.
    std::size_t tileOf(const NodePosition& p) const {
        return static_cast<std::size_t>(geometry_.x(p.halfColumn) / kTileWidth);
    }

    const PageChoice& choice_;
    std::vector<NodePosition> marks_;  // laid out before positions_, which takes their places
    std::vector<NodePosition> positions_;
    PageGeometry geometry_;
    std::vector<std::size_t> positionIndex_;  // by drawn index
    long long width_ = 0;
    long long height_ = 0;
    std::vector<std::size_t> tileStart_;
    std::vector<std::size_t> tileItems_;
};

}  // namespace unionfind
