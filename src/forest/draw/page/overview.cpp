// Choosing the subtrees that the page's overview carries, and packing numbers for its script.

#include "forest/draw/page/overview.hpp"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace unionfind {
namespace {

// The least subtree carried: its size, and how many of that size are carried (all of them,
// unless that would pass mostBars; then the lowest nodes first).
struct Cut {
    int smallest;
    std::size_t ofSmallest;
    std::size_t carried;  // in all
};

Cut cutAt(const std::vector<int>& size, std::size_t mostBars) {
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
// forest ask at random, with the count of those before each word of them, so that a carried
// node's index in nodes, which is ascending, is counted from the bits, not kept for every
// node; each one's size; and each one's carried children as one run, ascending, the roots'
// run the last.
struct Carried {
    std::vector<std::uint64_t> bits;
    std::vector<std::uint32_t> before;  // by word of bits: the carried nodes before it
    std::vector<int> nodes;
    std::vector<int> sizes;
    std::vector<std::size_t> runStart;  // by index, and the roots' at nodes.size()
    std::vector<std::size_t> runs;

    Carried(const std::vector<int>& parents, const std::vector<int>& size, Cut cut)
        : bits((parents.size() + 63) / 64, 0), before(bits.size(), 0) {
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
            bits[nodeIndex(x) / 64] |= std::uint64_t{1} << (nodeIndex(x) % 64);
            nodes.push_back(x);
            sizes.push_back(s);
        }
        for (std::size_t w = 1; w < bits.size(); ++w) {
            before[w] =
                before[w - 1] + static_cast<std::uint32_t>(std::bitset<64>(bits[w - 1]).count());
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
    bool isCarried(int node) const {
        return ((bits[nodeIndex(node) / 64] >> (nodeIndex(node) % 64)) & 1) != 0;
    }
    std::size_t local(int node) const {
        const std::size_t at = nodeIndex(node);
        const std::uint64_t lower = bits[at / 64] & ((std::uint64_t{1} << (at % 64)) - 1);
        return before[at / 64] + std::bitset<64>(lower).count();
    }
};

// What each carried node's row holds before it that is not carried: taking the nodes in
// ascending order, as each run is, what a carried node's (or the roots') uncarried children
// hold since its last carried child.
std::vector<int> uncarriedBefore(const std::vector<int>& parents, const std::vector<int>& size,
                                 const Carried& c) {
    const std::size_t M = c.nodes.size();
    std::vector<int> before(M, 0);
    std::vector<int> pending(M + 1, 0);  // by the index of a carried parent; M for the roots
    const int N = static_cast<int>(parents.size());
    for (int x = 0; x < N; ++x) {
        const int p = parents[nodeIndex(x)];
        if (p != x && !c.isCarried(p)) continue;
        const std::size_t under = p == x ? M : c.local(p);
        if (!c.isCarried(x)) {
            pending[under] += size[nodeIndex(x)];
        } else {
            before[c.local(x)] = pending[under];
            pending[under] = 0;
        }
    }
    return before;
}

}  // namespace

std::vector<OverviewBar> chooseOverview(const std::vector<int>& parents,
                                        const std::vector<int>& size, std::size_t mostBars) {
    const Carried carried(parents, size, cutAt(size, mostBars));
    const std::vector<int> before = uncarriedBefore(parents, size, carried);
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

void appendPacked(std::string& text, unsigned long long number) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    while (number >= 32) {
        text += kDigits[32 + (number & 31)];
        number >>= 5;
    }
    text += kDigits[number];
}

}  // namespace unionfind
