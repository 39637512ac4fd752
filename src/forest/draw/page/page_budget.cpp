// Planning the page's room: the parents carried, the nodes drawn and the overview's bars.

#include "forest/draw/page/page_budget.hpp"

#include <algorithm>
#include <string>

namespace unionfind {
namespace {

// However little room is left, the overview carries this many bars.
constexpr std::size_t kLeastBars = 10000;

// However few nodes the parents leave the drawing room for, it draws this many.
constexpr std::size_t kLeastNodesDrawn = 1000;

// What the text leaves for the drawing, the parents and the overview's bars: kPageBytes less
// the text measured, the text drawing at its longest and the values filled in round them.
long long roomBesideText(long long textBytes) {
    // The values filled in round them: the title's counts, the source's name, the note under
    // the drawing (which names at most one node of each kind of lookup left out).
    constexpr long long kValuesBytes = 4000;
    // The text drawing shown without scripts, at its longest.
    constexpr long long kTextDrawingBytes = static_cast<long long>(kTextDrawingBudget) + 64;
    return kPageBytes - kValuesBytes - kTextDrawingBytes - textBytes;
}

// The most bytes a drawn node can take where the page carries the parents (so that no parent's
// index is listed with it): the nodes skipped before it and the nodes hidden under it, each at
// its largest.
long long mostBytesPerNodeDrawn(int nodes) {
    const auto n = static_cast<unsigned long long>(nodes);
    return packedLength(n) + packedLength(3 * n + 2);
}

}  // namespace

PageBudget planPageBudget(const std::vector<int>& parents, const ForestShape& shape,
                          const SubtreeSizes& sizes, long long textBytes,
                          std::size_t mostNodesDrawn, bool all) {
    PageBudget budget{};
    budget.packing = shape.nodeWithParentBelow < 0 ? ParentPacking::above : ParentPacking::fixed;
    budget.packedLength = packedParentsLength(shape.nodes, budget.packing);
    budget.roomBesideText = roomBesideText(textBytes);
    // Parents that could not fit beside the text alone need no overview measured for them.
    if (!all && budget.packedLength < budget.roomBesideText) {
        budget.leastOverviewBytes = longestPackedBytes(chooseOverview(parents, sizes, kLeastBars));
    }
    const long long perNode = mostBytesPerNodeDrawn(shape.nodes);
    const long long beside =
        budget.roomBesideText - budget.packedLength - budget.leastOverviewBytes;
    budget.parentsCarried = all || static_cast<long long>(kLeastNodesDrawn) * perNode <= beside;
    budget.mostNodesDrawn = mostNodesDrawn;
    if (!all && budget.parentsCarried) {
        const auto fitting = static_cast<std::size_t>(beside / perNode);
        budget.mostNodesDrawn = std::min(mostNodesDrawn, std::max(kLeastNodesDrawn, fitting));
    }
    return budget;
}

std::vector<OverviewBar> chooseBars(const PageBudget& budget, const std::vector<int>& parents,
                                    const SubtreeSizes& sizes, long long drawingBytes) {
    const long long room =
        budget.roomBesideText - drawingBytes - (budget.parentsCarried ? budget.packedLength : 0);
    // A deep bar's depth, like a large bar's size, takes more characters than most, so the
    // count the room fits at a guess is checked against the bars chosen, packed as the page
    // packs them, and fewer chosen, in proportion, while they overrun it.
    std::string largest;
    appendPacked(largest, static_cast<unsigned long long>(parents.size()));
    const long long guessedBarBytes = static_cast<long long>(largest.size()) + 6;
    std::size_t most = std::clamp(static_cast<std::size_t>(std::max(room, 0LL) / guessedBarBytes),
                                  kLeastBars, kOverviewBars);
    for (;;) {
        std::vector<OverviewBar> bars = chooseOverview(parents, sizes, most);
        const long long bytes = longestPackedBytes(bars);
        if (bytes <= room || bars.size() <= kLeastBars) return bars;
        const auto fitting =
            static_cast<std::size_t>(static_cast<double>(bars.size()) * static_cast<double>(room) /
                                     static_cast<double>(bytes) * 0.98);
        most = std::max(kLeastBars, std::min(fitting, bars.size() - 1));
    }
}

}  // namespace unionfind
