// Checking a transcript's forest and measuring it, by the quick pass or the general way.

#include "forest/measure/forest_shape.hpp"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "common/huge_pages.hpp"
#include "common/threads.hpp"

namespace unionfind {
namespace {

// Checks every answer against the root that the listing leads to: the depths of the answers'
// nodes, in the order of the answers, or the first wrong answer. placeOf(node) is the node's
// Place, its depth 0 for a root.
template <typename PlaceOf>
[[nodiscard]] std::variant<std::vector<int>, TranscriptError> checkAnswers(
    const Transcript& transcript, const PlaceOf& placeOf) {
    const int N = static_cast<int>(transcript.parents.size());
    std::vector<int> depths;
    depths.reserve(transcript.answers.size());
    for (const Transcript::Answer& answer : transcript.answers) {
        auto said = [&answer] {
            return "the run answered root " + std::to_string(answer.root) + " for node " +
                   std::to_string(answer.node);
        };
        if (answer.node < 0 || answer.node >= N) {
            return TranscriptError{
                answer.line,
                said() + ", a node the listing does not have (" +
                    (N == 0 ? "it has none" : "its nodes are 0.." + std::to_string(N - 1)) + ")"};
        }
        const Place place = placeOf(answer.node);
        if (place.root != answer.root) {
            return TranscriptError{answer.line, said() + ", but the listing (line " +
                                                    std::to_string(transcript.listingLine) +
                                                    ") leads to root " +
                                                    std::to_string(place.root)};
        }
        depths.push_back(place.depth);
    }
    return depths;
}

// Counts a node of the given depth into the shape's depths, nodes in descending order.
void countDepthDescending(ForestShape& shape, int node, int depth, std::uint64_t& depthSum) {
    depthSum += static_cast<std::uint64_t>(depth);
    ++shape.nodesAtDepth[static_cast<std::size_t>(std::min(depth, ForestShape::kDepthsCounted))];
    if (depth >= shape.greatestDepth) {  // in descending order, the last one met is the lowest
        shape.greatestDepth = depth;
        shape.deepestNode = node;
    }
}

// Ahead of the node at hand, the place of a node's parent is fetched into the cache, as the
// parents are known in advance: in a forest far larger than the cache, waiting for it is most
// of the work. The place is fetched into the second-level cache only, which leaves the first
// level's few slots for misses free (the README has the figures). A parent outside the forest
// (to be refused) is fetched as the last node. Forced inline: a compiler that inlines it of its
// own choice may drop the fetch. The last node is worked out once, before the loop: the
// vector's size, read again at every node, took a register that the loop needs (five more
// instructions a node, counted).
constexpr int kFetchAhead = 32;

template <typename PlaceArray>
[[gnu::always_inline]] inline void fetchParentsPlace(const PlaceArray& places, const int* parents,
                                                     unsigned lastNode, int x) {
    if (x < kFetchAhead) return;
    const auto parent = static_cast<unsigned>(parents[nodeIndex(x - kFetchAhead)]);
    constexpr int kRead = 0;
    constexpr int kSecondLevel = 2;
    __builtin_prefetch(&places[std::min(parent, lastNode)], kRead, kSecondLevel);
}

// The quick pass's shape from the counts it made: the trees' sizes by their numbers, and the
// place of node 0.
void measureTrees(const std::vector<int>& rootOfTree, const std::vector<int>& treeSize,
                  std::uint16_t nodeZeroPlace, ForestShape& shape) {
    shape.trees = static_cast<int>(rootOfTree.size());
    if (shape.nodes > 0) shape.nodeZeroTreeSize = treeSize[nodeZeroPlace >> 8U];
    for (std::size_t t = 0; t < rootOfTree.size(); ++t) {
        if (treeSize[t] == 1) ++shape.oneNodeTrees;
        const bool lowerRoot = rootOfTree[t] < shape.largestTreeRoot || shape.largestTreeRoot < 0;
        if (treeSize[t] > shape.largestTreeSize ||
            (treeSize[t] == shape.largestTreeSize && lowerRoot)) {
            shape.largestTreeSize = treeSize[t];
            shape.largestTreeRoot = rootOfTree[t];
        }
    }
}

// A forest as unionfind's random wiring gives it, every parent at or above its node, with at
// most 256 trees and no node deeper than 255, is checked and measured in one descending pass
// over two bytes a node (a random wiring of two billion nodes has some 22 trees, 50 levels
// deep): each node's place is its depth in the low byte and its tree's number in the high
// one. Its shape, or the wrong answer it finds; nothing for any other listing, valid or not.
constexpr std::size_t kFewTrees = 256;
constexpr unsigned kShallow = 255;

[[nodiscard]] std::optional<MeasuredOrError> measureFewShallowTrees(const Transcript& transcript) {
    const std::vector<int>& parents = transcript.parents;
    const int N = static_cast<int>(parents.size());
    // Left unset: each place is written before it is read, a parent's before its children's.
    const std::unique_ptr<std::uint16_t[]> places(new std::uint16_t[parents.size()]);
    std::vector<int> rootOfTree;
    std::vector<int> treeSize;
    std::uint64_t depthSum = 0;
    ForestShape shape;
    shape.nodes = N;
    const auto lastNode = static_cast<unsigned>(parents.size() - 1);
    for (int x = N - 1; x >= 0; --x) {
        fetchParentsPlace(places, parents.data(), lastNode, x);
        const int p = parents[nodeIndex(x)];
        // p in x..N-1, the unsigned difference wrapping past it for a parent below x.
        if (static_cast<unsigned>(p) - static_cast<unsigned>(x) >= static_cast<unsigned>(N - x)) {
            return std::nullopt;
        }
        std::uint16_t place = 0;
        if (p == x) {
            if (rootOfTree.size() == kFewTrees) return std::nullopt;
            place = static_cast<std::uint16_t>(rootOfTree.size() << 8U);
            rootOfTree.push_back(x);
            treeSize.push_back(0);
        } else {
            place = places[nodeIndex(p)];
            if ((place & 0xFFU) == kShallow) return std::nullopt;
            ++place;
        }
        places[nodeIndex(x)] = place;
        countDepthDescending(shape, x, static_cast<int>(place & 0xFFU), depthSum);
        ++treeSize[place >> 8U];
    }
    shape.depthSum = depthSum;
    shape.meanDepth = N == 0 ? 0.0 : static_cast<double>(depthSum) / N;
    measureTrees(rootOfTree, treeSize, N > 0 ? places[0] : 0, shape);
    auto depths = checkAnswers(transcript, [&](int node) {
        const std::uint16_t place = places[nodeIndex(node)];
        return Place{static_cast<int>(place & 0xFFU), rootOfTree[place >> 8U]};
    });
    if (auto* error = std::get_if<TranscriptError>(&depths)) return MeasuredOrError(*error);
    return MeasuredOrError(MeasuredForest{shape, std::get<std::vector<int>>(std::move(depths))});
}

// The same pass on threads, for a forest in which every parent lies at or above its node. The
// nodes are taken in bands from the top down, each band as large as all above it (the first,
// a small one, on one thread), and each band split between the threads, which meet when it is
// done: a node's parent then lies in a band already placed, or, now and then, in its own band,
// above it, where the node's place comes from walking up out of the band. The trees are
// numbered as their roots are met, under a lock, as there are few.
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

// Every parent in 0..N-1, and the lowest node whose parent lies below it, which unionfind
// never wires (-1 for none).
struct ParentsChecked {
    std::optional<TranscriptError> error;
    int nodeWithParentBelow = -1;
};
ParentsChecked checkParentsInRange(const std::vector<int>& parents, std::size_t line) {
    const int N = static_cast<int>(parents.size());
    ParentsChecked checked;
    for (int x = 0; x < N; ++x) {
        const int p = parents[nodeIndex(x)];
        if (p < 0 || p >= N) {
            checked.error = TranscriptError{line, "node " + std::to_string(x) + "'s parent " +
                                                      std::to_string(p) + " lies outside 0.." +
                                                      std::to_string(N - 1)};
            return checked;
        }
        if (p < x && checked.nodeWithParentBelow < 0) checked.nodeWithParentBelow = x;
    }
    return checked;
}

// Each node's depth and root where every parent lies above its node: in descending order every
// parent is placed before its children, one step a node, and no cycle can form.
void placeParentsAbove(const std::vector<int>& parents, std::vector<Place>& places) {
    const auto lastNode = static_cast<unsigned>(parents.size() - 1);
    for (int x = static_cast<int>(parents.size()) - 1; x >= 0; --x) {
        fetchParentsPlace(places, parents.data(), lastNode, x);
        const int p = parents[nodeIndex(x)];
        if (p == x) {
            places[nodeIndex(x)] = Place{0, x};
        } else {
            const Place above = places[nodeIndex(p)];
            places[nodeIndex(x)] = Place{above.depth + 1, above.root};
        }
    }
}

// Each node's depth and root in any forest, or the cycle that makes it none. A walk climbs
// from a node until it meets a node already placed (or a root), marking the nodes it passes;
// meeting a mark again is a cycle. A second walk then writes the depths and the root down the
// same path.
[[nodiscard]] std::optional<TranscriptError> placeByWalks(const std::vector<int>& parents,
                                                          std::size_t line,
                                                          std::vector<Place>& places) {
    constexpr int kUnknown = -1;
    constexpr int kOnThisWalk = -2;
    const auto lastNode = static_cast<unsigned>(parents.size() - 1);
    for (int x = static_cast<int>(parents.size()) - 1; x >= 0; --x) {
        fetchParentsPlace(places, parents.data(), lastNode, x);
        if (places[nodeIndex(x)].depth != kUnknown) continue;
        int top = x;
        int steps = 0;
        while (places[nodeIndex(top)].depth == kUnknown && parents[nodeIndex(top)] != top) {
            places[nodeIndex(top)].depth = kOnThisWalk;
            top = parents[nodeIndex(top)];
            ++steps;
        }
        if (places[nodeIndex(top)].depth == kOnThisWalk) {
            return TranscriptError{line, "the links form a cycle through node " +
                                             std::to_string(top) +
                                             ", which unionfind never writes"};
        }
        if (places[nodeIndex(top)].depth == kUnknown)
            places[nodeIndex(top)] = Place{0, top};  // a new root
        const int root = places[nodeIndex(top)].root;
        int d = places[nodeIndex(top)].depth + steps;
        for (int node = x; node != top; node = parents[nodeIndex(node)])
            places[nodeIndex(node)] = {d--, root};
    }
    return std::nullopt;
}

// The shape of a forest whose every node is placed. A root's depth field counts its tree's
// nodes while this runs, and is its depth, 0, again when it returns.
void measurePlaces(const std::vector<int>& parents, std::vector<Place>& places,
                   ForestShape& shape) {
    const int N = static_cast<int>(parents.size());
    std::uint64_t depthSum = 0;
    for (int x = N - 1; x >= 0; --x) {
        const bool isRoot = parents[nodeIndex(x)] == x;
        const int depth = isRoot ? 0 : places[nodeIndex(x)].depth;
        countDepthDescending(shape, x, depth, depthSum);
        ++places[nodeIndex(isRoot ? x : places[nodeIndex(x)].root)].depth;
    }
    shape.depthSum = depthSum;
    shape.meanDepth = N == 0 ? 0.0 : static_cast<double>(depthSum) / N;
    for (int r = N - 1; r >= 0; --r) {
        if (parents[nodeIndex(r)] != r) continue;
        ++shape.trees;
        const int treeSize = places[nodeIndex(r)].depth;
        places[nodeIndex(r)].depth = 0;
        if (treeSize == 1) ++shape.oneNodeTrees;
        if (r == places[0].root) shape.nodeZeroTreeSize = treeSize;
        if (treeSize >= shape.largestTreeSize) {
            shape.largestTreeSize = treeSize;
            shape.largestTreeRoot = r;
        }
    }
}

}  // namespace

MeasuredOrError checkAndMeasure(const Transcript& transcript) {
    const bool large =
        transcript.parents.size() >= static_cast<std::size_t>(kMeasuredOnThreadsFrom);
    return checkAndMeasure(transcript, large ? processorsToRunOn() : 1);
}

MeasuredOrError checkAndMeasure(const Transcript& transcript, unsigned threads) {
    if (threads > 1 && transcript.parents.size() >= threads) {
        if (std::optional<MeasuredOrError> quick =
                BandedMeasure(transcript.parents, threads).measure(transcript)) {
            return *std::move(quick);
        }
    } else if (std::optional<MeasuredOrError> quick = measureFewShallowTrees(transcript)) {
        return *std::move(quick);
    }
    std::variant<PlacedForest, TranscriptError> placed = checkAndPlace(transcript);
    if (auto* error = std::get_if<TranscriptError>(&placed)) return std::move(*error);
    return std::get<PlacedForest>(std::move(placed)).measured;
}

std::variant<PlacedForest, TranscriptError> checkAndPlace(const Transcript& transcript) {
    const std::vector<int>& parents = transcript.parents;
    const std::size_t line = transcript.listingLine;
    const ParentsChecked checked = checkParentsInRange(parents, line);
    if (checked.error) return *checked.error;
    PlacedForest placed;
    std::vector<Place>& places = placed.places;
    constexpr int kUnknown = -1;
    places.assign(parents.size(), Place{kUnknown, kUnknown});
    if (checked.nodeWithParentBelow < 0) {
        placeParentsAbove(parents, places);
    } else if (auto cycle = placeByWalks(parents, line, places)) {
        return *std::move(cycle);
    }
    auto depths = checkAnswers(transcript, [&places](int node) { return places[nodeIndex(node)]; });
    if (auto* error = std::get_if<TranscriptError>(&depths)) return std::move(*error);
    placed.measured.lookupDepths = std::get<std::vector<int>>(std::move(depths));
    placed.measured.shape.nodes = static_cast<int>(parents.size());
    placed.measured.shape.nodeWithParentBelow = checked.nodeWithParentBelow;
    measurePlaces(parents, places, placed.measured.shape);
    return placed;
}

}  // namespace unionfind
