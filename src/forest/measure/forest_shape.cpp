// Checking a transcript's forest and measuring it, by the quick pass or the general way.

#include "forest/measure/forest_shape.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "common/threads.hpp"
#include "forest/measure/quick_pass.hpp"

namespace unionfind {
namespace {

// Counts a node of the given depth into the shape's depths, nodes in descending order.
void countDepthDescending(ForestShape& shape, int node, int depth, std::uint64_t& depthSum) {
    depthSum += static_cast<std::uint64_t>(depth);
    ++shape.nodesAtDepth[static_cast<std::size_t>(std::min(depth, ForestShape::kDepthsCounted))];
    if (depth >= shape.greatestDepth) {  // in descending order, the last one met is the lowest
        shape.greatestDepth = depth;
        shape.deepestNode = node;
    }
}

// The quick pass on one thread: one descending pass, each parent placed before its children.
// Its shape, or the wrong answer it finds; nothing for any other listing, valid or not.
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
        if (std::optional<MeasuredOrError> quick = measureInBands(transcript, threads)) {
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
