// Checking that a transcript shows a forest, and measuring its shape.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "transcript.hpp"

namespace unionfind {

// The measures of a forest that its summary shows. Depth counts the links from a node to its
// root, so a root has depth 0.
struct ForestShape {
    // Depths are counted one by one up to this; deeper nodes are counted together.
    static constexpr int kDepthsCounted = 64;

    int nodes = 0;
    int trees = 0;
    int largestTreeSize = 0;
    int largestTreeRoot = -1;  // the lowest root among the largest trees; -1 without nodes
    int deepestNode = -1;      // the lowest node among the deepest; -1 without nodes
    int greatestDepth = 0;
    double meanDepth = 0;
    // Entry d counts the nodes at depth d; the last, those at kDepthsCounted and deeper.
    std::array<int, kDepthsCounted + 1> nodesAtDepth{};
};

// Where a node stands in its forest: its depth and its root. Once the forest is measured, a
// root's depth field holds the size of its tree instead (its depth being 0).
struct Place {
    int depth;
    int root;
};

// Checks that the transcript shows a forest, as unionfind writes one, and measures it: every
// parent lies in 0..N-1, the links form no cycle, and every answer is the root that the
// listing leads to; each answer is given the depth of its node. Time linear in N however the
// trees are shaped (no recursion: a chain of ten million links is like any other forest),
// with 8 bytes a node of working memory.
// The places are handed to keptPlaces, when given, for a picture to use.
inline std::optional<TranscriptError> checkAndMeasure(Transcript& transcript, ForestShape& shape,
                                                      std::vector<Place>* keptPlaces = nullptr) {
    const std::vector<int>& parents = transcript.parents;
    const int N = static_cast<int>(parents.size());
    const std::size_t line = transcript.listingLine;
    const std::string range = "0.." + std::to_string(N - 1);
    bool parentsAbove = true;  // as unionfind wires a forest: no parent below its node
    for (int x = 0; x < N; ++x) {
        const int p = parents[static_cast<std::size_t>(x)];
        if (p < 0 || p >= N) {
            return TranscriptError{line, "node " + std::to_string(x) + "'s parent " +
                                             std::to_string(p) + " lies outside " + range};
        }
        parentsAbove &= p >= x;
    }

    // Each node's depth and root. A walk climbs from a node until it meets a node already
    // placed (or a root), marking the nodes it passes; meeting a mark again is a cycle. A
    // second walk then writes the depths and the root down the same path. In descending order,
    // a forest whose parents lie above their nodes (as unionfind wires it) takes one step a
    // node, and the parent's place is fetched ahead, as the parents are known in advance: in
    // a forest far larger than the cache, waiting for it is most of the work.
    constexpr int kUnknown = -1;
    constexpr int kOnThisWalk = -2;
    std::vector<Place> places(parents.size(), Place{kUnknown, kUnknown});
    auto at = [](int node) { return static_cast<std::size_t>(node); };
    constexpr int kFetchAhead = 32;
    if (parentsAbove) {
        // In descending order every parent is placed before its children: one step a node, and
        // no cycle can form.
        for (int x = N - 1; x >= 0; --x) {
            if (x >= kFetchAhead) __builtin_prefetch(&places[at(parents[at(x - kFetchAhead)])]);
            const int p = parents[at(x)];
            if (p == x) {
                places[at(x)] = Place{0, x};
            } else {
                const Place above = places[at(p)];
                places[at(x)] = Place{above.depth + 1, above.root};
            }
        }
    }
    for (int x = N - 1; x >= 0 && !parentsAbove; --x) {
        if (x >= kFetchAhead) __builtin_prefetch(&places[at(parents[at(x - kFetchAhead)])]);
        if (places[at(x)].depth != kUnknown) continue;
        int top = x;
        int steps = 0;
        while (places[at(top)].depth == kUnknown && parents[at(top)] != top) {
            places[at(top)].depth = kOnThisWalk;
            top = parents[at(top)];
            ++steps;
        }
        if (places[at(top)].depth == kOnThisWalk) {
            return TranscriptError{line, "the links form a cycle through node " +
                                             std::to_string(top) +
                                             ", which unionfind never writes"};
        }
        if (places[at(top)].depth == kUnknown) places[at(top)] = Place{0, top};  // a new root
        const int root = places[at(top)].root;
        int d = places[at(top)].depth + steps;
        for (int node = x; node != top; node = parents[at(node)]) places[at(node)] = {d--, root};
    }

    for (Transcript::Answer& answer : transcript.answers) {
        const std::string said = "the run answered root " + std::to_string(answer.root) +
                                 " for node " + std::to_string(answer.node);
        if (answer.node < 0 || answer.node >= N) {
            return TranscriptError{answer.line,
                                   said + ", a node the listing does not have (" +
                                       (N == 0 ? "it has none" : "its nodes are " + range) + ")"};
        }
        const int root = places[at(answer.node)].root;
        if (root != answer.root) {
            return TranscriptError{answer.line, said + ", but the listing (line " +
                                                    std::to_string(line) + ") leads to root " +
                                                    std::to_string(root)};
        }
        answer.depth = parents[at(answer.node)] == answer.node ? 0 : places[at(answer.node)].depth;
    }

    shape = ForestShape{};
    shape.nodes = N;
    // One pass over the nodes sums the depths and counts each tree's nodes. A root's depth is 0
    // whatever its place says, so its place's depth is free to count its tree in.
    std::uint64_t depthSum = 0;
    for (int x = 0; x < N; ++x) {
        const bool isRoot = parents[at(x)] == x;
        const int depth = isRoot ? 0 : places[at(x)].depth;
        depthSum += static_cast<std::uint64_t>(depth);
        ++shape
              .nodesAtDepth[static_cast<std::size_t>(std::min(depth, ForestShape::kDepthsCounted))];
        if (depth > shape.greatestDepth || shape.deepestNode < 0) {
            shape.greatestDepth = depth;
            shape.deepestNode = x;
        }
        ++places[at(isRoot ? x : places[at(x)].root)].depth;
    }
    shape.meanDepth = N == 0 ? 0.0 : static_cast<double>(depthSum) / N;
    for (int r = 0; r < N; ++r) {
        if (parents[at(r)] != r) continue;
        ++shape.trees;
        const int treeSize = places[at(r)].depth;
        if (treeSize > shape.largestTreeSize) {
            shape.largestTreeSize = treeSize;
            shape.largestTreeRoot = r;
        }
    }
    if (keptPlaces != nullptr) *keptPlaces = std::move(places);
    return std::nullopt;
}

}  // namespace unionfind
