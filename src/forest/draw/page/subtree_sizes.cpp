// Counting each node's subtree, and keeping the largest for the page's overview as they come.

#include "forest/draw/page/subtree_sizes.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "forest/read/transcript.hpp"

namespace unionfind {
namespace {

// The subtrees offered, in ascending order of their nodes, that the overview may carry: those
// of at least its share, cut back to the kOverviewBars largest whenever half as many again are
// kept, so that however many are offered (every node of a chain is), they take little room.
class LargestKept {
  public:
    // The room for all it keeps is had at once (and taken by the system only as it fills), as
    // moving them as they grow cost a fifth of the pass.
    // size is the size of each node's subtree, whole for every node offered.
    explicit LargestKept(const std::vector<int>& size)
        : size_(size),
          least_(static_cast<int>(size.size() / kOverviewShare +
                                  (size.size() % kOverviewShare != 0 ? 1 : 0))) {
        kept_.reserve(std::min(size.size(), kMostKept));
    }

    // The least size that may be kept from now on: a subtree smaller than that need not be
    // offered.
    int least() const { return least_; }

    // Keeps a subtree of at least least(); returns least() again, which it may raise.
    int offer(int node, int siblingsBefore) {
        kept_.push_back({node, siblingsBefore});
        if (kept_.size() == kMostKept) cut();
        return least_;
    }

    std::vector<LargeSubtree> take() {
        if (kept_.size() > kOverviewBars) cut();
        return std::move(kept_);
    }

  private:
    // Keeps the kOverviewBars largest, in place. A subtree offered later has a higher node, so
    // from then on only one larger than the smallest kept is kept.
    void cut() {
        LargestCut cut = largestCut(kept_, size_, kOverviewBars);
        const auto end = std::remove_if(kept_.begin(), kept_.end(), [&](const LargeSubtree& s) {
            return !cut.takes(size_[nodeIndex(s.node)]);
        });
        kept_.erase(end, kept_.end());
        least_ = cut.smallest + 1;
    }

    // Cut back at half as many again: each cut drops a third of those kept at least, so the
    // cuts take time in proportion to the subtrees offered.
    static constexpr std::size_t kMostKept = kOverviewBars + kOverviewBars / 2;

    const std::vector<int>& size_;
    int least_;
    std::vector<LargeSubtree> kept_;
};

// The pass in node order fetches the size of a parent this many nodes ahead into the cache:
// parents a little above their nodes are the most, so a short distance fetches what is there
// already, and only this far does the fetch keep ahead of the waiting (measured at 10^7
// nodes: 32 ahead saved a seventh of the pass, 256 half).
constexpr int kFetchAhead = 256;

}  // namespace

LargestCut largestCut(const std::vector<LargeSubtree>& subtrees, const std::vector<int>& size,
                      std::size_t most) {
    if (subtrees.size() <= most) return {0, 0};
    if (most == 0) return {std::numeric_limits<int>::max(), 0};
    std::vector<int> sizes;
    sizes.reserve(subtrees.size());
    for (const LargeSubtree& s : subtrees) sizes.push_back(size[nodeIndex(s.node)]);
    const auto last = sizes.begin() + static_cast<std::ptrdiff_t>(most - 1);
    std::nth_element(sizes.begin(), last, sizes.end(), std::greater<>());
    const int smallest = *last;
    const auto larger = static_cast<std::size_t>(
        std::count_if(sizes.begin(), last, [smallest](int s) { return s > smallest; }));
    return {smallest, most - larger};
}

namespace {

// The sizes, and the largest, in one pass in node order while every parent lies at or above
// its node: whether that held for every node (else the sizes are only partly counted).
bool sizesInNodeOrder(const std::vector<int>& parents, SubtreeSizes& sizes) {
    const int N = static_cast<int>(parents.size());
    LargestKept largest(sizes.size);
    int least = largest.least();  // apart, so that it stays in a register
    int rootsBefore = 0;          // the nodes of the roots so far
    int x = 0;
    // The arrays by their first elements, which the compiler would otherwise read again after
    // each subtree kept.
    int* const sizeAt = sizes.size.data();
    const int* const parentAt = parents.data();
    for (; x < N && parentAt[x] >= x; ++x) {
        if (x < N - kFetchAhead) {
            constexpr int kWrite = 1;
            constexpr int kSecondLevel = 2;
            __builtin_prefetch(&sizeAt[parentAt[x + kFetchAhead]], kWrite, kSecondLevel);
        }
        // Every child of x lies below it, so its size is whole now, and so are those of its
        // siblings before it, which its parent holds so far.
        const int p = parentAt[x];
        const int s = sizeAt[x];
        if (p == x) {
            if (s >= least) least = largest.offer(x, rootsBefore);
            rootsBefore += s;
        } else {
            if (s >= least) least = largest.offer(x, sizeAt[p] - 1);
            sizeAt[p] += s;
        }
    }
    if (x < N) return false;
    sizes.largest = largest.take();
    return true;
}

// The sizes of any forest, leaves first, each node once all its children are counted; then a
// pass for the largest.
void sizesLeavesFirst(const std::vector<int>& parents, SubtreeSizes& sizes) {
    const int N = static_cast<int>(parents.size());
    auto parentOf = [&](int node) { return parents[nodeIndex(node)]; };
    std::vector<int>& size = sizes.size;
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
    // Every count is 0 again: the same room now holds the nodes of each node's children so far.
    std::vector<int>& childrenBefore = childrenLeft;
    LargestKept largest(size);
    int rootsBefore = 0;
    for (int y = 0; y < N; ++y) {
        const int p = parentOf(y);
        int& before = p == y ? rootsBefore : childrenBefore[nodeIndex(p)];
        if (size[nodeIndex(y)] >= largest.least()) largest.offer(y, before);
        before += size[nodeIndex(y)];
    }
    sizes.largest = largest.take();
}

}  // namespace

SubtreeSizes subtreeSizes(const std::vector<int>& parents) {
    SubtreeSizes sizes{std::vector<int>(parents.size(), 1), {}};
    if (!sizesInNodeOrder(parents, sizes)) sizesLeavesFirst(parents, sizes);
    return sizes;
}

}  // namespace unionfind
