// Choosing what a page draws: the lookups' paths, then breadth first, within its budget.

#include "forest/draw/page/page_choice.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "forest/draw/child_lists.hpp"

namespace unionfind {
namespace {

// The steps of choosing what a page draws of a forest larger than its budget, over what they
// share: which nodes are drawn so far, and how much of the budget is left. Nodes are drawn
// generation by generation: the lookups' paths, then their other children and the roots of the
// other trees, then the children of those, each generation in the order of the one before,
// each node's children the largest first, as far as the budget lasts. That is a breadth-first
// walk, each node drawn as it is queued.
class Chooser {
  public:
    Chooser(const std::vector<int>& parents, const std::vector<int>& size, std::size_t mostNodes,
            int generationsByPasses)
        : parents_(parents),
          size_(size),
          mostNodes_(mostNodes),
          left_(mostNodes),
          passesLeft_(generationsByPasses),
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

    // Then the generations after the paths, as far as the budget lasts.
    void drawBreadthFirst() {
        std::vector<int> generation = drawChildrenOf(pathNodes_);
        rootsLeft_ = rootsNotDrawn();
        std::vector<int> roots = rootsLeft_;
        std::sort(roots.begin(), roots.end(), [this](int a, int b) { return largestFirst(a, b); });
        for (const int r : roots) {
            if (left_ == 0) break;
            draw(r);
            generation.push_back(r);
        }
        while (left_ > 0 && !generation.empty()) generation = drawChildrenOf(generation);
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

    // The children of the nodes given, not drawn yet, in the nodes' order, each node's the
    // largest first, as many as the budget leaves room for: drawn, and returned in that order.
    // The first generations are found by passes over every node, which need a bit a node; but
    // a forest whose generations stay narrow, as a deep one's do, would take a pass for each,
    // so after a generation no wider than the one before, or a few generations, each node's
    // children are listed once, at 8 bytes a node, for the rest.
    std::vector<int> drawChildrenOf(const std::vector<int>& nodes) {
        if (nodes.empty() || left_ == 0) return {};
        const bool byPasses = !children_ && passesLeft_ > 0 && nodes.size() > lastWidth_;
        lastWidth_ = nodes.size();
        if (byPasses) {
            --passesLeft_;
            return drawChildrenByPasses(nodes);
        }
        if (!children_) {
            children_.emplace(static_cast<int>(parents_.size()),
                              [this](int x) { return parentOf(x); });
        }
        std::vector<int> drawnNow;
        std::vector<int> undrawn;
        for (const int p : nodes) {
            undrawn.clear();
            for (int c = children_->first(p); c != ChildLists<int>::kNone; c = children_->next(c)) {
                if (!isDrawn(c)) undrawn.push_back(c);
            }
            drawLargest(undrawn, std::min(left_, undrawn.size()), drawnNow);
        }
        return drawnNow;
    }

    // The same by passes over every node, which gather the given nodes' undrawn children with
    // the index of their parent in nodes; if more than a few times the budget turn up, a first
    // pass only counts them, which sets how many of each the budget takes, and a second
    // gathers those. Only the node whose children the budget runs out on keeps some back, its
    // smallest.
    std::vector<int> drawChildrenByPasses(const std::vector<int>& nodes) {
        std::vector<int> ascending(nodes);
        std::sort(ascending.begin(), ascending.end());
        std::vector<std::uint32_t> orderOf(nodes.size());  // by rank: the index in nodes
        const auto rank = [&ascending](int node) {
            return static_cast<std::size_t>(
                std::lower_bound(ascending.begin(), ascending.end(), node) - ascending.begin());
        };
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            orderOf[rank(nodes[i])] = static_cast<std::uint32_t>(i);
        }
        std::vector<std::uint64_t> isGiven((parents_.size() + 63) / 64, 0);
        for (const int p : nodes) isGiven[nodeIndex(p) / 64] |= std::uint64_t{1} << (p % 64);
        // Each undrawn child of a given node, with the index of its parent in nodes, until
        // visit returns false.
        const auto eachChild = [&](const auto& visit) {
            const int N = static_cast<int>(parents_.size());
            for (int c = 0; c < N; ++c) {
                const int p = parentOf(c);
                if (((isGiven[nodeIndex(p) / 64] >> (p % 64)) & 1) == 0 || p == c || isDrawn(c)) {
                    continue;
                }
                if (!visit(c, orderOf[rank(p)])) return;
            }
        };
        struct Child {
            std::uint32_t parent;  // its index in nodes
            int node;
        };
        std::vector<Child> found;
        const std::size_t mostFound = 4 * mostNodes_ + 4096;
        bool whole = true;
        eachChild([&](int c, std::uint32_t i) {
            found.push_back({i, c});
            whole = found.size() <= mostFound;
            return whole;
        });
        std::vector<std::size_t> undrawn(nodes.size(), 0);
        if (whole) {
            for (const Child& c : found) ++undrawn[c.parent];
        } else {
            found.clear();
            eachChild([&undrawn](int, std::uint32_t i) {
                ++undrawn[i];
                return true;
            });
        }
        std::vector<std::size_t> taken(nodes.size());
        for (std::size_t i = 0, room = left_; i < nodes.size(); ++i) {
            taken[i] = std::min(undrawn[i], room);
            room -= taken[i];
        }
        if (!whole) {
            eachChild([&](int c, std::uint32_t i) {
                if (taken[i] > 0) found.push_back({i, c});
                return true;
            });
        }
        // By parent, in the order of nodes: siblings in any order, as drawLargest sorts them.
        std::sort(found.begin(), found.end(),
                  [](const Child& a, const Child& b) { return a.parent < b.parent; });
        std::vector<int> drawnNow;
        std::vector<int> siblings;
        for (auto from = found.begin(); from != found.end();) {
            auto to = from;
            siblings.clear();
            for (; to != found.end() && to->parent == from->parent; ++to) {
                siblings.push_back(to->node);
            }
            drawLargest(siblings, taken[from->parent], drawnNow);
            from = to;
        }
        return drawnNow;
    }

    // Draws the count largest of some siblings, largest first, adding them to drawnNow.
    void drawLargest(std::vector<int>& siblings, std::size_t count, std::vector<int>& drawnNow) {
        const auto kept = siblings.begin() + static_cast<std::ptrdiff_t>(count);
        std::partial_sort(siblings.begin(), kept, siblings.end(),
                          [this](int a, int b) { return largestFirst(a, b); });
        for (auto c = siblings.begin(); c != kept; ++c) {
            draw(*c);
            drawnNow.push_back(*c);
        }
    }

    const std::vector<int>& parents_;
    const std::vector<int>& size_;
    std::size_t mostNodes_;
    std::size_t left_;
    int passesLeft_;                           // generations that may still be found by passes
    std::size_t lastWidth_ = 0;                // the nodes of the generation before
    std::optional<ChildLists<int>> children_;  // made once passes no longer pay
    std::vector<bool> drawn_;
    std::vector<int> pathNodes_;  // the nodes of the lookups' paths, as they were drawn
    std::vector<int> rootsLeft_;  // the roots not drawn before the breadth first, ascending
};

}  // namespace

PageChoice choosePageDrawing(const std::vector<int>& parents, const std::vector<int>& size,
                             const std::vector<LookedUp>& lookedUp, std::size_t mostNodes, bool all,
                             int generationsByPasses) {
    const int N = static_cast<int>(parents.size());
    PageChoice choice;
    if (all || static_cast<std::size_t>(N) <= mostNodes) {
        choice.nodes.resize(nodeIndex(N));
        for (int x = 0; x < N; ++x) choice.nodes[nodeIndex(x)] = x;
        choice.hidden.assign(nodeIndex(N), 0);
        for (int x = 0; x < N; ++x) choice.treesDrawn += parents[nodeIndex(x)] == x ? 1 : 0;
        return choice;
    }
    Chooser chooser(parents, size, mostNodes, generationsByPasses);
    chooser.drawLookupsPaths(lookedUp, choice);
    chooser.drawBreadthFirst();
    chooser.countDrawn(choice);
    chooser.countTreesLeftOut(choice);
    return choice;
}

}  // namespace unionfind
