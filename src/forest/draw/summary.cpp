// Writing the summary of a forest against the random wiring's expectations.

#include "forest/draw/summary.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace unionfind {

DepthRows depthRows(const ForestShape& shape, const WiringExpectation& expected) {
    constexpr int kCounted = ForestShape::kDepthsCounted;
    DepthRows rows;
    rows.last = std::min(shape.greatestDepth, kCounted - 1);
    double expectedAbove = static_cast<double>(shape.nodes);
    for (int d = 0; d < kCounted; ++d) {
        const Figure& e = expected.nodesAtDepth[static_cast<std::size_t>(d)];
        expectedAbove -= e.value;
        if (e.hundredths > 0) rows.last = std::max(rows.last, d);
    }
    // Exactly 0 where the expectation was computed exactly: no node is that deep.
    rows.deeperExpected =
        shape.nodes <= kComputedExactly ? Figure{} : Figure::of(std::max(expectedAbove, 0.0));
    rows.deeperMeasured = shape.nodesAtDepth[static_cast<std::size_t>(kCounted)];
    rows.deeperShown = rows.deeperMeasured > 0 || rows.deeperExpected.hundredths > 0;
    return rows;
}

std::string summaryText(const ForestShape& shape, const WiringExpectation& expected) {
    auto column = [](std::string text, std::size_t width) {
        if (text.size() < width) text.append(width - text.size(), ' ');
        return text;
    };
    const std::string N = std::to_string(shape.nodes);
    std::string text = "nodes         " + N + "\n";
    if (shape.nodes == 0) return text + "trees         0\n";
    constexpr std::size_t kMeasured = 10;
    text += "trees         " + column(std::to_string(shape.trees), kMeasured) + "expected " +
            withTwoDecimals(expected.trees) + "\n";
    text += "largest tree  " + std::to_string(shape.largestTreeSize) +
            (shape.largestTreeSize == 1 ? " node" : " nodes") + ", root " +
            std::to_string(shape.largestTreeRoot) + "\n";
    text += "deepest node  " + std::to_string(shape.deepestNode) + ", at depth " +
            std::to_string(shape.greatestDepth) + "\n";
    text += "mean depth    " +
            column(withTwoDecimals(
                       Figure::ofRatio(shape.depthSum, static_cast<std::uint64_t>(shape.nodes))),
                   kMeasured) +
            "expected " + withTwoDecimals(expected.meanDepth) + "\n";

    const DepthRows rows = depthRows(shape, expected);
    constexpr std::size_t kDepth = 8;
    constexpr std::size_t kNodes = 12;
    text += "\n" + column("depth", kDepth) + column("nodes", kNodes) + "expected\n";
    for (int d = 0; d <= rows.last; ++d) {
        text += column(std::to_string(d), kDepth) +
                column(std::to_string(shape.nodesAtDepth[static_cast<std::size_t>(d)]), kNodes) +
                withTwoDecimals(expected.nodesAtDepth[static_cast<std::size_t>(d)]) + "\n";
    }
    if (rows.deeperShown) {
        text += column(std::to_string(ForestShape::kDepthsCounted) + "+", kDepth) +
                column(std::to_string(rows.deeperMeasured), kNodes) +
                withTwoDecimals(rows.deeperExpected) + "\n";
    }
    text += "expected: the average over unionfind's random wiring of " + N +
            (shape.nodes == 1 ? " node" : " nodes") +
            ", where node i's parent\nis drawn uniformly from i.." +
            std::to_string(shape.nodes - 1) + "; computed " +
            (shape.nodes <= kComputedExactly ? "exactly" : "to within about 1e-12") +
            ", then rounded to the hundredth\n";
    return text;
}

}  // namespace unionfind
