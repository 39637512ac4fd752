// Checking that a transcript shows a forest, and measuring its shape.
#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "forest/read/transcript.hpp"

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
    int nodeZeroTreeSize = 0;  // the size of the tree that holds node 0
    int oneNodeTrees = 0;      // the roots with no children
    // The lowest node whose parent lies below it, which unionfind's wiring never makes; -1 when
    // every parent lies at or above its node.
    int nodeWithParentBelow = -1;
    double meanDepth = 0;
    std::uint64_t depthSum = 0;  // meanDepth exactly: depthSum / nodes
    // Entry d counts the nodes at depth d; the last, those at kDepthsCounted and deeper.
    std::array<int, kDepthsCounted + 1> nodesAtDepth{};
};

// Where a node stands in its forest: its depth (0 for a root) and its root.
struct Place {
    int depth;
    int root;
};

// A forest's shape, and the depth of each answer's node, in the order of the answers.
struct MeasuredForest {
    ForestShape shape;
    std::vector<int> lookupDepths;
};

// The measures of the forest that a transcript shows, or why it shows none.
using MeasuredOrError = std::variant<MeasuredForest, TranscriptError>;

// Checks that the transcript shows a forest, as unionfind writes one, and measures it: every
// parent lies in 0..N-1, the links form no cycle, and every answer is the root that the
// listing leads to; with the shape come the depths of the answers' nodes. Time linear in N however
// the trees are shaped (no recursion: a chain of ten million links is like any other forest); a
// forest such as unionfind's random wiring gives is measured in one pass over 2 bytes a node,
// any other with 8 bytes a node.
[[nodiscard]] MeasuredOrError checkAndMeasure(const Transcript& transcript);

// Below this count a forest is measured on one thread: the threads would cost more than they
// save.
constexpr int kMeasuredOnThreadsFrom = 1 << 18;

// The same, with a forest such as unionfind's random wiring gives measured on this many
// threads at once; any other, and a forest of fewer nodes than threads, on one.
[[nodiscard]] MeasuredOrError checkAndMeasure(const Transcript& transcript, unsigned threads);

// A forest's shape and its answers' depths, with each node's depth and root.
struct PlacedForest {
    MeasuredForest measured;
    std::vector<Place> places;  // by node
};

// The same checks and measures, the general way, keeping each node's place.
[[nodiscard]] std::variant<PlacedForest, TranscriptError> checkAndPlace(
    const Transcript& transcript);

}  // namespace unionfind
