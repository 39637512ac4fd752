// Forests made and measured the plain way, for the tests and the fuzz targets to hold the
// program's own ways against: unionfind's wiring from a seed, and a walk up from every node.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "forest/measure/forest_shape.hpp"

namespace unionfind {

// Node i's parent drawn uniformly from i..N-1, as unionfind wires a forest.
inline std::vector<int> randomWiring(int nodes, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<int> parents(static_cast<std::size_t>(nodes));
    for (int i = 0; i < nodes; ++i) {
        parents[static_cast<std::size_t>(i)] =
            i + static_cast<int>(random() % static_cast<unsigned>(nodes - i));
    }
    return parents;
}

// The shape, found the plain way: a walk up from every node. parents must form a forest.
inline ForestShape walkedShape(const std::vector<int>& parents) {
    ForestShape shape;
    shape.nodes = static_cast<int>(parents.size());
    std::vector<int> treeSize(parents.size(), 0);
    std::uint64_t depthSum = 0;
    int nodeZeroRoot = -1;
    for (int x = 0; x < shape.nodes; ++x) {
        int root = x;
        int depth = 0;
        while (parents[static_cast<std::size_t>(root)] != root) {
            root = parents[static_cast<std::size_t>(root)];
            ++depth;
        }
        ++treeSize[static_cast<std::size_t>(root)];
        if (x == 0) nodeZeroRoot = root;
        depthSum += static_cast<std::uint64_t>(depth);
        ++shape
              .nodesAtDepth[static_cast<std::size_t>(std::min(depth, ForestShape::kDepthsCounted))];
        if (depth > shape.greatestDepth || shape.deepestNode < 0) {
            shape.greatestDepth = depth;
            shape.deepestNode = x;
        }
    }
    for (int x = 0; x < shape.nodes; ++x) {
        if (parents[static_cast<std::size_t>(x)] < x && shape.nodeWithParentBelow < 0)
            shape.nodeWithParentBelow = x;
    }
    for (int r = 0; r < shape.nodes; ++r) {
        if (parents[static_cast<std::size_t>(r)] != r) continue;
        ++shape.trees;
        if (treeSize[static_cast<std::size_t>(r)] == 1) ++shape.oneNodeTrees;
        if (treeSize[static_cast<std::size_t>(r)] > shape.largestTreeSize) {
            shape.largestTreeSize = treeSize[static_cast<std::size_t>(r)];
            shape.largestTreeRoot = r;
        }
    }
    if (nodeZeroRoot >= 0)
        shape.nodeZeroTreeSize = treeSize[static_cast<std::size_t>(nodeZeroRoot)];
    shape.depthSum = depthSum;
    shape.meanDepth = shape.nodes == 0 ? 0.0 : static_cast<double>(depthSum) / shape.nodes;
    return shape;
}

}  // namespace unionfind
