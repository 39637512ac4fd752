// Each node's children as one run of an array, for the walks down a forest.
#pragma once

#include <cstddef>
#include <vector>

namespace unionfind {

// The children of node i are children[start[i]] .. children[start[i + 1] - 1], ascending.
// Index is the type of the nodes' numbers, as small as they allow.
template <typename Index>
struct ChildRuns {
    std::vector<Index> start;  // one more entry than there are nodes
    std::vector<Index> children;

    std::size_t first(Index node) const { return static_cast<std::size_t>(start[at(node)]); }
    std::size_t end(Index node) const { return static_cast<std::size_t>(start[at(node) + 1]); }

  private:
    static std::size_t at(Index node) { return static_cast<std::size_t>(node); }
};

// The child runs of count nodes, parentOf(i) being node i's parent, i itself for a root: in two
// passes over the nodes, with no list grown one child at a time.
template <typename Index, typename ParentOf>
ChildRuns<Index> childRunsOf(Index count, ParentOf parentOf) {
    auto at = [](Index node) { return static_cast<std::size_t>(node); };
    ChildRuns<Index> runs;
    runs.start.assign(at(count) + 1, 0);
    for (Index i = 0; i < count; ++i) {
        if (parentOf(i) != i) ++runs.start[at(parentOf(i)) + 1];
    }
    for (Index i = 0; i < count; ++i) runs.start[at(i) + 1] += runs.start[at(i)];
    runs.children.resize(at(runs.start[at(count)]));
    std::vector<Index> filled(runs.start.begin(), runs.start.end() - 1);
    for (Index i = 0; i < count; ++i) {
        if (parentOf(i) != i) runs.children[at(filled[at(parentOf(i))]++)] = i;
    }
    return runs;
}

}  // namespace unionfind
