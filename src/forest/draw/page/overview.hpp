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

// The bars of a forest, size being subtreeSizes' answer, in the order of a walk down its
// trees: roots ascending, each node before its children, children ascending. A node's subtree
// is larger than each of its children's, so what is carried is closed upwards. Linear in N
// but for choosing the largest, when more than mostBars would be carried.
inline std::vector<OverviewBar> chooseOverview(const std::vector<int>& parents,
                                               const std::vector<int>& size,
                                               std::size_t mostBars = kOverviewBars) {
    const int N = static_cast<int>(parents.size());
    auto parentOf = [&](int node) { return parents[nodeIndex(node)]; };
    auto sizeOf = [&](int node) { return size[nodeIndex(node)]; };
    const int least = N / kOverviewShare + (N % kOverviewShare != 0 ? 1 : 0);

    // The smallest size carried, and how many of that size: all of them, unless that would
    // pass mostBars.
    int smallest = least;
    std::size_t ofSmallest = static_cast<std::size_t>(N);
    const auto candidates = static_cast<std::size_t>(
        std::count_if(size.begin(), size.end(), [least](int s) { return s >= least; }));
    if (candidates > mostBars) {
        if (mostBars == 0) return {};
        std::vector<int> large;
        large.reserve(candidates);
        for (const int s : size) {
            if (s >= least) large.push_back(s);
        }
        const auto cut = large.begin() + static_cast<std::ptrdiff_t>(mostBars - 1);
        std::nth_element(large.begin(), cut, large.end(), std::greater<>());
        smallest = *cut;
        const auto larger = std::count_if(large.begin(), cut, [&](int s) { return s > smallest; });
        ofSmallest = mostBars - static_cast<std::size_t>(larger);
    }
    // Which nodes are carried, in bits that stay in a cache as the passes below ask at random,
    // and each carried one's index in nodes, which is ascending, with its size.
    std::vector<bool> carried(nodeIndex(N), false);
    std::vector<int> localOf(nodeIndex(N));
    std::vector<int> nodes;
    std::vector<int> sizes;
    nodes.reserve(std::min(candidates, mostBars));
    sizes.reserve(std::min(candidates, mostBars));
    for (int x = 0; x < N; ++x) {
        if (sizeOf(x) < smallest) continue;
        if (sizeOf(x) == smallest) {
            if (ofSmallest == 0) continue;
            --ofSmallest;
        }
        carried[nodeIndex(x)] = true;
        localOf[nodeIndex(x)] = static_cast<int>(nodes.size());
        nodes.push_back(x);
        sizes.push_back(sizeOf(x));
    }
    auto local = [&localOf](int node) {
        return static_cast<std::size_t>(localOf[nodeIndex(node)]);
    };

    // The carried nodes' carried children, each node's as one run, ascending, and the roots
    // as one more, the last.
    const std::size_t M = nodes.size();
    std::vector<std::size_t> parentIndex(M);
    for (std::size_t i = 0; i < M; ++i) {
        parentIndex[i] = parentOf(nodes[i]) == nodes[i] ? M : local(parentOf(nodes[i]));
    }
    std::vector<std::size_t> runStart(M + 2, 0);
    for (std::size_t i = 0; i < M; ++i) ++runStart[parentIndex[i] + 1];
    for (std::size_t i = 1; i < runStart.size(); ++i) runStart[i] += runStart[i - 1];
    std::vector<std::size_t> runs(M);
    {
        std::vector<std::size_t> filled(runStart.begin(), runStart.end() - 1);
        for (std::size_t i = 0; i < M; ++i) runs[filled[parentIndex[i]]++] = i;
    }

    // What each carried node's row holds before it that is not carried: taking the nodes in
    // ascending order, as each run is, what a carried node's (or the roots') uncarried
    // children hold since its last carried child.
    std::vector<int> uncarriedBefore(M, 0);
    std::vector<int> pending(M + 1, 0);  // by the index of a carried parent; M for the roots
    for (int x = 0; x < N; ++x) {
        const int p = parentOf(x);
        if (p != x && !carried[nodeIndex(p)]) continue;
        const std::size_t under = p == x ? M : local(p);
        if (!carried[nodeIndex(x)]) {
            pending[under] += sizeOf(x);
        } else {
            uncarriedBefore[local(x)] = pending[under];
            pending[under] = 0;
        }
    }

    // The walk down: a stack of runs, each with the next of its nodes to visit.
    std::vector<OverviewBar> bars;
    bars.reserve(M);
    struct Visit {
        std::size_t next;
        std::size_t end;
    };
    std::vector<Visit> stack{{runStart[M], runStart[M + 1]}};
    while (!stack.empty()) {
        Visit& visit = stack.back();
        if (visit.next == visit.end) {
            stack.pop_back();
            continue;
        }
        const std::size_t i = runs[visit.next++];
        bars.push_back(
            {nodes[i], sizes[i], static_cast<int>(stack.size()) - 1, uncarriedBefore[i]});
        stack.push_back({runStart[i], runStart[i + 1]});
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

}  // namespace unionfind
