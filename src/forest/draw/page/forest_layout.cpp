// Laying out trees for a picture, without recursion.

#include "forest/draw/page/forest_layout.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "forest/draw/child_lists.hpp"

namespace unionfind {
namespace {

// The nodes given, by their index among them: each one's parent's index, the roots, and each
// node's children.
struct LocalForest {
    std::vector<std::size_t> parentOf;
    std::vector<std::size_t> roots;
    ChildLists<std::size_t> children;

    LocalForest(const std::vector<int>& parents, const std::vector<int>& nodes)
        : parentOf(parentsOf(parents, nodes)),
          children(nodes.size(), [this](std::size_t i) { return parentOf[i]; }) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (parentOf[i] == i) roots.push_back(i);
        }
    }

  private:
    static std::vector<std::size_t> parentsOf(const std::vector<int>& parents,
                                              const std::vector<int>& nodes) {
        std::vector<std::size_t> parentOf(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const int p = parents[static_cast<std::size_t>(nodes[i])];
            parentOf[i] =
                p == nodes[i]
                    ? i
                    : static_cast<std::size_t>(std::lower_bound(nodes.begin(), nodes.end(), p) -
                                               nodes.begin());
        }
        return parentOf;
    }
};

// A node on the layout's walk down: the next of its children to visit, and the last visited.
struct LayoutVisit {
    std::size_t node;
    std::size_t nextChild;
    std::size_t lastChild;
};

}  // namespace

std::vector<NodePosition> layOutTrees(const std::vector<int>& parents,
                                      const std::vector<int>& nodes,
                                      const std::vector<long long>* hidden,
                                      std::vector<NodePosition>* marks) {
    const std::size_t M = nodes.size();
    const LocalForest local(parents, nodes);
    const ChildLists<std::size_t>& children = local.children;
    constexpr std::size_t kNone = ChildLists<std::size_t>::kNone;
    auto marked = [hidden](std::size_t node) { return hidden != nullptr && (*hidden)[node] > 0; };

    // The walk: a stack of nodes with the next child to visit. A node's column is known once
    // its last child's is, so positions are written when a node is left.
    std::vector<long long> halfColumn(M, 0);
    std::vector<int> depthOf(M, 0);
    std::vector<std::size_t> order;  // each node as it is first reached
    order.reserve(M);
    std::vector<LayoutVisit> stack;
    long long nextLeaf = 0;
    for (const std::size_t root : local.roots) {
        if (root != local.roots.front()) nextLeaf += 2;  // one empty column between two trees
        stack.push_back({root, children.first(root), kNone});
        order.push_back(root);
        while (!stack.empty()) {
            LayoutVisit& visit = stack.back();
            const std::size_t node = visit.node;
            if (visit.nextChild != kNone) {
                const std::size_t child = visit.nextChild;
                visit.nextChild = children.next(child);
                visit.lastChild = child;
                depthOf[child] = depthOf[node] + 1;
                order.push_back(child);
                stack.push_back({child, children.first(child), kNone});
                continue;
            }
            const bool hasChildren = visit.lastChild != kNone;
            long long lastColumn = hasChildren ? halfColumn[visit.lastChild] : nextLeaf;
            if (marked(node)) {
                lastColumn = nextLeaf;
                marks->push_back({-1, nodes[node], nextLeaf, depthOf[node] + 1});
                nextLeaf += 2;
            }
            if (!hasChildren && !marked(node)) {
                halfColumn[node] = nextLeaf;
                nextLeaf += 2;
            } else {
                const long long firstColumn =
                    hasChildren ? halfColumn[children.first(node)] : lastColumn;
                halfColumn[node] = (firstColumn + lastColumn) / 2;
            }
            stack.pop_back();
        }
    }
    std::vector<NodePosition> positions(M);
    std::transform(order.begin(), order.end(), positions.begin(), [&](std::size_t i) {
        return NodePosition{nodes[i], nodes[local.parentOf[i]], halfColumn[i], depthOf[i]};
    });
    return positions;
}

}  // namespace unionfind
