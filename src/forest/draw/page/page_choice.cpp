// Choosing what a page draws: the lookups' paths, then breadth first, within its budget.

#include "forest/draw/page/page_choice.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "forest/draw/child_lists.hpp"

namespace unionfind {
namespace {

// A node's generation in a byte: placed or not, and up to kFarthest, which stands for that
// many or more.
constexpr std::uint8_t kUnplaced = 255;
constexpr std::uint8_t kFarthest = 254;
// The walks fetch the generation of a parent this many nodes ahead into the cache, as the
// sizes do theirs.
constexpr int kFetchAhead = 64;

// Whether a comes before b among siblings, the largest subtree first, of one size the lower
// node first.
bool largestFirst(const std::vector<int>& size, int a, int b) {
    const int sizeA = size[nodeIndex(a)];
    const int sizeB = size[nodeIndex(b)];
    return sizeA != sizeB ? sizeA > sizeB : a < b;
}

// Each node's generation in a byte, with how many each generation holds and the roots not
// drawn (all in generation 1).
struct Generations {
    std::vector<std::uint8_t> of;  // by node
    // Counted in four parts, by node, so that a count is seldom raised again before it is
    // written back.
    std::array<std::array<std::size_t, kFarthest + 1>, 4> counted{};
    std::vector<int> roots;
    std::size_t count(unsigned g) const {
        return counted[0][g] + counted[1][g] + counted[2][g] + counted[3][g];
    }
};

// 0 for the paths' nodes, 1 for their other children and the other roots, and one more than
// its parent's for the rest, up to kFarthest: a pass that walks up from each node to the
// nearest node placed (in node order from the last, every parent above its node is placed
// first, so each walk takes one step, the first case below).
Generations placeGenerations(const std::vector<int>& parents, const std::vector<int>& pathNodes) {
    const int N = static_cast<int>(parents.size());
    Generations generations;
    generations.of.assign(parents.size(), kUnplaced);
    for (const int x : pathNodes) generations.of[nodeIndex(x)] = 0;
    auto& counted = generations.counted;
    // The arrays by their first elements: a byte written could be anything to the compiler,
    // which would read the vectors' places again after each.
    const int* const parentAt = parents.data();
    std::uint8_t* const generationAt = generations.of.data();
    for (int x = N - 1; x >= 0; --x) {
        if (x >= kFetchAhead) __builtin_prefetch(&generationAt[parentAt[x - kFetchAhead]]);
        if (generationAt[x] != kUnplaced) continue;
        const int p = parentAt[x];
        if (p != x && generationAt[p] != kUnplaced) {
            const auto g =
                static_cast<std::uint8_t>(std::min(generationAt[p] + 1U, unsigned{kFarthest}));
            generationAt[x] = g;
            ++counted[nodeIndex(x) % 4][g];
            continue;
        }
        int top = x;
        int steps = 0;
        while (generationAt[top] == kUnplaced && parentAt[top] != top) {
            top = parentAt[top];
            ++steps;
        }
        if (generationAt[top] == kUnplaced) {  // a root not drawn
            generationAt[top] = 1;
            ++counted[nodeIndex(top) % 4][1];
            generations.roots.push_back(top);
        }
        const unsigned above = generationAt[top];
        for (int y = x, d = steps; d > 0; y = parentAt[y], --d) {
            const auto g = static_cast<std::uint8_t>(
                std::min(above + static_cast<unsigned>(d), unsigned{kFarthest}));
            generationAt[y] = g;
            ++counted[nodeIndex(y) % 4][g];
        }
    }
    return generations;
}

// A node and its parent.
struct Link {
    int parent;
    int node;
};

// By parent, and each parent's children the largest first.
void sortBySiblings(std::vector<Link>& links, const std::vector<int>& size) {
    std::sort(links.begin(), links.end(), [&size](const Link& a, const Link& b) {
        return a.parent != b.parent ? a.parent < b.parent : largestFirst(size, a.node, b.node);
    });
}

// Some of a list of links, to loop over.
struct LinkRange {
    std::vector<Link>::const_iterator from;
    std::vector<Link>::const_iterator to;
    std::vector<Link>::const_iterator begin() const { return from; }
    std::vector<Link>::const_iterator end() const { return to; }
};

// The children of a node among links sorted by their parents.
LinkRange childrenAmong(const std::vector<Link>& links, int parent) {
    const auto [from, to] =
        std::equal_range(links.begin(), links.end(), Link{parent, 0},
                         [](const Link& a, const Link& b) { return a.parent < b.parent; });
    return {from, to};
}

// The links of the generations before the last, and of the last only where holdLast (else
// none): each node of them with its parent, the roots apart, in node order.
struct GenerationLinks {
    std::vector<Link> whole;
    std::vector<Link> last;
};
GenerationLinks linksOfGenerations(const std::vector<int>& parents,
                                   const std::vector<std::uint8_t>& generation, unsigned last,
                                   bool holdLast) {
    const int N = static_cast<int>(parents.size());
    const int* const parentAt = parents.data();
    const std::uint8_t* const generationAt = generation.data();
    GenerationLinks links;
    for (int x = 0; x < N; ++x) {
        if (x % 8 == 0 && x + 8 <= N && last < 128) {
            // Eight generations at once: whether any is last or less, by the borrow that a byte
            // below last + 1 leaves in its top bit (none can reach 128 here).
            std::uint64_t eight = 0;
            std::memcpy(&eight, generationAt + x, sizeof eight);
            constexpr std::uint64_t kOnes = ~std::uint64_t{0} / 255;
            if (((eight - kOnes * (last + 1)) & ~eight & (kOnes * 128)) == 0) {
                x += 7;
                continue;
            }
        }
        const unsigned g = generationAt[x];
        if (g == 0 || g > last || parentAt[x] == x) continue;
        if (g < last) {
            links.whole.push_back({parentAt[x], x});
        } else if (holdLast) {
            links.last.push_back({parentAt[x], x});
        }
    }
    return links;
}

// The nodes of generation g, with their parents, too many to hold, of which the budget, left,
// reaches those of the first parents given: a pass counts each parent's, which tells the
// parents that the budget reaches, in their order, and a second gathers theirs.
std::vector<Link> linksReached(const std::vector<int>& forest,
                               const std::vector<std::uint8_t>& generation, unsigned g,
                               const std::vector<int>& parents, std::size_t left) {
    std::vector<int> ascending(parents);
    std::sort(ascending.begin(), ascending.end());
    const auto rank = [&ascending](int node) {
        return static_cast<std::size_t>(std::lower_bound(ascending.begin(), ascending.end(), node) -
                                        ascending.begin());
    };
    const int N = static_cast<int>(forest.size());
    const auto eachNode = [&](const auto& visit) {
        for (int x = 0; x < N; ++x) {
            const int parent = forest[nodeIndex(x)];
            if (generation[nodeIndex(x)] == g && parent != x) visit(x, rank(parent));
        }
    };
    std::vector<std::size_t> children(parents.size(), 0);  // by rank
    eachNode([&children](int, std::size_t r) { ++children[r]; });
    std::vector<bool> reached(parents.size(), false);  // by rank
    std::size_t room = left;
    for (const int p : parents) {
        if (room == 0) break;
        reached[rank(p)] = true;
        room -= std::min(room, children[rank(p)]);
    }
    std::vector<Link> links;
    eachNode([&](int x, std::size_t r) {
        if (reached[r]) links.push_back({forest[nodeIndex(x)], x});
    });
    return links;
}

// The steps of choosing what a page draws of a forest larger than its budget, over what they
// share: which nodes are drawn so far, and how much of the budget is left. Nodes are drawn
// generation by generation: the lookups' paths, then their other children and the roots of the
// other trees, then the children of those, each generation in the order of the one before,
// each node's children the largest first, as far as the budget lasts. That is a breadth-first
// walk, each node drawn as it is queued.
class Chooser {
  public:
    Chooser(const std::vector<int>& parents, const std::vector<int>& size, std::size_t mostNodes)
        : parents_(parents),
          size_(size),
          mostNodes_(mostNodes),
          left_(mostNodes),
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

    // Then the generations after the paths, as far as the budget lasts: found from each node's
    // generation where that takes few enough (as in any forest but a deep and narrow one),
    // else from each node's children, listed once.
    void drawBreadthFirst(BreadthFirst way) {
        if (way == BreadthFirst::byGenerations && drawByGenerations()) return;
        std::vector<int> generation = drawChildrenOf(pathNodes_);
        rootsLeft_ = rootsNotDrawn();
        std::vector<int> roots = rootsLeft_;
        std::sort(roots.begin(), roots.end(),
                  [this](int a, int b) { return largestFirst(size_, a, b); });
        for (const int r : roots) {
            if (left_ == 0) break;
            draw(r);
            generation.push_back(r);
        }
        while (left_ > 0 && !generation.empty()) generation = drawChildrenOf(generation);
    }

    // The nodes drawn, in the order drawn.
    const std::vector<int>& drawnNodes() const { return drawnNodes_; }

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
        drawnNodes_.push_back(x);
        --left_;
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
    std::vector<int> drawChildrenOf(const std::vector<int>& nodes) {
        if (nodes.empty() || left_ == 0) return {};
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

    // The breadth first from each node's generation. The generations before the one the budget
    // runs out on are drawn whole, which a pass gathers with the last one's nodes, and then
    // drawn in the order of the breadth first. False, and nothing drawn, where the budget would
    // reach past the generations a byte tells apart.
    bool drawByGenerations() {
        Generations generations = placeGenerations(parents_, pathNodes_);
        const auto countOf = [&generations](unsigned g) { return generations.count(g); };
        std::vector<int> roots = std::move(generations.roots);
        // The generation the budget runs out on, all those before it drawn whole.
        unsigned last = 1;
        std::size_t before = 0;
        for (; last < kFarthest && before + countOf(last) < left_; ++last) before += countOf(last);
        if (last == kFarthest) return false;
        std::sort(roots.begin(), roots.end());
        rootsLeft_ = roots;
        if (last > 1) {  // all drawn, the largest first; else as many as the budget leaves
            std::sort(roots.begin(), roots.end(),
                      [this](int a, int b) { return largestFirst(size_, a, b); });
        }
        // Each node of those generations with its parent (the roots apart), the last
        // generation's only where few enough to hold, else only those of the parents that the
        // budget reaches.
        const bool holdLast = countOf(last) <= 4 * mostNodes_ + 4096;
        GenerationLinks links = linksOfGenerations(parents_, generations.of, last, holdLast);
        sortBySiblings(links.whole, size_);
        // The generations before the last, from the paths' nodes down.
        std::vector<int> parentsOfNext = pathNodes_;
        for (unsigned g = 1; g < last; ++g) {
            std::vector<int> next;
            for (const int p : parentsOfNext) {
                for (const Link& c : childrenAmong(links.whole, p)) {
                    draw(c.node);
                    next.push_back(c.node);
                }
            }
            if (g == 1) {
                for (const int r : roots) {
                    draw(r);
                    next.push_back(r);
                }
            }
            parentsOfNext = std::move(next);
        }
        if (!holdLast)
            links.last = linksReached(parents_, generations.of, last, parentsOfNext, left_);
        sortBySiblings(links.last, size_);
        std::vector<int> drawnNow;
        std::vector<int> siblings;
        for (const int p : parentsOfNext) {
            siblings.clear();
            for (const Link& c : childrenAmong(links.last, p)) siblings.push_back(c.node);
            drawLargest(siblings, std::min(left_, siblings.size()), drawnNow);
        }
        if (last == 1) drawLargest(roots, std::min(left_, roots.size()), drawnNow);
        return true;
    }

    // Draws the count largest of some siblings, largest first, adding them to drawnNow.
    void drawLargest(std::vector<int>& siblings, std::size_t count, std::vector<int>& drawnNow) {
        const auto kept = siblings.begin() + static_cast<std::ptrdiff_t>(count);
        std::partial_sort(siblings.begin(), kept, siblings.end(),
                          [this](int a, int b) { return largestFirst(size_, a, b); });
        for (auto c = siblings.begin(); c != kept; ++c) {
            draw(*c);
            drawnNow.push_back(*c);
        }
    }

    const std::vector<int>& parents_;
    const std::vector<int>& size_;
    std::size_t mostNodes_;
    std::size_t left_;
    std::optional<ChildLists<int>> children_;  // where the generations do not tell
    std::vector<bool> drawn_;
    std::vector<int> drawnNodes_;  // in the order drawn
    std::vector<int> pathNodes_;   // the nodes of the lookups' paths, as they were drawn
    std::vector<int> rootsLeft_;   // the roots not drawn before the breadth first, ascending
};

// The nodes drawn, ascending, and under each what it leaves out: its subtree less itself and
// the subtrees of its drawn children.
void countDrawn(const std::vector<int>& parents, const std::vector<int>& size,
                const std::vector<int>& drawn, PageChoice& choice) {
    choice.nodes = drawn;
    std::sort(choice.nodes.begin(), choice.nodes.end());
    const auto parentOf = [&parents](int x) { return parents[nodeIndex(x)]; };
    const auto sizeOf = [&size](int x) { return size[nodeIndex(x)]; };
    for (const int x : choice.nodes) choice.treesDrawn += parentOf(x) == x ? 1 : 0;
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

}  // namespace

PageChoice choosePageDrawing(const std::vector<int>& parents, const std::vector<int>& size,
                             const std::vector<LookedUp>& lookedUp, std::size_t mostNodes, bool all,
                             BreadthFirst way) {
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
    chooser.drawBreadthFirst(way);
    countDrawn(parents, size, chooser.drawnNodes(), choice);
    chooser.countTreesLeftOut(choice);
    return choice;
}

}  // namespace unionfind
