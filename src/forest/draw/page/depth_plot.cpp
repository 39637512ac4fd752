// Writing the page's plot of the nodes at each depth.

#include "forest/draw/page/depth_plot.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "forest/draw/page/page_text.hpp"
#include "forest/draw/summary.hpp"

namespace unionfind {
namespace {

// Draws an inline SVG bar chart of how many nodes stand at each depth and, where the random wiring
// could have made the forest, dots and a line for the expected numbers. writeDepthPlot chooses the
// rows, finds the scale and writes the frame; it calls writeBar once a bar and hands it the same
// yOf it uses for the line, so that bars, dots and line agree. These constants are lengths in the
// picture: the room a bar takes, the plot's height, and the margins.
constexpr int kBar = 28;
constexpr int kHeight = 220;
constexpr int kLeft = 64;
constexpr int kTop = 16;
constexpr int kBottom = 40;

// The depths plotted: each counted one by one, and the deeper ones together if shown.
struct Depths {
    DepthRows rows;
    const ForestShape& shape;
    const WiringExpectation& expected;
    bool wired;  // whether the wiring could make the forest, and so expectations are drawn

    // With rows.last at 5 and the deeper ones shown there are 7 bars: d from 0 to 5 is a depth,
    // and d = 6 stands for all the deeper ones together. The methods below take d from 0 to bars()
    // - 1.
    int bars() const { return rows.last + 1 + (rows.deeperShown ? 1 : 0); }
    int measuredAt(int d) const {
        return d <= rows.last ? shape.nodesAtDepth[static_cast<std::size_t>(d)]
                              : rows.deeperMeasured;
    }
    // Read for the line even when no expectation is drawn, so expected needs an entry for each
    // depth up to rows.last in either case.
    Figure expectedAt(int d) const {
        return d <= rows.last ? expected.nodesAtDepth[static_cast<std::size_t>(d)]
                              : rows.deeperExpected;
    }
    std::string labelOf(int d) const {
        return d <= rows.last ? std::to_string(d)
                              : std::to_string(ForestShape::kDepthsCounted) + "+";
    }
};

// The bar of depth d with its title, and the dot of its expected number; yOf(value) is where
// a value stands. Every step-th depth is labelled, and the last, unless it would crowd the one
// before.
template <typename YOf>
void writeBar(OutputBuffer& out, const Depths& depths, int d, const YOf& yOf) {
    const int bars = depths.bars();
    const int x = kLeft + d * kBar;
    const int measured = depths.measuredAt(d);
    const std::string label = depths.labelOf(d);
    const bool wired = depths.wired;
    const std::string expected = wired ? withTwoDecimals(depths.expectedAt(d)) : "";
    // The bar is 20 wide in its 28, leaving 4 free on each side. Its height runs from its top edge
    // down to the axis at 236: a value half the scale starts at 126 and is 110 high.
    out.print("<rect class=\"bar\" data-depth=\"", label, "\" data-measured=\"", measured,
              wired ? "\" data-expected=\"" : "", expected, "\" x=\"", x + 4, "\" y=\"",
              yOf(measured), "\" width=\"", kBar - 8, "\" height=\"",
              kTop + kHeight - yOf(measured), "\"><title>depth ", label, ": ", measured,
              measured == 1 ? " node" : " nodes", wired ? ", expected " : "", expected,
              "</title></rect>\n");
    if (wired) {
        out.print("<circle class=\"dot\" cx=\"", x + kBar / 2, "\" cy=\"",
                  yOf(depths.expectedAt(d).value), "\" r=\"3\"/>\n");
    }
    // Up to 16 bars each get a label. With 20 bars the step is 2: 16 is labelled, 18 is not, as it
    // stands right beside 19, the last, which always is.
    const int step = std::max(1, (bars + 15) / 16);
    if ((d % step == 0 && (d == bars - 1 || bars - 1 - d >= step / 2 + 1)) || d == bars - 1) {
        out.print("<text x=\"", x + kBar / 2, "\" y=\"", kTop + kHeight + 16,
                  "\" text-anchor=\"middle\">", label, "</text>\n");
    }
}

}  // namespace

void writeDepthPlot(OutputBuffer& out, const ForestShape& shape,
                    const WiringExpectation& expected) {
    if (shape.nodes == 0) return;
    const bool wired = wiringCouldMake(shape);
    const Depths depths{depthRows(shape, expected), shape, expected, wired};
    const int bars = depths.bars();
    // Starting from 1 keeps yOf from ever dividing by zero.
    double top = 1;
    // Expected numbers raise the scale only when they are drawn; otherwise an unseen line could
    // flatten the bars.
    for (int d = 0; d < bars; ++d) {
        top = std::max({top, static_cast<double>(depths.measuredAt(d)),
                        wired ? depths.expectedAt(d).value : 0.0});
    }
    // Rounded up to a whole number, so the axis label, cast to int, names the scale exactly.
    top = std::ceil(top);
    const int width = kLeft + bars * kBar + 16;
    // SVG's y grows downwards, so the value top lands on 16 and 0 on 236.
    auto yOf = [&](double value) {
        return kTop + static_cast<int>(static_cast<double>(kHeight) * (1 - value / top));
    };
    out.print(
        "<h2>Nodes at each depth</h2>\n<p class=\"note\">Bars: the nodes of this forest "
        "at each depth. ",
        wired ? "Line: how many the random wiring gives on average."
              : "No line: " + htmlEscaped(notTheWiringsText(shape)) + ".",
        "</p>\n<svg class=\"plot\" id=\"plot\" width=\"", width, "\" height=\"",
        kTop + kHeight + kBottom, "\" viewBox=\"0 0 ", width, ' ', kTop + kHeight + kBottom,
        "\" role=\"img\" aria-label=\"Nodes at each depth, measured", wired ? " and expected" : "",
        "\">\n");
    out.print("<line class=\"axis\" x1=\"", kLeft, "\" y1=\"", kTop + kHeight, "\" x2=\"",
              width - 8, "\" y2=\"", kTop + kHeight, "\"/>\n<text x=\"", kLeft - 6, "\" y=\"",
              kTop + 4, "\" text-anchor=\"end\">", static_cast<int>(top), "</text><text x=\"",
              kLeft - 6, "\" y=\"", kTop + kHeight, "\" text-anchor=\"end\">0</text>\n");
    std::string line;
    for (int d = 0; d < bars; ++d) {
        writeBar(out, depths, d, yOf);
        // The first point moves and the others draw, as in "M78 120L106 90"; the x is the middle
        // of the bar, where its dot stands too.
        line += (d == 0 ? "M" : "L") + std::to_string(kLeft + d * kBar + kBar / 2) + " " +
                std::to_string(yOf(depths.expectedAt(d).value));
    }
    // Written after the bars, since SVG paints later elements over earlier ones.
    if (wired) out.print("<path class=\"expected\" d=\"", line, "\"/>\n");
    out.print("<text x=\"", kLeft + bars * kBar / 2, "\" y=\"", kTop + kHeight + 34,
              "\" text-anchor=\"middle\">depth</text>\n</svg>\n");
}

}  // namespace unionfind
