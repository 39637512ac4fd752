// Each node's children, as the walks down a forest take them.
#pragma once

#include <cstddef>
#include <vector>

namespace unionfind {

// The children of each node in ascending order, as a list through the nodes: first(node) and
// then next(child) until kNone. Index is the type of the nodes' numbers.
template <typename Index>
class ChildLists {
  public:
    static constexpr Index kNone = static_cast<Index>(-1);

    // The lists of count nodes, parentOf(i) being node i's parent, i itself for a root: one
    // pass, in descending order, so that each list comes out ascending.
    template <typename ParentOf>
    ChildLists(Index count, ParentOf parentOf)
        : firstChild_(at(count), kNone), nextSibling_(at(count), kNone) {
        for (Index i = count; i-- > 0;) {
            const Index p = parentOf(i);
            if (p == i) continue;
            nextSibling_[at(i)] = firstChild_[at(p)];
            firstChild_[at(p)] = i;
        }
    }

    Index first(Index node) const { return firstChild_[at(node)]; }
    Index next(Index child) const { return nextSibling_[at(child)]; }

  private:
    static std::size_t at(Index node) { return static_cast<std::size_t>(node); }

    std::vector<Index> firstChild_;
    std::vector<Index> nextSibling_;
};

}  // namespace unionfind
