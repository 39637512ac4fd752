// Laying a page's drawing out in pixels, and sorting it into tiles.

#include "forest/draw/page/page_layout.hpp"

#include <algorithm>

#include "forest/draw/page/page_text.hpp"

namespace unionfind {
namespace {

// The length of the longest mark's text, "+ 4,512"; 0 without marks.
std::size_t longestMark(const PageChoice& choice) {
    long long most = 0;
    for (const long long h : choice.hidden) most = std::max(most, h);
    for (const TreeLeftOut& t : choice.trees) most = std::max(most, t.nodes);
    // 4512 becomes "4,512", five characters, and the two added are for the "+ " before it, so 7 in
    // all.
    return most == 0 ? 0 : withThousands(most).size() + 2;
}

}  // namespace

// Widths come from character counts, not from measured text: 8 pixels a digit for a node and 7 a
// character for a mark, with 12 more in each. With 999999 the largest node and marks of 7
// characters, the pill is 60 wide, the mark 61 and the column 76 (60 and two rings of 5, then 6 of
// gap).
PageGeometry::PageGeometry(int largestNode, std::size_t longestMark) {
    int digits = 1;
    for (int x = largestNode; x >= 10; x /= 10) ++digits;
    pillWidth = std::max(kPillHeight, 8 * digits + 12);
    markWidth = 7 * static_cast<int>(longestMark) + 12;
    columnWidth = std::max(pillWidth + 2 * kRing, markWidth) + 6;
}

// The choice is kept by reference, so it has to outlive the layout. Its nodes have to be
// ascending: the last is taken for the largest, and drawnIndex searches them by halves.
PageLayout::PageLayout(const std::vector<int>& parents, const PageChoice& choice)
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

void PageLayout::placeTreesLeftOut() {
    // With nothing laid out, -4 puts the first tree left out in column 0. Otherwise it stands 4
    // halves, two whole columns, past the last item, and each one after it a column further.
    long long lastColumn = -4;
    for (const std::vector<NodePosition>* laid : {&positions_, &marks_}) {
        for (const NodePosition& p : *laid) lastColumn = std::max(lastColumn, p.halfColumn);
    }
    for (std::size_t t = 0; t < choice_.trees.size(); ++t) {
        // These go in after the marks that layOutTrees made, since PageDrawing::treeOfMark finds a
        // mark's tree by counting back from the end.
        marks_.push_back({-1, -1, lastColumn + 4 + 2 * static_cast<long long>(t), 0});
    }
}

void PageLayout::measureDrawing() {
    for (const std::vector<NodePosition>* laid : {&positions_, &marks_}) {
        for (const NodePosition& p : *laid) {
            width_ = std::max(width_, geometry_.x(p.halfColumn));
            height_ = std::max(height_, PageGeometry::y(p.depth));
        }
    }
    width_ += geometry_.columnWidth / 2 + PageGeometry::kMargin;
    height_ += PageGeometry::kPillHeight / 2 + PageGeometry::kRing + PageGeometry::kMargin;
}

void PageLayout::sortIntoTiles() {
    // One entry a tile and one for the end: a width of 5000 gives 3 tiles and 4 entries.
    tileStart_.assign(static_cast<std::size_t>(width_ / kTileWidth) + 2, 0);
    auto tileOfItem = [this](std::size_t item) {
        return tileOf(item < positions_.size() ? positions_[item]
                                               : marks_[item - positions_.size()]);
    };
    const std::size_t items = positions_.size() + marks_.size();
    // Each count goes one slot past its tile, so that the running sum turns counts into starts:
    // tiles of 3, 0 and 2 items give 0, 3, 0, 2 and then 0, 3, 3, 5.
    for (std::size_t item = 0; item < items; ++item) ++tileStart_[tileOfItem(item) + 1];
    for (std::size_t t = 1; t < tileStart_.size(); ++t) tileStart_[t] += tileStart_[t - 1];
    tileItems_.resize(items);
    {
        // The starts are copied because each one moves on as its tile fills, and tileStart_ must
        // stay as it is. Items are taken in ascending order, so within a tile the nodes come
        // before the marks.
        std::vector<std::size_t> filled(tileStart_.begin(), tileStart_.end() - 1);
        for (std::size_t item = 0; item < items; ++item) {
            tileItems_[filled[tileOfItem(item)]++] = item;
        }
    }
}

}  // namespace unionfind
