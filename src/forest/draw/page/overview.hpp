// What the page's overview of a whole forest carries: its largest subtrees, each a bar of an
// icicle, and how they are written for the page's script.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "forest/draw/page/subtree_sizes.hpp"
#include "forest/measure/forest_shape.hpp"

namespace unionfind {

// A subtree that the overview draws as a bar in the row of its depth, as wide as its nodes:
// its node, the nodes it holds (its node included), and the nodes before it in its row, under
// the same parent, that the overview does not carry: those of the smaller subtrees between
// it and the bar before it, or the left edge of its parent's bar. (A node's children stand
// from the left edge of its bar, in ascending order; roots side by side, ascending.)
struct OverviewBar {
    int node;
    int size;
    int depth;
    int uncarriedBefore;
};

// The bars of a forest, sizes being subtreeSizes' answer, in the order of a
// walk down its trees: roots ascending, each node before its children, children ascending. A node's
// subtree is larger than each of its children's, so what is carried is closed upwards. Takes time
// in the largest, not in N.
std::vector<OverviewBar> chooseOverview(const std::vector<int>& parents, const SubtreeSizes& sizes,
                                        std::size_t mostBars = kOverviewBars);

// Writes numbers for the page's script, each as a run of characters of the URL-safe base-64
// alphabet: five bits a character, lowest first, the last character of a number below 32 and
// the others 32 and up. A number of the overview takes 1 to 7 characters, most of them 1 or 2.
void appendPacked(std::string& text, unsigned long long number);

// The characters appendPacked writes for a number.
constexpr long long packedLength(unsigned long long number) {
    long long length = 1;
    for (; number >= 32; number >>= 5) ++length;
    return length;
}

// The four numbers the page's script reads for a bar, each given to put in turn: its node, its
// size, the nodes before it not carried, and its depth times 4, plus 1 when onAPath(node) and 2
// when drawn(node).
template <typename OnAPath, typename Drawn, typename Put>
void eachNumberOf(const OverviewBar& bar, const OnAPath& onAPath, const Drawn& drawn,
                  const Put& put) {
    put(static_cast<unsigned long long>(bar.node));
    put(static_cast<unsigned long long>(bar.size));
    put(static_cast<unsigned long long>(bar.uncarriedBefore));
    put(static_cast<unsigned long long>(bar.depth) * 4 + (onAPath(bar.node) ? 1 : 0) +
        (drawn(bar.node) ? 2 : 0));
}

// The bars packed for the page's script, four numbers a bar.
template <typename OnAPath, typename Drawn>
std::string packedBars(const std::vector<OverviewBar>& bars, const OnAPath& onAPath,
                       const Drawn& drawn) {
    std::string packed;
    packed.reserve(bars.size() * 10);
    for (const OverviewBar& bar : bars) {
        eachNumberOf(bar, onAPath, drawn,
                     [&packed](unsigned long long number) { appendPacked(packed, number); });
    }
    return packed;
}

// The bytes packedBars writes for the bars at the most: as if each lay on a path and were
// drawn. Counted, not written.
inline long long longestPackedBytes(const std::vector<OverviewBar>& bars) {
    const auto always = [](int) { return true; };
    long long bytes = 0;
    for (const OverviewBar& bar : bars) {
        eachNumberOf(bar, always, always,
                     [&bytes](unsigned long long number) { bytes += packedLength(number); });
    }
    return bytes;
}

}  // namespace unionfind
