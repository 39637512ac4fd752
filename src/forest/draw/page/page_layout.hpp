// Where the nodes of a page's drawing stand, in pixels, with the marks of what is not drawn
// and the tiles that a browser lays out and paints apart.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "forest/draw/page/forest_layout.hpp"
#include "forest/draw/page/page_choice.hpp"
#include "forest/draw/page/page_text.hpp"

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
    PageGeometry(int largestNode, std::size_t longestMark) {
        int digits = 1;
        for (int x = largestNode; x >= 10; x /= 10) ++digits;
        pillWidth = std::max(kPillHeight, 8 * digits + 12);
        markWidth = 7 * static_cast<int>(longestMark) + 12;
        columnWidth = std::max(pillWidth + 2 * kRing, markWidth) + 6;
    }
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

    PageLayout(const std::vector<int>& parents, const PageChoice& choice)
        : choice_(choice),
          positions_(layOutTrees(parents, choice.nodes, &choice.hidden, &marks_)),
          geometry_(choice.nodes.empty() ? 0 : choice.nodes.back(), longestMark(choice)),
          positionIndex_(positions_.size()) {
        for (std::size_t i = 0; i < positions_.size(); ++i) {
            positionIndex_[drawnIndex(positions_[i].node)] = i;
        }
        placeTreesLeftOut();
        measureDrawing();
        sortIntoTiles();
    }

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
    void placeTreesLeftOut() {
        long long lastColumn = -4;
        for (const std::vector<NodePosition>* laid : {&positions_, &marks_}) {
            for (const NodePosition& p : *laid) lastColumn = std::max(lastColumn, p.halfColumn);
        }
        for (std::size_t t = 0; t < choice_.trees.size(); ++t) {
            marks_.push_back({-1, -1, lastColumn + 4 + 2 * static_cast<long long>(t), 0});
        }
    }

    void measureDrawing() {
        for (const std::vector<NodePosition>* laid : {&positions_, &marks_}) {
            for (const NodePosition& p : *laid) {
                width_ = std::max(width_, geometry_.x(p.halfColumn));
                height_ = std::max(height_, PageGeometry::y(p.depth));
            }
        }
        width_ += geometry_.columnWidth / 2 + PageGeometry::kMargin;
        height_ += PageGeometry::kPillHeight / 2 + PageGeometry::kRing + PageGeometry::kMargin;
    }

    // The nodes, then the marks, by tile: counted, then placed.
    void sortIntoTiles() {
        tileStart_.assign(static_cast<std::size_t>(width_ / kTileWidth) + 2, 0);
        auto tileOfItem = [this](std::size_t item) {
            return tileOf(item < positions_.size() ? positions_[item]
                                                   : marks_[item - positions_.size()]);
        };
        const std::size_t items = positions_.size() + marks_.size();
        for (std::size_t item = 0; item < items; ++item) ++tileStart_[tileOfItem(item) + 1];
        for (std::size_t t = 1; t < tileStart_.size(); ++t) tileStart_[t] += tileStart_[t - 1];
        tileItems_.resize(items);
        {
            std::vector<std::size_t> filled(tileStart_.begin(), tileStart_.end() - 1);
            for (std::size_t item = 0; item < items; ++item) {
                tileItems_[filled[tileOfItem(item)]++] = item;
            }
        }
    }

    // The tile a node or mark stands in, by its centre.
    std::size_t tileOf(const NodePosition& p) const {
        return static_cast<std::size_t>(geometry_.x(p.halfColumn) / kTileWidth);
    }

    static std::size_t longestMark(const PageChoice& choice) {
        long long most = 0;
        for (const long long h : choice.hidden) most = std::max(most, h);
        for (const TreeLeftOut& t : choice.trees) most = std::max(most, t.nodes);
        return most == 0 ? 0 : withThousands(most).size() + 2;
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
