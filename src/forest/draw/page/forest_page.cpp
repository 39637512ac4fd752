// Writing the page of a forest: its text around the drawing, made once, and the drawing.

#include "forest/draw/page/forest_page.hpp"

#include <algorithm>

#include "common/dialogue_text.hpp"
#include "forest/draw/page/depth_plot.hpp"
#include "forest/draw/page/page_notes.hpp"
#include "forest/draw/page/page_text.hpp"
#include "forest/draw/summary.hpp"
#include "forest/draw/text_drawing.hpp"
#include "page_assets.hpp"

namespace unionfind {
namespace {

// However little room is left, the overview carries this many bars.
constexpr std::size_t kLeastBars = 10000;

// The bytes of bars packed as the page packs them, at their longest: on a path and drawn.
long long packedBytes(const std::vector<OverviewBar>& bars) {
    const auto always = [](int) { return true; };
    return static_cast<long long>(packedBars(bars, always, always).size());
}

// However few nodes the parents leave the drawing room for, it draws this many.
constexpr std::size_t kLeastNodesDrawn = 1000;

// The drawing's zoom, beside the box, so that both stay in the window.
void writeControls(OutputBuffer& out) {
    out.print(
        "<div class=\"controls\" id=\"controls\" hidden><button type=\"button\" "
        "data-zoom=\"in\" aria-label=\"Zoom in\">+</button><button type=\"button\" "
        "data-zoom=\"out\" aria-label=\"Zoom out\">&minus;</button><button "
        "type=\"button\" id=\"fit\" data-zoom=\"fit\">Fit</button><span class=\"note\">Drag or "
        "arrows to move; wheel, + and &minus; to zoom; 0 to fit.</span></div>\n");
}

}  // namespace

ForestPage::ForestPage(std::string_view name, const Transcript& transcript,
                       const ForestShape& shape, const WiringExpectation& expected,
                       const std::vector<LookedUp>& lookedUp, std::size_t mostNodesDrawn, bool all)
    : transcript_(transcript),
      shape_(shape),
      expected_(expected),
      summary_(summaryText(shape, expected)),
      sizes_(subtreeSizes(transcript.parents)),
      packing_(shape.nodeWithParentBelow < 0 ? ParentPacking::above : ParentPacking::fixed),
      packedLength_(packedParentsLength(shape.nodes, packing_)),
      // Parents that could not fit beside the text alone need no overview measured for them.
      leastOverviewBytes_(
          all || packedLength_ >= roomBesideText()
              ? 0
              : packedBytes(chooseOverview(transcript.parents, sizes_, kLeastBars))),
      parentsCarried_(carryParents(all)),
      mostNodesDrawn_(drawingBudget(mostNodesDrawn, all)),
      choice_(choosePageDrawing(transcript.parents, sizes_, lookedUp, mostNodesDrawn_, all)),
      lookupMarks_(transcript.parents, lookedUp),
      drawing_(transcript.parents, choice_, lookupMarks_, shape.largestTreeRoot, shape.nodes) {
    // A page held to kPageBytes draws few enough nodes to measure their text exactly, as the
    // room it leaves the overview is cut to fit.
    drawingBytes_ = all ? drawing_.bytes() : static_cast<long long>(textOf([&](OutputBuffer& out) {
                                                                        drawing_.writeBody(out);
                                                                    }).size());
    overview_ = chooseBars();
    sizes_.clear();
    sizes_.shrink_to_fit();
    opening_ = textOf([&](OutputBuffer& out) { writeOpening(name, out); });
    closing_ = textOf([&](OutputBuffer& out) { writeClosing(out); });
    overview_.clear();
    overview_.shrink_to_fit();
}

long long ForestPage::approximateBytes() const {
    return static_cast<long long>(opening_.size() + closing_.size()) + drawing_.bytes();
}

void ForestPage::write(OutputBuffer& out) const {
    out.print(opening_);
    drawing_.writeBody(out);
    out.print(closing_);
}

long long ForestPage::roomBesideText() const {
    constexpr long long kTextBytes = 20000;  // the headings, notes, summary and plot
    constexpr long long kBytesPerLookupListed = 60;
    const long long listed =
        static_cast<long long>(std::min(transcript_.answers.size(), kLookupsListed));
    return kPageBytes - kTextBytes - kBytesPerLookupListed * listed -
           static_cast<long long>(kPageScript.size() + kPageStyle.size());
}

namespace {

// The most bytes a drawn node can take, with the mark under it of what is not drawn.
long long mostBytesPerNodeDrawn(int nodes) {
    long long digits = 1;
    for (int n = nodes; n >= 10; n /= 10) ++digits;
    constexpr long long kSlack = 40;  // a root's ring, and edges longer than most
    return PageDrawing::kBytesPerNode + PageDrawing::kBytesPerMark +
           (PageDrawing::kBytesPerNodeDigit + PageDrawing::kBytesPerMarkDigit) * digits + kSlack;
}

}  // namespace

bool ForestPage::carryParents(bool all) const {
    if (all) return true;
    if (packedLength_ >= roomBesideText()) return false;
    const auto leastDrawing =
        static_cast<long long>(kLeastNodesDrawn) * mostBytesPerNodeDrawn(shape_.nodes);
    return packedLength_ + leastOverviewBytes_ + leastDrawing <= roomBesideText();
}

std::size_t ForestPage::drawingBudget(std::size_t mostNodesDrawn, bool all) const {
    if (all || !parentsCarried_) return mostNodesDrawn;
    const long long room = roomBesideText() - packedLength_ - leastOverviewBytes_;
    const auto fitting = static_cast<std::size_t>(room / mostBytesPerNodeDrawn(shape_.nodes));
    return std::min(mostNodesDrawn, std::max(kLeastNodesDrawn, fitting));
}

long long ForestPage::overviewBytes() const {
    return roomBesideText() - drawingBytes_ - (parentsCarried_ ? packedLength_ : 0);
}

std::vector<OverviewBar> ForestPage::chooseBars() const {
    const long long room = overviewBytes();
    // A deep bar's depth, like a large bar's size, takes more characters than most, so the
    // count the room fits at a guess is checked against the bars chosen, packed as the page
    // packs them, and fewer chosen, in proportion, while they overrun it.
    std::string largest;
    appendPacked(largest, static_cast<unsigned long long>(shape_.nodes));
    const long long guessedBarBytes = static_cast<long long>(largest.size()) + 6;
    std::size_t most = std::clamp(static_cast<std::size_t>(std::max(room, 0LL) / guessedBarBytes),
                                  kLeastBars, kOverviewBars);
    for (;;) {
        std::vector<OverviewBar> bars = chooseOverview(transcript_.parents, sizes_, most);
        const long long bytes = packedBytes(bars);
        if (bytes <= room || bars.size() <= kLeastBars) return bars;
        const auto fitting =
            static_cast<std::size_t>(static_cast<double>(bars.size()) * static_cast<double>(room) /
                                     static_cast<double>(bytes) * 0.98);
        most = std::max(kLeastBars, std::min(fitting, bars.size() - 1));
    }
}

void ForestPage::writeOpening(std::string_view name, OutputBuffer& out) const {
    const int N = shape_.nodes;
    out.print("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n",
              "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n",
              // The page fetches nothing, from anywhere: all it holds is inline.
              "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
              "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n");
    out.print("<title>The forest of a unionfind run: ", withThousands(N),
              N == 1 ? " node" : " nodes", "</title>\n<style>\n", kPageStyle, drawing_.shapeStyle(),
              "</style>\n</head>\n<body>\n");
    out.print("<h1>The forest of a unionfind run: ", withThousands(N), N == 1 ? " node" : " nodes",
              ", ", withThousands(shape_.trees), shape_.trees == 1 ? " tree" : " trees", "</h1>\n");
    out.print("<p class=\"note\">Read from ", htmlEscaped(name),
              ". Roots stand on top, in ascending order, each node's children under it in "
              "ascending order; the nodes looked up are filled, and the paths from them to "
              "their roots drawn bold.</p>\n");
    // The box, the answer and the path asked about stay in the window while the page
    // and the drawing move.
    out.print(
        "<div class=\"asking\" id=\"asking\"><div class=\"bar\"><form id=\"ask\" hidden "
        "data-nodes=\"",
        N,
        "\"><label for=\"node\">Which node?</label> <input id=\"node\" name=\"node\" "
        "autocomplete=\"off\" spellcheck=\"false\"> <button type=\"submit\">Ask</button>"
        "</form>\n");
    writeControls(out);
    out.print(
        "</div>\n<p id=\"answer\" class=\"answer\" aria-live=\"polite\"></p>\n"
        "<p id=\"path\" class=\"path\"></p></div>\n"
        "<noscript><p class=\"note\">The box and the zoom need scripts; the drawing, "
        "the summary and the plot are here without them.</p></noscript>\n");
    writeDrawingOpening(out);
}

void ForestPage::writeClosing(OutputBuffer& out) const {
    writeDrawingClosing(out);
    writeLookups(out, transcript_.answers);
    out.print("<h2>Summary</h2>\n<pre id=\"summary\">", htmlEscaped(summary_), "</pre>\n");
    writeDepthPlot(out, shape_, expected_);
    // The overview's bars as the script reads them.
    std::vector<bool> drawn(static_cast<std::size_t>(shape_.nodes), false);
    for (const int node : choice_.nodes) drawn[static_cast<std::size_t>(node)] = true;
    out.print(
        "<script type=\"text/plain\" id=\"overview-bars\">",
        packedBars(
            overview_, [&](int node) { return lookupMarks_.onAPath(node); },
            [&](int node) { return static_cast<bool>(drawn[static_cast<std::size_t>(node)]); }),
        "</script>\n");
    // Every node's parent, where the page carries them, for the script to answer any node.
    if (parentsCarried_) {
        out.print("<script type=\"text/plain\" id=\"parents\" data-packing=\"",
                  packingName(packing_), "\">", packedParents(transcript_.parents, packing_),
                  "</script>\n");
    }
    out.print("<script type=\"application/json\" id=\"phrases\">", pagePhrases(),
              "</script>\n<script type=\"module\">\n", kPageScript,
              "</script>\n</body>\n</html>\n");
}

void ForestPage::writeDrawingOpening(OutputBuffer& out) const {
    out.print("<h2>The trees</h2>\n<div class=\"panes\">\n");
    drawing_.writeOpening(
        out, parentsCarried_ ? shape_.nodes : static_cast<long long>(choice_.nodes.size()));
}

void ForestPage::writeDrawingClosing(OutputBuffer& out) const {
    // The overview, beside the drawing, needs the script to draw it.
    out.print(
        "<div class=\"overview\" id=\"overview-pane\" hidden><p id=\"overview-shown\" "
        "class=\"tip\"></p><canvas id=\"overview\" tabindex=\"0\" data-nodes=\"",
        shape_.nodes,
        "\" aria-label=\"The whole forest: a bar for each subtree, as wide as its "
        "nodes, in the row of its depth\"></canvas>\n<output id=\"overview-tip\" "
        "class=\"tip\">A row for each depth, numbered at its left: point at a bar to see its "
        "subtree, click it to show it across the width.</output>\n<ul class=\"legend\" "
        "id=\"overview-legend\"><li><span class=\"swatch lit\"></span>the path asked "
        "about</li><li><span class=\"swatch looked\"></span>the lookups' paths</li><li><span "
        "class=\"swatch drawn\"></span>drawn</li><li><span class=\"swatch rest\"></span>not "
        "drawn</li><li><span class=\"swatch shade\"></span>children too small to draw "
        "apart</li><li><span class=\"swatch pointed\"></span>pointed at</li></ul>\n"
        "<button type=\"button\" id=\"whole\">The whole forest</button></div>\n</div>\n");
    writeDrawnNote(out, choice_, shape_, mostNodesDrawn_, parentsCarried_);
}

}  // namespace unionfind
