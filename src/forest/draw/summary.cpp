// Writing the summary of a forest against the random wiring's expectations.

#include "forest/draw/summary.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "forest/measure/run_against_laws.hpp"

namespace unionfind {

namespace {

// Pads a text with blanks to a column's width.
std::string column(std::string text, std::size_t width) {
    // A text already as wide as the column is returned as it is, never cut, so a long one runs up
    // against what follows it.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

// The laws are computed to within 1e-12: a chance of what can happen below that is said to be
// below it, not 0, and one within it of 1 is 1; one a little further from 1 is said to be
// near it rather than rounded up.
std::string chanceText(double chance, bool possible) {
    // The caller knows from the counts what cannot happen; the computed value alone could not tell
    // that from a tiny chance. A forest of one tree, for example, has no chance of fewer trees.
    if (!possible) return "0";
    if (chance < 1e-12) return "< 1e-12";
    if (chance > 1 - 1e-12) return "1";
    if (chance >= 0.9995) return "> 0.999";  // which three figures would round to 1
    // Three digits, a point and an exponent fit well within 32 characters, so the result's error
    // code is not looked at. 1/12 comes out as 0.0833, and 0.000000123 as 1.23e-07.
    std::array<char, 32> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), chance,
                                       std::chars_format::general, 3);
    return std::string(digits.data(), written.ptr);
}

// K whole up to a hundred, to two figures past it.
std::string oddsText(double chance) {
    // This also keeps a chance of 0 away from the division below.
    if (chance < 1e-12) return "less than 1 time in a trillion";
    const double times = 1 / chance;
    if (times < 100) return "about 1 time in " + std::to_string(std::llround(times));
    // The unit is the place of the second figure: for 1234 times the logarithm's floor is 3, the
    // unit 100, and 12.34 units round to 12, giving 1200. A value such as 996 rounds up to 1000 in
    // the same way.
    const int digits = static_cast<int>(std::floor(std::log10(times)));
    const double unit = std::pow(10.0, digits - 1);
    const double rounded = std::round(times / unit) * unit;
    if (rounded < 1e6) return "about 1 time in " + std::to_string(std::llround(rounded));
    // The choice is made on the rounded value, so 999,600,000 reads as 1 billion and not as 1000
    // million. Counting in tenths keeps the second figure: 3,234,567 rounds to 3,200,000, which is
    // 32 tenths and reads 3.2 million, while 12 million has no tenths to show.
    const bool billions = rounded >= 1e9;
    const long long tenths = std::llround(rounded / (billions ? 1e8 : 1e5));
    return "about 1 time in " + std::to_string(tenths / 10) +
           (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") +
           (billions ? " billion" : " million");
}

namespace {

// The figures of a run of a forest the wiring can make, against the wiring's laws.
std::string lawsText(const ForestShape& shape, const RunAgainstLaws& laws) {
    const long long N = shape.nodes;
    auto plural = [](long long count, const char* one, const char* many) {
        return std::to_string(count) + (count == 1 ? one : many);
    };
    const std::string largest = plural(shape.largestTreeSize, " node", " nodes");
    const std::string nodeZero = plural(shape.nodeZeroTreeSize, " node", " nodes");
    // What each figure is, as in "a run with <what> or fewer".
    const std::string what[] = {plural(shape.trees, " tree", " trees"),
                                "a largest tree of " + largest, "node 0 in a tree of " + nodeZero,
                                plural(shape.oneNodeTrees, " one-node tree", " one-node trees")};
    // The chance of a value or fewer is the sum of the law's part below the run's figure and its
    // part at that figure, so value has to be the run's own figure for the text to agree with the
    // number.
    auto atMost = [&laws](RunFigure figure, long long value) {
        const Standing& s = laws.of(figure);
        return "chance of " + std::to_string(value) + " or fewer " + chanceText(s.below + s.same);
    };
    const Standing& trees = laws.of(RunFigure::trees);
    constexpr std::size_t kLabel = 16;
    std::string text = "\nwhere this run falls among all the wirings of " +
                       plural(N, " node", " nodes") + ", each as likely:\n";
    // Fewer trees are possible only when there is more than one, and more only when there are
    // fewer trees than nodes. At those ends chanceText is told so and writes a plain 0.
    text += column("trees", kLabel) + std::to_string(shape.trees) + ": mean " +
            withTwoDecimals(Figure::of(laws.meanTrees)) + ", sd " +
            withTwoDecimals(Figure::of(laws.treesDeviation)) + "; chance of fewer " +
            chanceText(trees.below, shape.trees > 1) + ", as many " + chanceText(trees.same) +
            ", more " + chanceText(trees.above, shape.trees < N) + "\n";
    text += column("largest tree", kLabel) + largest + ": " +
            atMost(RunFigure::largestTree, shape.largestTreeSize) + "\n";
    text += column("node 0's tree", kLabel) + nodeZero + ": " +
            atMost(RunFigure::nodeZeroTree, shape.nodeZeroTreeSize) + "\n";
    text += column("one-node trees", kLabel) + std::to_string(shape.oneNodeTrees) + ": " +
            atMost(RunFigure::oneNodeTrees, shape.oneNodeTrees) + "\n";
    // The value of the RunFigure is used as an index, so the texts in what must stand in the order
    // of its enumerators. A figure added or moved there has to be added or moved here too.
    const std::string reading = "a run with " + what[static_cast<std::size_t>(laws.furthest)] +
                                (laws.furthestFewer ? " or fewer" : " or more") + " happens " +
                                oddsText(laws.furthestTail);
    // When even the furthest figure has a tail above one half, odds would say nothing: a tail of
    // 0.6 would read as 1 time in 2.
    text += "furthest out: " +
            (laws.furthestTail > 0.5 ? std::string("none; every figure is at the middle of its law")
                                     : reading) +
            "\n";
    text += "chances computed to within 1e-12";
    if (laws.largestTreeByDickman) {
        text += ", the largest tree's to within 1e-9 from Dickman's function (past " +
                std::to_string(kLargestTreeSummedUpTo) + " nodes)";
    }
    return text + ", then given to 3 significant digits\n";
}

}  // namespace

// A negative number stands for no such node. The same field is the node that notTheWiringsText
// names, so that sentence makes sense only where this returns false.
bool wiringCouldMake(const ForestShape& shape) {
    return shape.nodeWithParentBelow < 0;
}

// nodesAtDepth has one entry more than the depths counted singly; that last entry gathers all the
// deeper nodes. The expectations are left unread for a forest the wiring could not make.
DepthRows depthRows(const ForestShape& shape, const WiringExpectation& expected) {
    constexpr int kCounted = ForestShape::kDepthsCounted;
    DepthRows rows;
    rows.last = std::min(shape.greatestDepth, kCounted - 1);
    rows.deeperMeasured = shape.nodesAtDepth[static_cast<std::size_t>(kCounted)];
    if (!wiringCouldMake(shape)) {
        rows.deeperShown = rows.deeperMeasured > 0;
        return rows;
    }
    // Starting from all the nodes and taking off the expectation of each counted depth leaves what
    // is expected deeper. The loop therefore runs through every counted depth, even past the run's
    // own deepest node.
    double expectedAbove = static_cast<double>(shape.nodes);
    for (int d = 0; d < kCounted; ++d) {
        const Figure& e = expected.nodesAtDepth[static_cast<std::size_t>(d)];
        expectedAbove -= e.value;
        // A depth with no node in this run still gets its row if its expectation does not round to
        // 0.00, so the table can go on below the deepest node.
        if (e.hundredths > 0) rows.last = std::max(rows.last, d);
    }
    // Exactly 0 where the expectation was computed exactly: no node is that deep.
    rows.deeperExpected =
        shape.nodes <= kComputedExactly ? Figure{} : Figure::of(std::max(expectedAbove, 0.0));
    // An expectation that rounds to 0.00 does not bring up the row by itself; a single measured
    // node does.
    rows.deeperShown = rows.deeperMeasured > 0 || rows.deeperExpected.hundredths > 0;
    return rows;
}

std::string summaryText(const ForestShape& shape, const WiringExpectation& expected) {
    const std::string N = std::to_string(shape.nodes);
    std::string text = "nodes         " + N + "\n";
    // Returning here keeps the empty forest away from the division for the mean depth and from the
    // laws, neither of which has a meaning without nodes.
    if (shape.nodes == 0) return text + "trees         0\n";
    const bool wired = wiringCouldMake(shape);
    // For a forest the wiring could not make this gives an empty text, and measuredColumn leaves
    // out its padding, so those lines end right after the measure.
    auto against = [wired](const Figure& figure) {
        return wired ? "expected " + withTwoDecimals(figure) : std::string();
    };
    auto measuredColumn = [wired](const std::string& measured) {
        constexpr std::size_t kMeasured = 10;
        return wired ? column(measured, kMeasured) : measured;
    };
    text += "trees         " + measuredColumn(std::to_string(shape.trees)) +
            against(expected.trees) + "\n";
    text += "largest tree  " + std::to_string(shape.largestTreeSize) +
            (shape.largestTreeSize == 1 ? " node" : " nodes") + ", root " +
            std::to_string(shape.largestTreeRoot) + "\n";
    text += "deepest node  " + std::to_string(shape.deepestNode) + ", at depth " +
            std::to_string(shape.greatestDepth) + "\n";
    text += "mean depth    " +
            measuredColumn(withTwoDecimals(
                Figure::ofRatio(shape.depthSum, static_cast<std::uint64_t>(shape.nodes)))) +
            against(expected.meanDepth) + "\n";
    // The laws are worked out only for a forest the wiring could make.
    if (wired) text += lawsText(shape, runAgainstLaws(shape));

    const DepthRows rows = depthRows(shape, expected);
    constexpr std::size_t kDepth = 8;
    constexpr std::size_t kNodes = 12;
    // Without the wiring's expectations the figure passed in is ignored and the nodes are not
    // padded, to match the heading with its two columns only.
    auto row = [&](const std::string& depth, int measured, const Figure& figure) {
        const std::string nodes = std::to_string(measured);
        return column(depth, kDepth) +
               (wired ? column(nodes, kNodes) + withTwoDecimals(figure) : nodes) + "\n";
    };
    text += "\n" + column("depth", kDepth) +
            (wired ? column("nodes", kNodes) + "expected" : "nodes") + "\n";
    for (int d = 0; d <= rows.last; ++d) {
        text += row(std::to_string(d), shape.nodesAtDepth[static_cast<std::size_t>(d)],
                    expected.nodesAtDepth[static_cast<std::size_t>(d)]);
    }
    // This row covers the first depth not counted singly and everything below it, hence the plus
    // sign after its number.
    if (rows.deeperShown) {
        text += row(std::to_string(ForestShape::kDepthsCounted) + "+", rows.deeperMeasured,
                    rows.deeperExpected);
    }
    if (!wired) return text + notTheWiringsText(shape) + "\n";
    return text + "expected: the average over unionfind's random wiring of " + N +
           (shape.nodes == 1 ? " node" : " nodes") +
           ", where node i's parent\nis drawn uniformly from i.." +
           std::to_string(shape.nodes - 1) + "; computed " +
           (shape.nodes <= kComputedExactly ? "exactly" : "to within about 1e-12") +
           ", then rounded to the hundredth\n";
}

// Meant for a shape for which wiringCouldMake is false; otherwise the number written would be the
// negative mark and not a node.
std::string notTheWiringsText(const ForestShape& shape) {
    return "node " + std::to_string(shape.nodeWithParentBelow) +
           "'s parent lies below it, and unionfind's random wiring never puts a parent below\n"
           "its node, so its expectations and laws say nothing of this forest";
}

}  // namespace unionfind
