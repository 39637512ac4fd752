// Choosing the subtrees that the page's overview carries, and packing numbers for its script.

#include "forest/draw/page/overview.hpp"

#include <algorithm>
#include <bitset>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "forest/draw/page/page_contract.hpp"

namespace unionfind {
namespace {

// Where each carried node stands among them, which are ascending: from a bit a node, which
// stays in a cache as their parents are looked up, and the count of those before each
// word of them. (A search in the carried themselves, larger and far apart, took ten times as
// long.)
class CarriedIndex {
  public:
    CarriedIndex(std::size_t nodes, const std::vector<LargeSubtree>& carried)
        : bits_((nodes + 63) / 64, 0), before_(bits_.size(), 0) {
        for (const LargeSubtree& s : carried) {
            bits_[nodeIndex(s.node) / 64] |= std::uint64_t{1} << (nodeIndex(s.node) % 64);
        }
        for (std::size_t w = 1; w < bits_.size(); ++w) {
            before_[w] =
                before_[w - 1] + static_cast<std::uint32_t>(std::bitset<64>(bits_[w - 1]).count());
        }
    }

    std::size_t operator()(int node) const {
        const std::size_t at = nodeIndex(node);
        const std::uint64_t lower = bits_[at / 64] & ((std::uint64_t{1} << (at % 64)) - 1);
        return before_[at / 64] + std::bitset<64>(lower).count();
    }

  private:
    std::vector<std::uint64_t> bits_;
    std::vector<std::uint32_t> before_;
};

// The largest subtrees kept, or, where they are more than mostBars, the mostBars largest of
// them, in fewer.
const std::vector<LargeSubtree>& carriedOf(const SubtreeSizes& sizes, std::size_t mostBars,
                                           std::vector<LargeSubtree>& fewer) {
    const std::vector<LargeSubtree>& largest = sizes.largest;
    if (largest.size() <= mostBars) return largest;
    LargestCut cut = largestCut(largest, sizes.size, mostBars);
    fewer.reserve(mostBars);
    for (const LargeSubtree& s : largest) {
        if (cut.takes(sizes.size[nodeIndex(s.node)])) fewer.push_back(s);
    }
    return fewer;
}

// The carried subtrees as runs of siblings: each carried node's carried children as one run,
// ascending, and the roots' run last (what is carried is closed upwards, so each parent is
// found among them), with each one's size and what stands before it in its row, not carried.
struct CarriedRuns {
    std::vector<std::size_t> runStart;  // by parent's index, the roots' at the end
    std::vector<std::size_t> runs;      // the carried, by index, run after run
    std::vector<int> size;              // by index
    std::vector<int> before;            // by index
};

CarriedRuns runsOf(const std::vector<int>& parents, const SubtreeSizes& sizes,
                   const std::vector<LargeSubtree>& carried) {
    // Each one's size and parent are read once, in node order, which the cache fetches ahead
    // of: read in the order of the walk, they were most of its time.
    const std::size_t M = carried.size();
    const CarriedIndex indexOf(parents.size(), carried);
    CarriedRuns r{std::vector<std::size_t>(M + 2, 0), std::vector<std::size_t>(M),
                  std::vector<int>(M), std::vector<int>(M, 0)};
    std::vector<std::size_t> parentIndex(M);
    for (std::size_t i = 0; i < M; ++i) {
        const int node = carried[i].node;
        const int p = parents[nodeIndex(node)];
        parentIndex[i] = p == node ? M : indexOf(p);
        r.size[i] = sizes.size[nodeIndex(node)];
    }
    for (std::size_t i = 0; i < M; ++i) ++r.runStart[parentIndex[i] + 1];
    for (std::size_t i = 1; i < r.runStart.size(); ++i) r.runStart[i] += r.runStart[i - 1];
    std::vector<std::size_t> filled(r.runStart.begin(), r.runStart.end() - 1);
    for (std::size_t i = 0; i < M; ++i) r.runs[filled[parentIndex[i]]++] = i;
    // What stands before each carried node in its row, not carried: its siblings' nodes since
    // the carried sibling before it, or since its parent's left edge.
    for (std::size_t run = 0; run <= M; ++run) {
        int edge = 0;
        for (std::size_t at = r.runStart[run]; at < r.runStart[run + 1]; ++at) {
            const std::size_t i = r.runs[at];
            r.before[i] = carried[i].siblingsBefore - edge;
            edge = carried[i].siblingsBefore + r.size[i];
        }
    }
    return r;
}

}  // namespace

std::vector<OverviewBar> chooseOverview(const std::vector<int>& parents, const SubtreeSizes& sizes,
                                        std::size_t mostBars) {
    assert(mostBars <= kOverviewBars && "chooseOverview: no more bars than the largest kept");
    std::vector<LargeSubtree> fewer;  // when not all the largest are carried
    const std::vector<LargeSubtree>& carried = carriedOf(sizes, mostBars, fewer);
    const std::size_t M = carried.size();
    const CarriedRuns r = runsOf(parents, sizes, carried);
    // The walk down: a stack of runs, each with the next of its nodes to visit.
    std::vector<OverviewBar> bars;
    bars.reserve(M);
    struct Visit {
        std::size_t next;
        std::size_t end;
    };
    std::vector<Visit> stack{{r.runStart[M], r.runStart[M + 1]}};
    while (!stack.empty()) {
        Visit& visit = stack.back();
        if (visit.next == visit.end) {
            stack.pop_back();
            continue;
        }
        const std::size_t i = r.runs[visit.next++];
        bars.push_back(
            {carried[i].node, r.size[i], static_cast<int>(stack.size()) - 1, r.before[i]});
        stack.push_back({r.runStart[i], r.runStart[i + 1]});
    }
    return bars;
}

void appendPacked(std::string& text, unsigned long long number) {
    while (number >= 32) {
        text += kPackedDigits[32 + (number & 31)];
        number >>= 5;
    }
    text += kPackedDigits[number];
}

}  // namespace unionfind
