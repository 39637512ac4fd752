// The page that unionfind-forest --html writes: one self-contained HTML file that draws the
// forest, answers lookups as unionfind does, and plots the depths against the wiring's.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>
#include <vector>

#include "forest_drawing.hpp"
#include "forest_layout.hpp"
#include "forest_shape.hpp"
#include "page_assets.hpp"
#include "random_wiring.hpp"
#include "transcript.hpp"

namespace unionfind {

// Text made safe to stand in an HTML page, as text or as an attribute's value.
inline std::string htmlEscaped(std::string_view text) {
    std::string escaped;
    // Room for text that needs no escaping; each replacement makes the result longer, and the
    // string then grows as needed. One pass over the input means that an ampersand put in by a
    // replacement is not escaped again.
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                // Both kinds of quote are replaced, so that the result fits an attribute quoted
                // either way.
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Which trees a page draws: by default those that hold the nodes looked up, in the order of
// the lookups, then the largest, as long as they fit in the nodes a browser draws well
// together; every tree when all are asked for. The roots come in ascending order.
struct DrawnTrees {
    std::vector<int> roots;
    // The ascending order is relied on: the last entry is the largest number drawn, which sets the
    // pill's width, and drawnIndex searches the list by halves.
    std::vector<int> nodes;  // every node of those trees, ascending
    // Zero is what makes the page say that it draws every tree.
    int treesLeftOut = 0;
    long long nodesLeftOut = 0;
};

inline DrawnTrees chooseDrawnTrees(const std::vector<int>& parents,
                                   const std::vector<Place>& places,
                                   const std::vector<LookedUp>& lookedUp, std::size_t mostNodes,
                                   bool all) {
    const int N = static_cast<int>(parents.size());
    auto at = [](int node) { return static_cast<std::size_t>(node); };
    // For a root, the depth field of its place is read as the number of nodes in its tree, not as
    // a depth. Call this with roots only.
    auto treeSize = [&places, &at](int root) { return places[at(root)].depth; };
    std::vector<int> roots;
    for (int r = 0; r < N; ++r) {
        // A root is its own parent. Scanning upwards leaves the roots in ascending order, which
        // both the sort and the final lists build on.
        if (parents[at(r)] == r) roots.push_back(r);
    }
    std::vector<bool> drawn(parents.size(), false);  // by root
    DrawnTrees trees;
    std::size_t budget = mostNodes;
    // Draws a tree whole or not at all. With a budget of 10 and trees of 6, 5 and 4 nodes, the
    // first leaves 4, the second is passed over, and the third still fits and leaves 0.
    auto take = [&](int root) {
        // Several lookups may share a root, and the second pass over the roots meets trees already
        // taken; neither may be charged to the budget twice.
        if (drawn[at(root)]) return;
        const auto size = static_cast<std::size_t>(treeSize(root));
        if (!all && size > budget) return;
        drawn[at(root)] = true;
        // With all set, a tree may be larger than what is left. Subtracting the smaller of the two
        // stops the unsigned budget at 0 instead of letting it wrap round.
        budget -= std::min(budget, size);
    };
    if (all) {
        for (const int r : roots) take(r);
    } else {
        // The lookups go first, so their trees have the first claim on the budget. One that is too
        // large for it is left out even so.
        for (const LookedUp& l : lookedUp) take(l.root);
        std::vector<int> bySize = roots;
        // Stable, so that trees of equal size keep the ascending order of their roots and the same
        // input gives the same page.
        std::stable_sort(bySize.begin(), bySize.end(),
                         [&treeSize](int a, int b) { return treeSize(a) > treeSize(b); });
        for (const int r : bySize) {
            // A tree has at least its root, so nothing more can fit. While some budget remains the
            // loop goes on, since a smaller tree may fit where a larger one did not.
            if (budget == 0) break;
            take(r);
        }
    }
    // Goes through the roots in ascending order again, not in the order they were taken, and
    // counts what was left out along the way.
    for (const int r : roots) {
        if (drawn[at(r)]) {
            trees.roots.push_back(r);
        } else {
            ++trees.treesLeftOut;
            trees.nodesLeftOut += treeSize(r);
        }
    }
    for (int x = 0; x < N; ++x) {
        // A root is recognised by its parent and stands for itself, and the root field of a place
        // is read for other nodes only.
        const int root = parents[at(x)] == x ? x : places[at(x)].root;
        if (drawn[at(root)]) trees.nodes.push_back(x);
    }
    return trees;
}

// The measures of the drawing, in pixels: every node is a pill wide enough for the largest
// number drawn, and a column is a pill and a gap wide.
struct PageGeometry {
    int pillWidth;
    int columnWidth;
    static constexpr int kPillHeight = 24;
    static constexpr int kRowHeight = 64;
    static constexpr int kMargin = 24;
    static constexpr int kRing = 5;  // how far a root's ring stands out

    // The largest number drawn decides the width for all pills. 0 still counts as one digit, which
    // also serves a page with no nodes.
    explicit PageGeometry(int largestNode) {
        int digits = 1;
        for (int x = largestNode; x >= 10; x /= 10) ++digits;
        // Eight pixels a digit and twelve to spare, but never narrower than high. One digit gives
        // 24 rather than 20; five digits give 52, and so a column of 68.
        pillWidth = std::max(kPillHeight, 8 * digits + 12);
        columnWidth = pillWidth + 2 * kRing + 6;
    }
    // The centre of a pill. Counting in half columns lets a node stand midway between two columns.
    // With one-digit numbers a column is 40 wide, so half columns 0, 1 and 2 lie at 41, 61 and 81;
    // column widths are even, so halving loses nothing.
    long long x(long long halfColumn) const {
        return kMargin + kRing + pillWidth / 2 + halfColumn * columnWidth / 2;
    }
    // The centre of a pill again: 41 for a root and 105 at depth 1. The ring's width is allowed
    // for, so that a root's ring stays clear of the margin.
    static long long y(int depth) {
        return kMargin + kRing + kPillHeight / 2 + static_cast<long long>(depth) * kRowHeight;
    }
};

// The page of a forest. Everything it needs, the layout and all its text but that of the nodes
// and edges, is had when it is made, so that writing it asks for no memory.
class ForestPage {
  public:
    static constexpr std::size_t kLookupsListed = 1000;

    // Lays the page out and writes all its text but that of the nodes and edges; name is
    // where the transcript came from.
    ForestPage(std::string_view name, const Transcript& transcript, const ForestShape& shape,
               const WiringExpectation& expected, std::vector<Place> places,
               const std::vector<LookedUp>& lookedUp, std::size_t mostNodesDrawn, bool all)
        : transcript_(transcript),
          shape_(shape),
          expected_(expected),
          summary_(summaryText(shape, expected)),
          trees_(chooseDrawnTrees(transcript.parents, places, lookedUp, mostNodesDrawn, all)),
          positions_(layOutTrees(transcript.parents, trees_.nodes)),
          geometry_(trees_.nodes.empty() ? 0 : trees_.nodes.back()),
          marks_(transcript.parents.size(), 0),
          positionIndex_(positions_.size()),
          mostNodesDrawn_(mostNodesDrawn) {
        // Only the choice of trees needed the places. Clearing alone would keep their storage, so
        // the vector is also asked to give it back before the page's text is built.
        places.clear();
        places.shrink_to_fit();
        // The positions come in the layout's order, so this table leads from a node's rank among
        // the drawn ones to its position. If nodes 2, 5 and 9 are drawn and node 5 is at position
        // 0, entry 1 holds 0.
        for (std::size_t i = 0; i < positions_.size(); ++i) {
            positionIndex_[drawnIndex(positions_[i].node)] = i;
        }
        auto at = [](int node) { return static_cast<std::size_t>(node); };
        for (const LookedUp& l : lookedUp) {
            // Climbs towards the root and stops at a node already marked, because an earlier
            // lookup marked the rest of that path. After a lookup that climbed 4, 2, 0, one that
            // starts at 5 below 2 marks just 5. No node is marked twice, however many lookups
            // share a path.
            for (int node = l.node; (marks_[at(node)] & kOnALookupPath) == 0;) {
                marks_[at(node)] |= kOnALookupPath;
                if (transcript.parents[at(node)] == node) break;
                node = transcript.parents[at(node)];
            }
        }
        // Added to the path bit, which each of these nodes has from the loop above.
        for (const LookedUp& l : lookedUp) marks_[at(l.node)] |= kLookedUp;
        // First finds the centres farthest right and farthest down; the lines after the loop turn
        // them into outer edges.
        for (const NodePosition& p : positions_) {
            width_ = std::max(width_, geometry_.x(p.halfColumn));
            height_ = std::max(height_, PageGeometry::y(p.depth));
        }
        // Half a pill, a ring and a margin beyond the last centre. With no nodes, both measures
        // come to 41 pixels, so the drawing still has a size.
        width_ += geometry_.pillWidth / 2 + PageGeometry::kRing + PageGeometry::kMargin;
        height_ += PageGeometry::kPillHeight / 2 + PageGeometry::kRing + PageGeometry::kMargin;
        // Each node is a rect of its own: a browser lays ten thousand of them out faster than
        // as many <use> of one.
        const int w = geometry_.pillWidth;
        const int h = PageGeometry::kPillHeight;
        const int ring = PageGeometry::kRing;
        // Centred on the origin, so that the same text serves every node, each moved into place by
        // its group's transform. Rounding the corners by half the height makes the ends
        // semicircles.
        pill_ = "<rect x=\"" + std::to_string(-w / 2) + "\" y=\"" + std::to_string(-h / 2) +
                "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                "\" rx=\"" + std::to_string(h / 2) + "\"/>";
        // The pill grown by the ring's width on each side: a pill 24 wide gets a ring 34 wide that
        // starts at -17.
        ring_ = "<rect class=\"ring\" x=\"" + std::to_string(-w / 2 - ring) + "\" y=\"" +
                std::to_string(-h / 2 - ring) + "\" width=\"" + std::to_string(w + 2 * ring) +
                "\" height=\"" + std::to_string(h + 2 * ring) + "\" rx=\"" +
                std::to_string(h / 2 + ring) + "\"/>";
        // Flushed here, so that a lack of memory shows now rather than when a buffer ends.
        OutputBuffer opening(opening_);
        // Must follow the measuring above, as the opening ends with the drawing's width and
        // height.
        writeOpening(name, opening);
        static_cast<void>(opening.flush());
        OutputBuffer closing(closing_);
        writeClosing(closing);
        static_cast<void>(closing.flush());
    }

    // Writes the page: the text around the drawing, made when the page was, and the nodes and
    // edges in between, which take no memory to write.
    void write(OutputBuffer& out) const {
        // The order matters: the opening leaves the svg element open, the body fills it, and the
        // closing ends it.
        out.print(opening_);
        writeDrawingBody(out);
        out.print(closing_);
    }

  private:
    void writeOpening(std::string_view name, OutputBuffer& out) const {
        const int N = shape_.nodes;
        out.print("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n",
                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n",
                  // The page fetches nothing, from anywhere: all it holds is inline.
                  "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                  "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n");
        out.print("<title>The forest of a unionfind run: ", N, N == 1 ? " node" : " nodes",
                  "</title>\n<style>\n", kPageStyle, "</style>\n</head>\n<body>\n");
        out.print("<h1>The forest of a unionfind run: ", N, N == 1 ? " node" : " nodes", ", ",
                  shape_.trees, shape_.trees == 1 ? " tree" : " trees", "</h1>\n");
        // The name comes from the command line and may hold characters that HTML reads as markup,
        // so it is escaped here.
        out.print("<p class=\"note\">Read from ", htmlEscaped(name),
                  ". Roots stand on top, in ascending order, each node's children under it in "
                  "ascending order; the nodes looked up are filled, and the paths from them to "
                  "their roots drawn bold.</p>\n");
        out.print("<form id=\"ask\" data-nodes=\"", N,
                  "\"><label for=\"node\">Which node?</label> <input id=\"node\" name=\"node\" "
                  "autocomplete=\"off\" spellcheck=\"false\"> <button type=\"submit\">Ask</button>"
                  "</form>\n<p id=\"answer\" class=\"answer\" aria-live=\"polite\"></p>\n"
                  "<noscript><p class=\"note\">The box and the zoom need scripts; the drawing, "
                  "the summary and the plot are here without them.</p></noscript>\n");
        writeDrawingOpening(out);
    }

    void writeClosing(OutputBuffer& out) const {
        writeDrawingClosing(out);
        writeLookups(out);
        out.print("<h2>Summary</h2>\n<pre id=\"summary\">", htmlEscaped(summary_), "</pre>\n");
        writePlot(out);
        // The script stands last because an inline script runs as soon as the browser reaches it,
        // and by then all the elements above exist.
        out.print("<script>\n", kPageScript, "</script>\n</body>\n</html>\n");
    }

    // Separate bits, not a ranking: a node looked up has both, making 3, and a node passed on the
    // way to a root has just this one.
    static constexpr unsigned char kOnALookupPath = 1;
    static constexpr unsigned char kLookedUp = 2;

    // For values of type long long. The digits are made in a local array, so no memory is taken;
    // 24 characters are enough, as a 64-bit number needs at most 20 with its sign.
    static void printNumber(OutputBuffer& out, long long value) {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        out.print(std::string_view(text, static_cast<std::size_t>(end - text)));
    }

    void writeDrawingOpening(OutputBuffer& out) const {
        out.print("<h2>The trees</h2>\n");
        // The controls start hidden, as they do nothing without scripts.
        out.print(
            "<div class=\"controls\" id=\"controls\" hidden><button type=\"button\" "
            "data-zoom=\"in\" aria-label=\"Zoom in\">+</button><button type=\"button\" "
            "data-zoom=\"out\" aria-label=\"Zoom out\">&minus;</button><button "
            "type=\"button\" data-zoom=\"fit\">Fit</button><span class=\"note\">Drag to "
            "move, wheel or + and &minus; to zoom, arrows to move, 0 to fit.</span></div>\n");
        // The viewBox repeats the width and height, so that one unit of the drawing is one pixel
        // to begin with.
        out.print("<div class=\"view\" id=\"view\" tabindex=\"0\"><svg id=\"forest\" width=\"");
        printNumber(out, width_);
        out.print("\" height=\"");
        printNumber(out, height_);
        out.print("\" viewBox=\"0 0 ");
        printNumber(out, width_);
        out.print(" ");
        printNumber(out, height_);
        out.print("\" role=\"img\" aria-label=\"The trees of the forest\">\n");
    }

    void writeDrawingBody(OutputBuffer& out) const {
        // The edges, from each node up to its parent: plain ones, then those of the lookups.
        for (const bool ofLookups : {false, true}) {
            // All edges of one kind share a single path element. SVG paints in document order, so
            // the lookups' edges lie over the plain ones, and the nodes, written later, over both.
            out.print(ofLookups ? "<path class=\"edges looked\" d=\""
                                : "<path class=\"edges\" d=\"");
            for (std::size_t i = 0; i < positions_.size() && !out.failed(); ++i) {
                const NodePosition& p = positions_[i];
                // The lower end settles the kind: when a node is on a lookup's path, its parent is
                // too, so the whole edge belongs to that path.
                const bool onALookupPath = (marks_[index(p.node)] & kOnALookupPath) != 0;
                // A root is its own parent and has no edge to draw.
                if (p.parent == p.node || onALookupPath != ofLookups) continue;
                const NodePosition& parent = positions_[positionOf(p.parent)];
                // Runs from the top of the child's pill to the bottom of its parent's. For a child
                // at depth 1 the centres are at 105 and 41, so the line goes from 93 up to 53.
                out.print('M');
                printNumber(out, geometry_.x(p.halfColumn));
                out.print(' ');
                printNumber(out, PageGeometry::y(p.depth) - PageGeometry::kPillHeight / 2);
                out.print('L');
                printNumber(out, geometry_.x(parent.halfColumn));
                out.print(' ');
                printNumber(out, PageGeometry::y(parent.depth) + PageGeometry::kPillHeight / 2);
            }
            out.print("\"/>\n");
        }
        // Empty as written. Its place in the order puts whatever is later drawn in it above the
        // edges and beneath the nodes.
        out.print("<path id=\"lit\" d=\"\"/>\n");
        for (const NodePosition& p : positions_) {
            if (out.failed()) return;
            const unsigned char mark = marks_[index(p.node)];
            const bool root = p.parent == p.node;
            // A node looked up has both bits but gets only the class for that; "path" is left to
            // the nodes between it and the root, and to the root itself unless it was looked up.
            out.print("<g class=\"n", root ? " root" : "", (mark & kLookedUp) != 0 ? " looked" : "",
                      (mark & kLookedUp) == 0 && (mark & kOnALookupPath) != 0 ? " path" : "",
                      "\" data-node=\"", p.node, "\" data-parent=\"", p.parent,
                      "\" transform=\"translate(");
            printNumber(out, geometry_.x(p.halfColumn));
            out.print(' ');
            printNumber(out, PageGeometry::y(p.depth));
            // The ring comes before the pill and so is painted behind it. Both arms of the choice
            // are views: mixing the string with a literal would copy it for each root and take
            // memory during writing.
            out.print(")\">", root ? std::string_view(ring_) : std::string_view(), pill_, "<text>",
                      p.node, "</text></g>\n");
        }
    }

    void writeDrawingClosing(OutputBuffer& out) const {
        out.print("</svg></div>\n<p class=\"note\" id=\"drawn\">");
        const int drawnTrees = static_cast<int>(trees_.roots.size());
        // An empty forest comes this way too, with 0 trees and 0 nodes.
        if (trees_.treesLeftOut == 0) {
            out.print("This page draws every tree: ", drawnTrees,
                      drawnTrees == 1 ? " tree, " : " trees, ",
                      static_cast<int>(trees_.nodes.size()),
                      trees_.nodes.size() == 1 ? " node." : " nodes.");
        } else {
            out.print("This page draws ", drawnTrees, " of ", shape_.trees, " trees (",
                      static_cast<int>(trees_.nodes.size()), " of ", shape_.nodes,
                      " nodes): those that hold the nodes looked up, then the largest, as many as "
                      "fit in ",
                      static_cast<int>(mostNodesDrawn_), " nodes. It leaves out ",
                      trees_.treesLeftOut, trees_.treesLeftOut == 1 ? " tree (" : " trees (");
            printNumber(out, trees_.nodesLeftOut);
            out.print(" nodes); unionfind-forest --html --all draws them all.");
        }
        out.print("</p>\n");
    }

    void writeLookups(OutputBuffer& out) const {
        const std::vector<Transcript::Answer>& answers = transcript_.answers;
        // Without lookups the heading is left out along with the list.
        if (answers.empty()) return;
        out.print("<h2>The lookups of the run</h2>\n<ol id=\"lookups\">\n");
        // Lists the answers as they stand in the transcript, up to the limit; with 1200 of them,
        // the note below counts the other 200.
        for (std::size_t i = 0; i < answers.size() && i < kLookupsListed && !out.failed(); ++i) {
            out.print("<li><a href=\"#answer\" data-lookup=\"", answers[i].node, "\">",
                      kAnswerOpening, answers[i].node, kAnswerMiddle, answers[i].root,
                      kAnswerClosing, "</a></li>\n");
        }
        out.print("</ol>\n");
        if (answers.size() > kLookupsListed) {
            out.print("<p class=\"note\">and ", static_cast<int>(answers.size() - kLookupsListed),
                      " more lookups, not listed here.</p>\n");
        }
    }

    // Bars for the nodes at each depth, and a line through the expected number.
    void writePlot(OutputBuffer& out) const {
        // With no nodes there is nothing to plot, so the section is left out altogether.
        if (shape_.nodes == 0) return;
        const DepthRows rows = depthRows(shape_, expected_);
        // One bar for each depth from 0 to the last row, and one more when the deeper nodes are
        // gathered together: a last row of 4 then gives 6 bars.
        const int bars = rows.last + 1 + (rows.deeperShown ? 1 : 0);
        // An index past the last row means the gathered bar. expectedAt follows the same rule, so
        // the two stay in step.
        auto measuredAt = [&](int d) {
            return d <= rows.last ? shape_.nodesAtDepth[static_cast<std::size_t>(d)]
                                  : rows.deeperMeasured;
        };
        auto expectedAt = [&](int d) {
            return d <= rows.last ? expected_.nodesAtDepth[static_cast<std::size_t>(d)]
                                  : rows.deeperExpected;
        };
        // Starts at 1, so that yOf never divides by zero and small expectations are not blown up
        // to the full height.
        double top = 1;
        for (int d = 0; d < bars; ++d) {
            top = std::max({top, static_cast<double>(measuredAt(d)), expectedAt(d).value});
        }
        // Rounded up to a whole number, because the axis is labelled with it as an integer.
        top = std::ceil(top);
        constexpr int kBar = 28;
        constexpr int kHeight = 220;
        constexpr int kLeft = 64;
        constexpr int kTop = 16;
        constexpr int kBottom = 40;
        const int width = kLeft + bars * kBar + 16;
        // Turns a count into a height on the page, where y grows downwards: 0 lands on the axis at
        // 236, the top value at 16, and half of it at 126.
        auto yOf = [&](double value) {
            return kTop + static_cast<int>(static_cast<double>(kHeight) * (1 - value / top));
        };
        out.print(
            "<h2>Nodes at each depth</h2>\n<p class=\"note\">Bars: the nodes of this forest "
            "at each depth. Line: how many the random wiring gives on average.</p>\n"
            "<svg class=\"plot\" id=\"plot\" width=\"",
            width, "\" height=\"", kTop + kHeight + kBottom,
            "\" role=\"img\" aria-label=\"Nodes at each depth, "
            "measured and expected\">\n");
        out.print("<line class=\"axis\" x1=\"", kLeft, "\" y1=\"", kTop + kHeight, "\" x2=\"",
                  width - 8, "\" y2=\"", kTop + kHeight, "\"/>\n<text x=\"", kLeft - 6, "\" y=\"",
                  kTop + 4, "\" text-anchor=\"end\">", static_cast<int>(std::ceil(top)),
                  "</text><text x=\"", kLeft - 6, "\" y=\"", kTop + kHeight,
                  "\" text-anchor=\"end\">0</text>\n");
        // Collected while the bars are printed and written after them, so that the line is painted
        // on top.
        std::string line;
        for (int d = 0; d < bars; ++d) {
            const int x = kLeft + d * kBar;
            const int measured = measuredAt(d);
            // The gathered bar is named by the number of depths counted one by one, with a plus
            // sign.
            const std::string label = d <= rows.last
                                          ? std::to_string(d)
                                          : std::to_string(ForestShape::kDepthsCounted) + "+";
            // The height is the axis minus the rounded top, so the bar ends exactly on the axis
            // however yOf rounds. Each bar is 20 pixels wide in a slot of 28, with 4 free on
            // either side.
            out.print("<rect class=\"bar\" data-depth=\"", label, "\" data-measured=\"", measured,
                      "\" data-expected=\"", withTwoDecimals(expectedAt(d)), "\" x=\"", x + 4,
                      "\" y=\"", yOf(measured), "\" width=\"", kBar - 8, "\" height=\"",
                      kTop + kHeight - yOf(measured), "\"><title>depth ", label, ": ", measured,
                      measured == 1 ? " node" : " nodes", ", expected ",
                      withTwoDecimals(expectedAt(d)), "</title></rect>\n");
            out.print("<circle class=\"dot\" cx=\"", x + kBar / 2, "\" cy=\"",
                      yOf(expectedAt(d).value), "\" r=\"3\"/>\n");
            // Thins out the labels as the bars grow in number. Up to 31 bars each has one; 40 bars
            // give a step of 2, and the last bar is labelled even when it falls between steps.
            if (d % std::max(1, bars / 16) == 0 || d == bars - 1) {
                out.print("<text x=\"", x + kBar / 2, "\" y=\"", kTop + kHeight + 16,
                          "\" text-anchor=\"middle\">", label, "</text>\n");
            }
            line += (d == 0 ? "M" : "L") + std::to_string(x + kBar / 2) + " " +
                    std::to_string(yOf(expectedAt(d).value));
        }
        out.print("<path class=\"expected\" d=\"", line, "\"/>\n<text x=\"",
                  kLeft + bars * kBar / 2, "\" y=\"", kTop + kHeight + 34,
                  "\" text-anchor=\"middle\">depth</text>\n</svg>\n");
    }

    static std::size_t index(int node) { return static_cast<std::size_t>(node); }

    // A drawn node's place in the ascending list of drawn nodes, and in the positions.
    std::size_t drawnIndex(int node) const {
        // The node must be a drawn one: for another, the search would give the place of the next
        // larger node, or the end of the list, without notice.
        return static_cast<std::size_t>(
            std::lower_bound(trees_.nodes.begin(), trees_.nodes.end(), node) -
            trees_.nodes.begin());
    }
    // Good for the parent of a drawn node too, because trees are drawn whole.
    std::size_t positionOf(int node) const { return positionIndex_[drawnIndex(node)]; }

    // The three references are not owned. What they refer to has to stay alive and unchanged until
    // write has returned.
    const Transcript& transcript_;
    const ForestShape& shape_;
    const WiringExpectation& expected_;
    std::string summary_;
    // Members are initialised in the order of declaration, and the positions and the geometry are
    // computed from this one, as the index is from the positions. Keep them in this order.
    DrawnTrees trees_;
    std::vector<NodePosition> positions_;
    PageGeometry geometry_;
    // Has an entry for every node of the forest, not just the drawn ones, since a lookup may lie
    // in a tree that was left out.
    std::vector<unsigned char> marks_;        // by node: on a lookup's path, looked up
    std::vector<std::size_t> positionIndex_;  // by drawn index
    std::size_t mostNodesDrawn_;
    // The width and height are wide integers because a forest drawn whole may spread over more
    // pixels than an int can count.
    long long width_ = 0;
    long long height_ = 0;
    std::string pill_;  // a node's shape
    std::string ring_;  // around a root
    std::string opening_;
    std::string closing_;
};

}  // namespace unionfind
