// The quick pass on threads: a forest measured in bands from the top node down.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "common/huge_pages.hpp"
#include "common/threads.hpp"
#include "forest/measure/quick_pass.hpp"

namespace unionfind {
namespace {

// The quick pass on threads, for a forest in which every parent lies at or above its node. The
// nodes are taken in bands from the top down: the first, a quarter of a thread's share, on one
// thread, each after it an eighth as large as all above it and split between the threads,
// which meet when it is done. A node's parent then lies in a band already placed, or, now and
// then, in its own band above it, where the node's place comes from walking up out of the
// band. The trees are numbered as their roots are met, under a lock, as there are few, so
// their numbers follow no order: the measures that pick a tree or a node among equals pick
// the lowest, as the pass on one thread does.
class BandedMeasure {
  public:
    BandedMeasure(const std::vector<int>& parents, unsigned threads)
        : parents_(parents),
          N_(static_cast<int>(parents.size())),
          threads_(threads),
          places_(new std::uint16_t[parents.size()]),
          counts_(threads) {
        askForHugePages(places_.get(), parents.size() * sizeof(std::uint16_t));
        int top = N_;
        int size = std::max(1, N_ / static_cast<int>(4 * threads));
        while (top > 0) {
            bands_.push_back({std::max(0, top - size), top});
            size = std::max(1, (N_ - bands_.back().first) / kBandShare);
            top = bands_.back().first;
        }
        rootOfTree_.reserve(kFewTrees);
    }

    // The shape, or the wrong answer found; nothing where the forest needs the general way.
    [[nodiscard]] std::optional<MeasuredOrError> measure(const Transcript& transcript) {
        const bool ran = runTogether(threads_, [this](unsigned t, Meeting& meeting) {
            makePagesPresent(places_.get(), nodeIndex(N_) * sizeof(std::uint16_t), t, threads_);
            meeting.meet();
            for (std::size_t b = 0; b < bands_.size(); ++b) {
                const int first = bands_[b].first;
                const int last = bands_[b].second;
                if (b == 0) {
                    if (t == 0) placeTopBand(first, last, counts_[t]);
                } else {
                    const auto share = [&](unsigned k) {
                        return first + static_cast<int>(static_cast<long long>(last - first) * k /
                                                        threads_);
                    };
                    placeBand(share(t), share(t + 1), last, counts_[t]);
                }
                meeting.meet();
            }
        });
        if (!ran || failed_) return std::nullopt;
        ForestShape shape;
        shape.nodes = N_;
        std::vector<int> treeSize(rootOfTree_.size());
        for (const Counts& counts : counts_) {
            shape.depthSum += counts.depthSum;
            for (std::size_t d = 0; d < shape.nodesAtDepth.size(); ++d) {
                shape.nodesAtDepth[d] += counts.nodesAtDepth[d];
            }
            for (std::size_t tree = 0; tree < treeSize.size(); ++tree) {
                treeSize[tree] += counts.treeSize[tree];
            }
            if (counts.deepestNode >= 0 &&
                (counts.greatestDepth > shape.greatestDepth || shape.deepestNode < 0 ||
                 (counts.greatestDepth == shape.greatestDepth &&
                  counts.deepestNode < shape.deepestNode))) {
                shape.greatestDepth = counts.greatestDepth;
                shape.deepestNode = counts.deepestNode;
            }
        }
        shape.meanDepth = static_cast<double>(shape.depthSum) / N_;
        measureTrees(rootOfTree_, treeSize, places_[0], shape);
        auto depths = checkAnswers(transcript, [&](int node) {
            const std::uint16_t place = places_[nodeIndex(node)];
            return Place{static_cast<int>(place & 0xFFU), rootOfTree_[place >> 8U]};
        });
        if (auto* error = std::get_if<TranscriptError>(&depths)) return MeasuredOrError(*error);
        return MeasuredOrError(
            MeasuredForest{shape, std::get<std::vector<int>>(std::move(depths))});
    }

  private:
    // Each band after the first holds an eighth as many nodes as all above it: a node's parent
    // then lies in its own band one time in sixteen or so, and the walk up out of it, which
    // the processor cannot run ahead of as it does the plain reading of a parent's place, stays
    // rare; more and smaller bands cost more meetings.
    static constexpr int kBandShare = 8;

    // What a thread counts of the nodes it places; kept apart, so that no two threads write
    // the same cache line.
    struct alignas(64) Counts {
        std::array<int, ForestShape::kDepthsCounted + 1> nodesAtDepth{};
        std::array<int, kFewTrees> treeSize{};
        std::uint64_t depthSum = 0;
        int greatestDepth = 0;
        int deepestNode = -1;  // the lowest of the deepest this thread placed

        void count(int node, std::uint16_t place) {
            const auto depth = static_cast<int>(place & 0xFFU);
            depthSum += static_cast<std::uint64_t>(depth);
            ++nodesAtDepth[static_cast<std::size_t>(std::min(depth, ForestShape::kDepthsCounted))];
            ++treeSize[place >> 8U];
            if (depth > greatestDepth || (depth == greatestDepth && node < deepestNode) ||
                deepestNode < 0) {
                greatestDepth = depth;
                deepestNode = node;
            }
        }
    };

    // The number of the tree whose root this is, numbered now if it is new; -1 past the few.
    int treeOf(int root) {
        const std::lock_guard<std::mutex> lock(treesLock_);
        const auto known = std::find(rootOfTree_.begin(), rootOfTree_.end(), root);
        if (known != rootOfTree_.end()) return static_cast<int>(known - rootOfTree_.begin());
        if (rootOfTree_.size() == kFewTrees) return -1;
        rootOfTree_.push_back(root);
        return static_cast<int>(rootOfTree_.size()) - 1;
    }

    // A place of the given depth in the given tree, or nothing past the shallow and the few.
    static std::optional<std::uint16_t> placeAt(int tree, unsigned depth) {
        if (tree < 0 || depth > kShallow) return std::nullopt;
        return static_cast<std::uint16_t>((static_cast<unsigned>(tree) << 8U) | depth);
    }

    // Whether p may be x's parent here: in x..N-1.
    bool fits(int x, int p) const {
        return static_cast<unsigned>(p) - static_cast<unsigned>(x) < static_cast<unsigned>(N_ - x);
    }

    // The top band, in descending order on one thread: every parent is placed before its node.
    void placeTopBand(int first, int last, Counts& counts) {
        const auto lastNode = static_cast<unsigned>(N_ - 1);
        for (int x = last - 1; x >= first; --x) {
            if (x - kFetchAhead >= first) fetchParentsPlace(places_, parents_.data(), lastNode, x);
            const int p = parents_[nodeIndex(x)];
            std::optional<std::uint16_t> place;
            if (!fits(x, p)) {
                place = std::nullopt;
            } else if (p == x) {
                place = placeAt(treeOf(x), 0);
            } else {
                const std::uint16_t above = places_[nodeIndex(p)];
                place = placeAt(above >> 8U, (above & 0xFFU) + 1);
            }
            if (!place) return fail();
            places_[nodeIndex(x)] = *place;
            counts.count(x, *place);
        }
    }

    // A thread's share first..last-1 of a band that ends at bandEnd, all above it placed.
    void placeBand(int first, int last, int bandEnd, Counts& counts) {
        if (failed_) return;
        for (int x = last - 1; x >= first; --x) {
            if (x - kFetchAhead >= first) fetchWhatItNeeds(x - kFetchAhead, bandEnd);
            if (x - kFetchAhead / 2 >= first) fetchTheWalksNextStep(x - kFetchAhead / 2, bandEnd);
            const std::optional<std::uint16_t> place = placeOf(x, bandEnd);
            if (!place) return fail();
            places_[nodeIndex(x)] = *place;
            counts.count(x, *place);
        }
    }

    // Fetches into the cache what placing node x will read: its parent's place where the
    // parent lies in a band above, or else the parent's own parent, where its walk goes on.
    [[gnu::always_inline]] void fetchWhatItNeeds(int x, int bandEnd) const {
        fetchForTheParent(static_cast<unsigned>(parents_[nodeIndex(x)]), bandEnd);
    }

    // The place of a parent in a band above, or the parent's own entry where it lies in the
    // band; a parent outside the forest (to be refused) is taken as the last node.
    [[gnu::always_inline]] void fetchForTheParent(unsigned parent, int bandEnd) const {
        const unsigned node = std::min(parent, static_cast<unsigned>(N_ - 1));
        constexpr int kRead = 0;
        constexpr int kSecondLevel = 2;
        if (node >= static_cast<unsigned>(bandEnd)) {
            __builtin_prefetch(&places_[node], kRead, kSecondLevel);
        } else {
            __builtin_prefetch(&parents_[node], kRead, kSecondLevel);
        }
    }

    // For a node whose parent lies in its own band, fetched half as far ahead: what its walk
    // reads at its second step, the parent's own entry having come in by then. Without it the
    // walks' second steps, one node in sixteen, waited for memory at every one.
    [[gnu::always_inline]] void fetchTheWalksNextStep(int x, int bandEnd) const {
        const auto parent = static_cast<unsigned>(parents_[nodeIndex(x)]);
        if (parent >= static_cast<unsigned>(bandEnd) || parent <= static_cast<unsigned>(x)) return;
        fetchForTheParent(static_cast<unsigned>(parents_[parent]), bandEnd);
    }

    // Node x's place, walking up from it until the walk leaves its band or meets a root.
    std::optional<std::uint16_t> placeOf(int x, int bandEnd) {
        int node = x;
        unsigned steps = 0;
        while (true) {
            const int p = parents_[nodeIndex(node)];
            if (!fits(node, p) || steps > kShallow) return std::nullopt;
            if (p == node) return placeAt(treeOf(node), steps);
            ++steps;
            if (p >= bandEnd) {
                const std::uint16_t above = places_[nodeIndex(p)];
                return placeAt(above >> 8U, (above & 0xFFU) + steps);
            }
            node = p;
        }
    }

    void fail() { failed_ = true; }

    const std::vector<int>& parents_;
    const int N_;
    const unsigned threads_;
    // Left unset: each place is written before it is read, in a band before those below it.
    const std::unique_ptr<std::uint16_t[]> places_;
    std::vector<std::pair<int, int>> bands_;  // first..last-1, from the top down
    std::vector<Counts> counts_;              // by thread
    std::mutex treesLock_;
    std::vector<int> rootOfTree_;
    std::atomic<bool> failed_{false};
};

}  // namespace

std::optional<MeasuredOrError> measureInBands(const Transcript& transcript, unsigned threads) {
    return BandedMeasure(transcript.parents, threads).measure(transcript);
}

}  // namespace unionfind
