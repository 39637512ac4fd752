// What the page's overview of a whole forest carries: its largest subtrees, each a bar of an
// icicle, and how they are written for the page's script.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "forest/draw/child_lists.hpp"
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

// The overview carries every subtree of at least N / kOverviewShare nodes (so every node of a
// forest of up to that many), no more than kOverviewBars of them and no more than the page
// has room for: the largest.
constexpr int kOverviewShare = 200000;
constexpr std::size_t kOverviewBars = 200000;

namespace overview {

// The least subtree carried: its size, and how many of that size are carried (all of them,
// unless that would pass mostBars; then the lowest nodes first).
struct Cut {
    int smallest;
    std::size_t ofSmallest;
    std::size_t carried;  // in all
};

inline Cut cutAt(const std::vector<int>& size, std::size_t mostBars) {
    const auto N = static_cast<int>(size.size());
    const int least = N / kOverviewShare + (N % kOverviewShare != 0 ? 1 : 0);
    const auto candidates = static_cast<std::size_t>(
        std::count_if(size.begin(), size.end(), [least](int s) { return s >= least; }));
    if (candidates <= mostBars) return {least, size.size(), candidates};
    if (mostBars == 0) return {N + 1, 0, 0};
    std::vector<int> large;
    large.reserve(candidates);
    for (const int s : size) {
        if (s >= least) large.push_back(s);
    }
    const auto cut = large.begin() + static_cast<std::ptrdiff_t>(mostBars - 1);
    std::nth_element(large.begin(), cut, large.end(), std::greater<>());
    const int smallest = *cut;
    const auto larger = std::count_if(large.begin(), cut, [&](int s) { return s > smallest; });
    return {smallest, mostBars - static_cast<std::size_t>(larger), mostBars};
}

// The carried nodes: which they are, in bits that stay in a cache as the passes over the
// forest ask at random; each one's index in nodes, which is ascending, and its size; and each
// one's carried children as one run, ascending, the roots' run the last.
struct Carried {
    std::vector<bool> carried;
    std::vector<int> localOf;
    std::vector<int> nodes;
    std::vector<int> sizes;
    std::vector<std::size_t> runStart;  // by index, and the roots' at nodes.size()
    std::vector<std::size_t> runs;

    Carried(const std::vector<int>& parents, const std::vector<int>& size, Cut cut)
        : carried(parents.size(), false), localOf(parents.size()) {
        const int N = static_cast<int>(parents.size());
        nodes.reserve(cut.carried);
        sizes.reserve(cut.carried);
        for (int x = 0; x < N; ++x) {
            const int s = size[nodeIndex(x)];
            if (s < cut.smallest) continue;
            if (s == cut.smallest) {
                if (cut.ofSmallest == 0) continue;
                --cut.ofSmallest;
            }
            carried[nodeIndex(x)] = true;
            localOf[nodeIndex(x)] = static_cast<int>(nodes.size());
            nodes.push_back(x);
            sizes.push_back(s);
        }
        const std::size_t M = nodes.size();
        std::vector<std::size_t> parentIndex(M);
        for (std::size_t i = 0; i < M; ++i) {
            const int p = parents[nodeIndex(nodes[i])];
            parentIndex[i] = p == nodes[i] ? M : local(p);
        }
        runStart.assign(M + 2, 0);
        for (std::size_t i = 0; i < M; ++i) ++runStart[parentIndex[i] + 1];
        for (std::size_t i = 1; i < runStart.size(); ++i) runStart[i] += runStart[i - 1];
        runs.resize(M);
        std::vector<std::size_t> filled(runStart.begin(), runStart.end() - 1);
        for (std::size_t i = 0; i < M; ++i) runs[filled[parentIndex[i]]++] = i;
    }
    std::size_t local(int node) const { return static_cast<std::size_t>(localOf[nodeIndex(node)]); }
};

// What each carried node's row holds before it that is not carried: taking the nodes in
// ascending order, as each run is, what a carried node's (or the roots') uncarried children
// hold since its last carried child.
inline std::vector<int> uncarriedBefore(const std::vector<int>& parents,
                                        const std::vector<int>& size, const Carried& c) {
    const std::size_t M = c.nodes.size();
    std::vector<int> before(M, 0);
    std::vector<int> pending(M + 1, 0);  // by the index of a carried parent; M for the roots
    const int N = static_cast<int>(parents.size());
    for (int x = 0; x < N; ++x) {
        const int p = parents[nodeIndex(x)];
        if (p != x && !c.carried[nodeIndex(p)]) continue;
        const std::size_t under = p == x ? M : c.local(p);
        if (!c.carried[nodeIndex(x)]) {
            pending[under] += size[nodeIndex(x)];
        } else {
            before[c.local(x)] = pending[under];
            pending[under] = 0;
        }
    }
    return before;
}

}  // namespace overview

// The bars of a forest, size being subtreeSizes' answer, in the order of a walk down its
// trees: roots ascending, each node before its children, children ascending. A node's subtree
// is larger than each of its children's, so what is carried is closed upwards. Linear in N
// but for choosing the largest, when more than mostBars would be carried.
inline std::vector<OverviewBar> chooseOverview(const std::vector<int>& parents,
                                               const std::vector<int>& size,
                                               std::size_t mostBars = kOverviewBars) {
    const overview::Carried carried(parents, size, overview::cutAt(size, mostBars));
    const std::vector<int> before = overview::uncarriedBefore(parents, size, carried);
    // The walk down: a stack of runs, each with the next of its nodes to visit.
    const std::size_t M = carried.nodes.size();
    std::vector<OverviewBar> bars;
    bars.reserve(M);
    struct Visit {
        std::size_t next;
        std::size_t end;
    };
    std::vector<Visit> stack{{carried.runStart[M], carried.runStart[M + 1]}};
    while (!stack.empty()) {
        Visit& visit = stack.back();
        if (visit.next == visit.end) {
            stack.pop_back();
            continue;
        }
        const std::size_t i = carried.runs[visit.next++];
        bars.push_back(
            {carried.nodes[i], carried.sizes[i], static_cast<int>(stack.size()) - 1, before[i]});
        stack.push_back({carried.runStart[i], carried.runStart[i + 1]});
    }
    return bars;
}

// Writes numbers for the page's script, each as a run of characters of the URL-safe base-64
// alphabet: five bits a character, lowest first, the last character of a number below 32 and
// the others 32 and up. A number of the overview takes 1 to 7 characters, most of them 1 or 2.
inline void appendPacked(std::string& text, unsigned long long number) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    while (number >= 32) {
        text += kDigits[32 + (number & 31)];
        number >>= 5;
    }
    text += kDigits[number];
}

// The bars packed for the page's script, four numbers a bar: its node, its size, the nodes
// before it not carried, and its depth times 4, plus 1 when onAPath(node) and 2 when
// drawn(node).
template <typename OnAPath, typename Drawn>
std::string packedBars(const std::vector<OverviewBar>& bars, const OnAPath& onAPath,
                       const Drawn& drawn) {
    std::string packed;
    packed.reserve(bars.size() * 10);
    for (const OverviewBar& bar : bars) {
        appendPacked(packed, static_cast<unsigned long long>(bar.node));
        appendPacked(packed, static_cast<unsigned long long>(bar.size));
        appendPacked(packed, static_cast<unsigned long long>(bar.uncarriedBefore));
        appendPacked(packed, static_cast<unsigned long long>(bar.depth) * 4 +
                                 (onAPath(bar.node) ? 1 : 0) + (drawn(bar.node) ? 2 : 0));
    }
    return packed;
}

}  // namespace unionfind
