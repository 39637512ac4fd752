// What the quick ways of measuring a forest as unionfind wires it share: the answers checked,
// the fetch ahead, the limits of a few shallow trees, and the trees measured from their counts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "forest/measure/forest_shape.hpp"

namespace unionfind {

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

// A forest as unionfind's random wiring gives it, every parent at or above its node, with at
// most 256 trees and no node deeper than 255, is measured the quick way, over two bytes a node
// (a random wiring of two billion nodes has some 22 trees, 50 levels deep): each node's place
// is its depth in the low byte and its tree's number in the high one.
constexpr std::size_t kFewTrees = 256;
constexpr unsigned kShallow = 255;

// The quick pass's shape from the counts it made: the trees' sizes by their numbers, and the
// place of node 0.
inline void measureTrees(const std::vector<int>& rootOfTree, const std::vector<int>& treeSize,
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

// The quick pass on this many threads, in bands from the top node down: the shape, or the
// wrong answer it finds; nothing for a forest that needs the general way.
[[nodiscard]] std::optional<MeasuredOrError> measureInBands(const Transcript& transcript,
                                                            unsigned threads);

}  // namespace unionfind
