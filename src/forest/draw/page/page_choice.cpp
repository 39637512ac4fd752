// Choosing what a page draws: the lookups' paths, then breadth first, within its budget.

#include "forest/draw/page/page_choice.hpp"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

#include "forest/draw/child_lists.hpp"

namespace unionfind {
namespace {

// The steps of choosing what a page draws of a forest larger than its budget, over what they
// share: which nodes are drawn so far, and how much of the budget is left.
class Chooser {
  public:
    Chooser(const std::vector<int>& parents, const std::vector<int>& size, std::size_t mostNodes)
        : parents_(parents),
          size_(size),
          mostNodes_(mostNodes),
          left_(mostNodes),
          children_(static_cast<int>(parents.size()),
                    [&parents](int x) { return parents[nodeIndex(x)]; }),
          drawn_(parents.size(), false) {}

    // Each lookup's path whole, in the order of the lookups, as far as the budget lasts; the
    // lookups not drawn whole are told in choice, each with why. Once the budget is spent a
    // lookup costs no walk.
    void drawLookupsPaths(const std::vector<LookedUp>& lookedUp, PageChoice& choice) {
        for (const LookedUp& lookup : lookedUp) {
            const int node = lookup.node;
            if (isDrawn(node)) continue;  // with its whole path, which is drawn too
            const bool tooLong = static_cast<std::size_t>(lookup.depth) >= mostNodes_;
            std::vector<int>& notWhole =
                tooLong ? choice.lookupsNotDrawn : choice.lookupsOverBudget;
            if (left_ == 0) {
                notWhole.push_back(node);
                continue;
            }
            std::vector<int> path;  // the part not drawn yet, from the node up
            for (int x = node; !isDrawn(x); x = parentOf(x)) {
                path.push_back(x);
                if (parentOf(x) == x) break;
            }
            if (path.size() > left_) notWhole.push_back(node);
            const std::size_t taken = std::min(path.size(), left_);
            for (std::size_t i = path.size(); i > path.size() - taken; --i) {
                draw(path[i - 1]);
                pathNodes_.push_back(path[i - 1]);
            }
        }
    }

    // Then, breadth first, the children of the paths' nodes and the roots of the other trees,
    // the largest subtree first among siblings and the largest tree first among roots. What
    // would be queued past the budget could never be drawn, so the queue holds no more than
    // it.
    void drawBreadthFirst() {
        for (const int p : pathNodes_) queueChildren(p);
        rootsLeft_ = rootsNotDrawn();
        std::vector<int> roots = rootsLeft_;
        std::sort(roots.begin(), roots.end(), [this](int a, int b) { return largestFirst(a, b); });
        for (const int r : roots) {
            if (queue_.size() >= left_) break;
            queue_.push_back(r);
        }
        while (left_ > 0 && !queue_.empty()) {
            const int x = queue_.front();
            queue_.pop_front();
            draw(x);
            queueChildren(x);
        }
    }

    // The nodes drawn, ascending, and under each what it leaves out: its subtree less itself
    // and the subtrees of its drawn children.
    void countDrawn(PageChoice& choice) const {
        const int N = static_cast<int>(parents_.size());
        for (int x = 0; x < N; ++x) {
            if (!isDrawn(x)) continue;
            choice.nodes.push_back(x);
            choice.treesDrawn += parentOf(x) == x ? 1 : 0;
        }
        choice.hidden.resize(choice.nodes.size());
        auto drawnIndex = [&choice](int node) {
            return static_cast<std::size_t>(
                std::lower_bound(choice.nodes.begin(), choice.nodes.end(), node) -
                choice.nodes.begin());
        };
        for (std::size_t i = 0; i < choice.nodes.size(); ++i) {
            choice.hidden[i] += sizeOf(choice.nodes[i]) - 1;
            const int p = parentOf(choice.nodes[i]);
            if (p != choice.nodes[i]) choice.hidden[drawnIndex(p)] -= sizeOf(choice.nodes[i]);
        }
        for (const long long h : choice.hidden) choice.nodesHidden += h;
    }

    // The trees left out whole, in ascending order of their roots, past kTreeMarks together.
    void countTreesLeftOut(PageChoice& choice) const {
        for (const int r : rootsLeft_) {
            if (isDrawn(r)) continue;
            choice.nodesHidden += sizeOf(r);
            if (choice.trees.size() < kTreeMarks) {
                choice.trees.push_back({r, sizeOf(r)});
            } else if (choice.trees.size() == kTreeMarks) {
                choice.trees.push_back({-1, sizeOf(r)});
            } else {
                choice.trees.back().nodes += sizeOf(r);
            }
        }
    }

  private:
    int parentOf(int x) const { return parents_[nodeIndex(x)]; }
    int sizeOf(int x) const { return size_[nodeIndex(x)]; }
    bool isDrawn(int x) const { return drawn_[nodeIndex(x)]; }
    void draw(int x) {
        drawn_[nodeIndex(x)] = true;
        --left_;
    }
    bool largestFirst(int a, int b) const {
        return sizeOf(a) != sizeOf(b) ? sizeOf(a) > sizeOf(b) : a < b;
    }

    std::vector<int> rootsNotDrawn() const {
        std::vector<int> roots;
        const int N = static_cast<int>(parents_.size());
        for (int r = 0; r < N; ++r) {
            if (parentOf(r) == r && !isDrawn(r)) roots.push_back(r);
        }
        return roots;
    }

    // The children of p not drawn yet, as many of the largest as the budget leaves room for.
    void queueChildren(int p) {
        std::vector<int> undrawn;
        for (int c = children_.first(p); c != ChildLists<int>::kNone; c = children_.next(c)) {
            if (!isDrawn(c)) undrawn.push_back(c);
        }
        const std::size_t room = left_ > queue_.size() ? left_ - queue_.size() : 0;
        const auto kept = static_cast<std::ptrdiff_t>(std::min(room, undrawn.size()));
        std::partial_sort(undrawn.begin(), undrawn.begin() + kept, undrawn.end(),
                          [this](int a, int b) { return largestFirst(a, b); });
        queue_.insert(queue_.end(), undrawn.begin(), undrawn.begin() + kept);
    }

    const std::vector<int>& parents_;
    const std::vector<int>& size_;
    std::size_t mostNodes_;
    std::size_t left_;
    ChildLists<int> children_;
    std::vector<bool> drawn_;
    std::vector<int> pathNodes_;  // the nodes of the lookups' paths, as they were drawn
    std::vector<int> rootsLeft_;  // the roots not drawn before the breadth first, ascending
    std::deque<int> queue_;
};

}  // namespace

std::vector<int> subtreeSizes(const std::vector<int>& parents) {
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

PageChoice choosePageDrawing(const std::vector<int>& parents, const std::vector<int>& size,
                             const std::vector<LookedUp>& lookedUp, std::size_t mostNodes,
                             bool all) {
    const int N = static_cast<int>(parents.size());
    PageChoice choice;
    if (all || static_cast<std::size_t>(N) <= mostNodes) {
        choice.nodes.resize(nodeIndex(N));
        for (int x = 0; x < N; ++x) choice.nodes[nodeIndex(x)] = x;
        choice.hidden.assign(nodeIndex(N), 0);
        for (int x = 0; x < N; ++x) choice.treesDrawn += parents[nodeIndex(x)] == x ? 1 : 0;
        return choice;
    }
    Chooser chooser(parents, size, mostNodes);
    chooser.drawLookupsPaths(lookedUp, choice);
    chooser.drawBreadthFirst();
    chooser.countDrawn(choice);
    chooser.countTreesLeftOut(choice);
    return choice;
}

}  // namespace unionfind
