// What a page draws of a forest too large to draw whole: the paths of the lookups, then what
// shows most of the forest's shape, and for everything else a count of what is not drawn.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

#include "forest/draw/child_lists.hpp"
#include "forest/measure/forest_shape.hpp"
#include "forest/measure/lookups.hpp"

namespace unionfind {

// A tree that a page leaves out whole, shown as one mark in the row of roots; root -1 stands
// for the rest of the trees left out, once there are more than a row of marks can hold.
struct TreeLeftOut {
    int root;
    long long nodes;
};

struct PageChoice {
    std::vector<int> nodes;          // the nodes drawn, ascending; with each its parent
    std::vector<long long> hidden;   // by drawn index: the nodes under it that are not drawn
    std::vector<TreeLeftOut> trees;  // the marks in the row of roots
    int treesDrawn = 0;
    long long nodesHidden = 0;           // under drawn nodes and in the trees left out
    std::vector<int> lookupsNotDrawn;    // nodes looked up whose paths are longer than the budget
    std::vector<int> lookupsOverBudget;  // the others not drawn whole: the lookups before them
                                         // took the budget
};

// Trees left out beyond this many are counted in one mark together.
constexpr std::size_t kTreeMarks = 100;

// The number of nodes in each node's subtree, itself included, children before parents: in
// node order where every parent lies above its node, as unionfind wires them, else leaves
// first, each node once all its children are counted. Linear in N.
inline std::vector<int> subtreeSizes(const std::vector<int>& parents) {
    const int N = static_cast<int>(parents.size());
    auto parentOf = [&](int node) { return parents[nodeIndex(node)]; };
    std::vector<int> size(nodeIndex(N), 1);
    int x = 0;
    for (; x < N && parentOf(x) >= x; ++x) {
        if (parentOf(x) != x) size[nodeIndex(parentOf(x))] += size[nodeIndex(x)];
    }
    if (x == N) return size;
    std::fill(size.begin(), size.end(), 1);
    std::vector<int> childrenLeft(nodeIndex(N), 0);
    for (int y = 0; y < N; ++y) {
        if (parentOf(y) != y) ++childrenLeft[nodeIndex(parentOf(y))];
    }
    std::vector<int> ready;  // counted whole, not yet added to their parents
    for (int y = 0; y < N; ++y) {
        if (childrenLeft[nodeIndex(y)] == 0) ready.push_back(y);
    }
    while (!ready.empty()) {
        const int y = ready.back();
        ready.pop_back();
        const int p = parentOf(y);
        if (p == y) continue;
        size[nodeIndex(p)] += size[nodeIndex(y)];
        if (--childrenLeft[nodeIndex(p)] == 0) ready.push_back(p);
    }
    return size;
}

// Draws every node when all are asked for. Otherwise, in this order and as long as the
// budget of mostNodes lasts: each lookup's path whole, in the order of the lookups (a path
// longer than what is left is drawn from its root down as far as it lasts, and once the
// budget is spent a lookup costs no walk); then, breadth
// first, the children of the paths' nodes and the roots of the other trees, the largest
// subtree first among siblings and the largest tree first among roots. What is drawn is
// closed upwards: every drawn node's parent is drawn. size is subtreeSizes' answer. Linear in N but
// for the sorting of the children of drawn nodes and of the roots; 12 bytes a node besides.
inline PageChoice choosePageDrawing(const std::vector<int>& parents, const std::vector<int>& size,
                                    const std::vector<LookedUp>& lookedUp, std::size_t mostNodes,
                                    bool all) {
    const int N = static_cast<int>(parents.size());
    auto parentOf = [&](int node) { return parents[nodeIndex(node)]; };
    PageChoice choice;
    if (all || static_cast<std::size_t>(N) <= mostNodes) {
        choice.nodes.resize(nodeIndex(N));
        for (int x = 0; x < N; ++x) choice.nodes[nodeIndex(x)] = x;
        choice.hidden.assign(nodeIndex(N), 0);
        for (int x = 0; x < N; ++x) choice.treesDrawn += parentOf(x) == x ? 1 : 0;
        return choice;
    }

    const ChildLists<int> children(N, parentOf);

    std::vector<bool> drawn(nodeIndex(N), false);
    std::size_t left = mostNodes;
    auto draw = [&](int x) {
        drawn[nodeIndex(x)] = true;
        --left;
    };
    std::vector<int> pathNodes;
    for (const LookedUp& lookup : lookedUp) {
        const int node = lookup.node;
        if (drawn[nodeIndex(node)]) continue;  // with its whole path, which is drawn too
        const bool tooLong = static_cast<std::size_t>(lookup.depth) >= mostNodes;
        if (left == 0) {
            (tooLong ? choice.lookupsNotDrawn : choice.lookupsOverBudget).push_back(node);
            continue;
        }
        std::vector<int> path;  // the part not drawn yet, from the node up
        for (int x = node; !drawn[nodeIndex(x)]; x = parentOf(x)) {
            path.push_back(x);
            if (parentOf(x) == x) break;
        }
        if (path.size() > left) {
            (tooLong ? choice.lookupsNotDrawn : choice.lookupsOverBudget).push_back(node);
        }
        const std::size_t taken = std::min(path.size(), left);
        for (std::size_t i = path.size(); i > path.size() - taken; --i) {
            draw(path[i - 1]);
            pathNodes.push_back(path[i - 1]);
        }
    }

    // Breadth first from the paths' children and the other trees' roots. What would be
    // queued past the budget could never be drawn, so the queue holds no more than it.
    std::deque<int> queue;
    auto largestFirst = [&](int a, int b) {
        return size[nodeIndex(a)] != size[nodeIndex(b)] ? size[nodeIndex(a)] > size[nodeIndex(b)]
                                                        : a < b;
    };
    auto queueChildren = [&](int p) {
        std::vector<int> undrawn;
        for (int c = children.first(p); c != ChildLists<int>::kNone; c = children.next(c)) {
            if (!drawn[nodeIndex(c)]) undrawn.push_back(c);
        }
        const std::size_t room = left > queue.size() ? left - queue.size() : 0;
        const std::size_t kept = std::min(room, undrawn.size());
        std::partial_sort(undrawn.begin(), undrawn.begin() + static_cast<std::ptrdiff_t>(kept),
                          undrawn.end(), largestFirst);
        queue.insert(queue.end(), undrawn.begin(),
                     undrawn.begin() + static_cast<std::ptrdiff_t>(kept));
    };
    for (const int p : pathNodes) queueChildren(p);
    std::vector<int> roots;
    for (int r = 0; r < N; ++r) {
        if (parentOf(r) == r && !drawn[nodeIndex(r)]) roots.push_back(r);
    }
    std::sort(roots.begin(), roots.end(), largestFirst);
    for (const int r : roots) {
        if (queue.size() >= left) break;
        queue.push_back(r);
    }
    while (left > 0 && !queue.empty()) {
        const int x = queue.front();
        queue.pop_front();
        draw(x);
        queueChildren(x);
    }

    for (int x = 0; x < N; ++x) {
        if (!drawn[nodeIndex(x)]) continue;
        choice.nodes.push_back(x);
        choice.treesDrawn += parentOf(x) == x ? 1 : 0;
    }
    // Under each drawn node, its subtree less the subtrees of its drawn children and itself.
    choice.hidden.resize(choice.nodes.size());
    auto drawnIndex = [&choice](int node) {
        return static_cast<std::size_t>(
            std::lower_bound(choice.nodes.begin(), choice.nodes.end(), node) -
            choice.nodes.begin());
    };
    for (std::size_t i = 0; i < choice.nodes.size(); ++i) {
        choice.hidden[i] += size[nodeIndex(choice.nodes[i])] - 1;
        const int p = parentOf(choice.nodes[i]);
        if (p != choice.nodes[i]) choice.hidden[drawnIndex(p)] -= size[nodeIndex(choice.nodes[i])];
    }
    for (const long long h : choice.hidden) choice.nodesHidden += h;
    std::sort(roots.begin(), roots.end());
    for (const int r : roots) {
        if (drawn[nodeIndex(r)]) continue;
        choice.nodesHidden += size[nodeIndex(r)];
        if (choice.trees.size() < kTreeMarks) {
            choice.trees.push_back({r, size[nodeIndex(r)]});
        } else if (choice.trees.size() == kTreeMarks) {
            choice.trees.push_back({-1, size[nodeIndex(r)]});
        } else {
            choice.trees.back().nodes += size[nodeIndex(r)];
        }
    }
    return choice;
}

}  // namespace unionfind
