// The page that unionfind-forest --html writes: one self-contained HTML file that draws the
// forest, answers lookups as unionfind does, and plots the depths against the wiring's.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>
#include <utility>
#include <vector>

#include "common/dialogue_text.hpp"
#include "forest/draw/page/forest_layout.hpp"
#include "forest/draw/page/overview.hpp"
#include "forest/draw/page/page_choice.hpp"
#include "forest/draw/summary.hpp"
#include "forest/draw/text_drawing.hpp"
#include "forest/measure/forest_shape.hpp"
#include "forest/measure/lookups.hpp"
#include "forest/measure/random_wiring.hpp"
#include "forest/read/transcript.hpp"
#include "page_assets.hpp"

namespace unionfind {

// Text made safe to stand in an HTML page, as text or as an attribute's value.
inline std::string htmlEscaped(std::string_view text) {
    std::string escaped;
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
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The page's own answer for a node it does not draw, around the node's number.
inline constexpr std::string_view kNotDrawnOpening = "node ";
inline constexpr std::string_view kNotDrawnClosing =
    " is not drawn on this page (unionfind-forest --html --all draws every node)";

// The page's list of the path asked about, beside the answer: "2 links followed: 3 → 5 → 22",
// a long one shortened as the text drawing shortens it.
inline constexpr std::string_view kOneLinkFollowed = " link followed: ";
inline constexpr std::string_view kLinksFollowed = " links followed: ";

// Text as a JSON string, safe inside a script element: no "</" can close it.
inline std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += {'\\', c};
        } else if (byte < 0x20 || c == '<') {
            constexpr char kHex[] = "0123456789abcdef";
            quoted += {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xf]};
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Every phrase the page's script answers with, by the name its constant has here (kAnswerOpening
// is "answerOpening"): the script spells none of them itself.
inline std::string pagePhrases() {
    const std::pair<std::string_view, std::string_view> phrases[] = {
        {"programName", kProgramName},
        {"answerOpening", kAnswerOpening},
        {"answerMiddle", kAnswerMiddle},
        {"answerClosing", kAnswerClosing},
        {"notANodeNumber", kNotANodeNumber},
        {"outOfRangeOpening", kOutOfRangeOpening},
        {"outOfRangeClosing", kOutOfRangeClosing},
        {"nodesAccepted", kNodesAccepted},
        {"noNodes", kNoNodes},
        {"notDrawnOpening", kNotDrawnOpening},
        {"notDrawnClosing", kNotDrawnClosing},
        {"oneLinkFollowed", kOneLinkFollowed},
        {"linksFollowed", kLinksFollowed},
        {"pathStep", kBoxDrawing.arrow},
        {"pathGap", kBoxDrawing.gap},
        {"linksLeftOut", kLinksLeftOut},
    };
    std::string json = "{";
    for (const auto& [name, phrase] : phrases) {
        json += (json.size() > 1 ? "," : "") + jsonString(name) + ":" + jsonString(phrase);
    }
    return json + "}";
}

// The measures of the drawing, in pixels: every node is a pill wide enough for the largest
// number drawn, and a column is a pill and a gap wide.
struct PageGeometry {
    int pillWidth;
    int columnWidth;
    int markWidth;
    static constexpr int kPillHeight = 24;
    static constexpr int kRowHeight = 40;
    static constexpr int kMargin = 24;
    static constexpr int kRing = 5;  // how far a root's ring stands out

    // longestMark is the length of the longest mark's text, "+ 4,512".
    PageGeometry(int largestNode, std::size_t longestMark) {
        int digits = 1;
        for (int x = largestNode; x >= 10; x /= 10) ++digits;
        pillWidth = std::max(kPillHeight, 8 * digits + 12);
        markWidth = 7 * static_cast<int>(longestMark) + 12;
        columnWidth = std::max(pillWidth + 2 * kRing, markWidth) + 6;
    }
    long long x(long long halfColumn) const {
        return kMargin + kRing + pillWidth / 2 + halfColumn * columnWidth / 2;
    }
    static long long y(int depth) {
        return kMargin + kRing + kPillHeight / 2 + static_cast<long long>(depth) * kRowHeight;
    }
};

// The page of a forest. Everything it needs, the layout and all its text but that of the nodes
// and edges, is had when it is made, so that writing it asks for no memory.
class ForestPage {
  public:
    static constexpr long long kTileWidth = 2048;
    static constexpr std::size_t kLookupsListed = 1000;

    // Lays the page out and writes all its text but that of the nodes and edges; name is
    // where the transcript came from.
    ForestPage(std::string_view name, const Transcript& transcript, const ForestShape& shape,
               const WiringExpectation& expected, const std::vector<LookedUp>& lookedUp,
               std::size_t mostNodesDrawn, bool all)
        : transcript_(transcript),
          shape_(shape),
          expected_(expected),
          summary_(summaryText(shape, expected)),
          sizes_(subtreeSizes(transcript.parents)),
          choice_(choosePageDrawing(transcript.parents, sizes_, lookedUp, mostNodesDrawn, all)),

          positions_(layOutTrees(transcript.parents, choice_.nodes, &choice_.hidden, &marks_)),
          geometry_(choice_.nodes.empty() ? 0 : choice_.nodes.back(), longestMark(choice_)),
          lookupMarks_(transcript.parents, lookedUp),
          positionIndex_(positions_.size()),
          mostNodesDrawn_(mostNodesDrawn) {
        for (std::size_t i = 0; i < positions_.size(); ++i) {
            positionIndex_[drawnIndex(positions_[i].node)] = i;
        }
        placeTreesLeftOut();
        overview_ = chooseOverview(transcript.parents, sizes_, overviewRoom());
        sizes_.clear();
        sizes_.shrink_to_fit();
        measureDrawing();
        sortIntoTiles();
        makeShapes();
        opening_ = textOf([&](OutputBuffer& out) { writeOpening(name, out); });
        closing_ = textOf([&](OutputBuffer& out) { writeClosing(out); });
        overview_.clear();
        overview_.shrink_to_fit();
    }

    // About how many bytes the page takes: its text around the drawing exactly, and what the
    // nodes and edges take on average.
    long long approximateBytes() const {
        return static_cast<long long>(opening_.size() + closing_.size()) + drawingBytes();
    }

    // A page of the default drawing keeps within this, its overview taking what room is left.
    static constexpr long long kPageBytes = 4000000;

    // Writes the page: the text around the drawing, made when the page was, and the nodes and
    // edges in between, which take no memory to write.
    void write(OutputBuffer& out) const {
        out.print(opening_);
        writeDrawingBody(out);
        out.print(closing_);
    }

  private:
    // What the nodes, marks and edges take, on average: a node's number three times and its
    // place, with the markup around them (155 bytes each at a million nodes, measured).
    long long drawingBytes() const {
        int digits = 1;
        for (int n = shape_.nodes; n >= 10; n /= 10) ++digits;
        return (125 + 5 * static_cast<long long>(digits)) *
               static_cast<long long>(positions_.size() + marks_.size());
    }

    // How many bars the overview has room for: what the page leaves of kPageBytes besides the
    // drawing, the script, the styles and the lists, at the most a bar of this forest takes;
    // and however large the drawing, some.
    std::size_t overviewRoom() const {
        constexpr long long kLeastBars = 10000;
        constexpr long long kTextBytes = 20000;  // the headings, notes, summary and plot
        constexpr long long kBytesPerLookupListed = 60;
        std::string largest;
        appendPacked(largest, static_cast<unsigned long long>(shape_.nodes));
        const long long barBytes = static_cast<long long>(largest.size()) + 6;
        const long long listed =
            static_cast<long long>(std::min(transcript_.answers.size(), kLookupsListed));
        const long long room = kPageBytes - drawingBytes() - kTextBytes -
                               kBytesPerLookupListed * listed -
                               static_cast<long long>(kPageScript.size() + kPageStyle.size());
        return static_cast<std::size_t>(std::max(kLeastBars, room / barBytes));
    }

    // The trees left out whole stand in the row of roots, after the trees drawn.
    void placeTreesLeftOut() {
        long long lastColumn = -4;
        for (const std::vector<NodePosition>* laid : {&positions_, &marks_}) {
            for (const NodePosition& p : *laid) lastColumn = std::max(lastColumn, p.halfColumn);
        }
        for (std::size_t t = 0; t < choice_.trees.size(); ++t) {
            marks_.push_back({-1, -1, lastColumn + 4 + 2 * static_cast<long long>(t), 0});
        }
    }

    void measureDrawing() {
        for (const std::vector<NodePosition>* laid : {&positions_, &marks_}) {
            for (const NodePosition& p : *laid) {
                width_ = std::max(width_, geometry_.x(p.halfColumn));
                height_ = std::max(height_, PageGeometry::y(p.depth));
            }
        }
        width_ += geometry_.columnWidth / 2 + PageGeometry::kMargin;
        height_ += PageGeometry::kPillHeight / 2 + PageGeometry::kRing + PageGeometry::kMargin;
    }

    // The nodes, then the marks, by tile: counted, then placed.
    void sortIntoTiles() {
        tileStart_.assign(static_cast<std::size_t>(width_ / kTileWidth) + 2, 0);
        auto tileOfItem = [this](std::size_t item) {
            return tileOf(item < positions_.size() ? positions_[item]
                                                   : marks_[item - positions_.size()]);
        };
        const std::size_t items = positions_.size() + marks_.size();
        for (std::size_t item = 0; item < items; ++item) ++tileStart_[tileOfItem(item) + 1];
        for (std::size_t t = 1; t < tileStart_.size(); ++t) tileStart_[t] += tileStart_[t - 1];
        tileItems_.resize(items);
        {
            std::vector<std::size_t> filled(tileStart_.begin(), tileStart_.end() - 1);
            for (std::size_t item = 0; item < items; ++item) {
                tileItems_[filled[tileOfItem(item)]++] = item;
            }
        }
    }

    // Each node is a rect of its own: a browser lays them out faster than as many <use> of one.
    // Their measures, the same for all, are set once by the page's style (geometry that SVG 2
    // takes from CSS), so that a node's element holds only what is its own.
    void makeShapes() {
        const int w = geometry_.pillWidth;
        const int h = PageGeometry::kPillHeight;
        const int ring = PageGeometry::kRing;
        auto rule = [](std::string_view selector, int x, int y, int width, int height, int rx) {
            return std::string(selector) + "{x:" + std::to_string(x) + "px;y:" + std::to_string(y) +
                   "px;width:" + std::to_string(width) + "px;height:" + std::to_string(height) +
                   "px;rx:" + std::to_string(rx) + "px}\n";
        };
        shapeStyle_ = rule(".n>rect", -w / 2, -h / 2, w, h, h / 2) +
                      rule(".n>rect.ring", -w / 2 - ring, -h / 2 - ring, w + 2 * ring, h + 2 * ring,
                           h / 2 + ring) +
                      rule(".m>rect", -geometry_.markWidth / 2, -h / 2, geometry_.markWidth, h, 4);
    }

    // The text that write gives, had now: memory that cannot be had for it is a std::bad_alloc
    // here, before any of the page goes out.
    template <typename Write>
    static std::string textOf(const Write& write) {
        std::string text;
        OutputBuffer out(text);
        write(out);
        if (!out.flush()) throw std::bad_alloc();
        return text;
    }

    void writeOpening(std::string_view name, OutputBuffer& out) const {
        const int N = shape_.nodes;
        out.print("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n",
                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n",
                  // The page fetches nothing, from anywhere: all it holds is inline.
                  "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                  "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n");
        out.print("<title>The forest of a unionfind run: ", N, N == 1 ? " node" : " nodes",
                  "</title>\n<style>\n", kPageStyle, shapeStyle_, "</style>\n</head>\n<body>\n");
        out.print("<h1>The forest of a unionfind run: ", N, N == 1 ? " node" : " nodes", ", ",
                  shape_.trees, shape_.trees == 1 ? " tree" : " trees", "</h1>\n");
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
            "<p id=\"path\" class=\"path\" data-nodes-shown=\"",
            kPathNodesShown,
            "\"></p></div>\n"
            "<noscript><p class=\"note\">The box and the zoom need scripts; the drawing, "
            "the summary and the plot are here without them.</p></noscript>\n");
        writeDrawingOpening(out);
    }

    void writeClosing(OutputBuffer& out) const {
        writeDrawingClosing(out);
        writeLookups(out);
        out.print("<h2>Summary</h2>\n<pre id=\"summary\">", htmlEscaped(summary_), "</pre>\n");
        writePlot(out);
        writeOverviewBars(out);
        out.print("<script type=\"application/json\" id=\"phrases\">", pagePhrases(),
                  "</script>\n<script>\n", kPageScript, "</script>\n</body>\n</html>\n");
    }

    static void printNumber(OutputBuffer& out, long long value) {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        out.print(std::string_view(text, static_cast<std::size_t>(end - text)));
    }

    // The drawing's zoom, beside the box, so that both stay in the window.
    static void writeControls(OutputBuffer& out) {
        out.print(
            "<div class=\"controls\" id=\"controls\" hidden><button type=\"button\" "
            "data-zoom=\"in\" aria-label=\"Zoom in\">+</button><button type=\"button\" "
            "data-zoom=\"out\" aria-label=\"Zoom out\">&minus;</button><button "
            "type=\"button\" id=\"fit\" data-zoom=\"fit\">Fit</button><span class=\"note\">Drag or "
            "arrows to move; wheel, + and &minus; to zoom; 0 to fit.</span></div>\n");
    }

    // The drawing comes straight after its heading, so that it opens on the first screen; what
    // it leaves out is said below it.
    void writeDrawingOpening(OutputBuffer& out) const {
        out.print("<h2>The trees</h2>\n<div class=\"panes\">\n");
        // The drawing is the edges in one picture across it, then the nodes in tiles of
        // kTileWidth pixels, each a picture of its own that the browser lays out and paints
        // only while it is in view. Every size is in pixels times --s, the scale.
        out.print(
            "<div class=\"view\" id=\"drawing\" tabindex=\"0\"><div id=\"forest\" "
            "class=\"forest\" role=\"img\" aria-label=\"The trees of the forest\" "
            "data-width=\"");
        printNumber(out, width_);
        out.print("\" data-height=\"");
        printNumber(out, height_);
        out.print("\" data-pill-height=\"", PageGeometry::kPillHeight, "\" data-largest-root=\"",
                  shape_.largestTreeRoot, "\" style=\"--s:1;width:calc(");
        printNumber(out, width_);
        out.print("px*var(--s));height:calc(");
        printNumber(out, height_);
        out.print("px*var(--s))\">\n<svg class=\"layer\" viewBox=\"0 0 ");
        printNumber(out, width_);
        out.print(" ");
        printNumber(out, height_);
        out.print("\" preserveAspectRatio=\"none\">\n");
    }

    // The edge from the top of a node, or a mark, to the bottom of the node it hangs from.
    void printEdge(OutputBuffer& out, const NodePosition& child) const {
        const NodePosition& parent = positions_[positionOf(child.parent)];
        out.print('M');
        printNumber(out, geometry_.x(child.halfColumn));
        out.print(' ');
        printNumber(out, PageGeometry::y(child.depth) - PageGeometry::kPillHeight / 2);
        out.print('L');
        printNumber(out, geometry_.x(parent.halfColumn));
        out.print(' ');
        printNumber(out, PageGeometry::y(parent.depth) + PageGeometry::kPillHeight / 2);
    }

    void writeDrawingBody(OutputBuffer& out) const {
        // The edges, from each node up to its parent: plain ones, then those of the lookups.
        for (const bool ofLookups : {false, true}) {
            out.print(ofLookups ? "<path class=\"edges looked\" d=\""
                                : "<path class=\"edges\" d=\"");
            for (std::size_t i = 0; i < positions_.size() && !out.failed(); ++i) {
                const NodePosition& p = positions_[i];
                if (p.parent == p.node || lookupMarks_.onAPath(p.node) != ofLookups) continue;
                printEdge(out, p);
            }
            out.print("\"/>\n");
        }
        // Each mark hangs from its node by a dashed edge.
        out.print("<path class=\"edges to-hidden\" d=\"");
        for (const NodePosition& m : marks_) {
            if (m.parent >= 0 && !out.failed()) printEdge(out, m);
        }
        out.print("\"/>\n<path id=\"lit\" d=\"\"/>\n</svg>\n");
        for (std::size_t t = 0; t + 1 < tileStart_.size() && !out.failed(); ++t) {
            if (tileStart_[t] == tileStart_[t + 1]) continue;
            const long long left =
                std::max(0LL, static_cast<long long>(t) * kTileWidth - tileMargin());
            const long long right =
                std::min(width_, static_cast<long long>(t + 1) * kTileWidth + tileMargin());
            out.print("<div class=\"tile\" style=\"left:calc(");
            printNumber(out, left);
            out.print("px*var(--s));width:calc(");
            printNumber(out, right - left);
            out.print("px*var(--s))\"><svg viewBox=\"");
            printNumber(out, left);
            out.print(" 0 ");
            printNumber(out, right - left);
            out.print(' ');
            printNumber(out, height_);
            out.print("\" preserveAspectRatio=\"none\">\n");
            for (std::size_t i = tileStart_[t]; i < tileStart_[t + 1] && !out.failed(); ++i) {
                const std::size_t item = tileItems_[i];
                if (item < positions_.size()) {
                    writeNode(out, positions_[item]);
                } else {
                    writeMark(out, item - positions_.size());
                }
            }
            out.print("</svg></div>\n");
        }
    }

    // The tile a node or mark stands in, by its centre.
    std::size_t tileOf(const NodePosition& p) const {
        return static_cast<std::size_t>(geometry_.x(p.halfColumn) / kTileWidth);
    }
    // How far a tile reaches past its own columns: wide enough for the pills of its nodes.
    long long tileMargin() const { return geometry_.columnWidth; }

    void writeNode(OutputBuffer& out, const NodePosition& p) const {
        const bool lookedUp = lookupMarks_.lookedUp(p.node);
        const bool root = p.parent == p.node;
        out.print("<g class=\"n", root ? " root" : "", lookedUp ? " looked" : "",
                  !lookedUp && lookupMarks_.onAPath(p.node) ? " path" : "", "\" data-node=\"",
                  p.node, "\" data-parent=\"", p.parent, "\" transform=\"translate(");
        printNumber(out, geometry_.x(p.halfColumn));
        out.print(' ');
        printNumber(out, PageGeometry::y(p.depth));
        out.print(")\">", root ? "<rect class=\"ring\"/>" : "", "<rect/><text>", p.node,
                  "</text></g>\n");
    }

    // A mark: the nodes under a drawn node that are not drawn, or a tree left out whole.
    void writeMark(OutputBuffer& out, std::size_t i) const {
        const NodePosition& m = marks_[i];
        const long long count = m.parent >= 0 ? choice_.hidden[drawnIndex(m.parent)]
                                              : choice_.trees[treeOfMark(i)].nodes;
        const std::string label = "+ " + withThousands(count);
        out.print("<g class=\"m\" data-hidden=\"");
        printNumber(out, count);
        out.print("\" data-parent=\"");
        if (m.parent >= 0) out.print(m.parent);
        out.print("\" transform=\"translate(");
        printNumber(out, geometry_.x(m.halfColumn));
        out.print(' ');
        printNumber(out, PageGeometry::y(m.depth));
        out.print(")\"><title>");
        const std::string_view nodes = count == 1 ? " node" : " nodes";
        if (m.parent >= 0) {
            out.print(label, nodes, " under ", m.parent, " not drawn");
        } else if (choice_.trees[treeOfMark(i)].root >= 0) {
            out.print("the tree of root ", choice_.trees[treeOfMark(i)].root, ", ", label.substr(2),
                      nodes, ", not drawn");
        } else {
            out.print("the other trees left out, ", label.substr(2), nodes);
        }
        out.print("</title><rect/><text>", label, "</text></g>\n");
    }
    // The marks of the trees left out whole come last, one for each entry of choice_.trees.
    std::size_t treeOfMark(std::size_t i) const {
        return i - (marks_.size() - choice_.trees.size());
    }

    static std::string withThousands(long long value) {
        std::string digits = std::to_string(value);
        for (auto i = static_cast<long long>(digits.size()) - 3; i > 0; i -= 3) {
            digits.insert(static_cast<std::size_t>(i), ",");
        }
        return digits;
    }
    static std::size_t longestMark(const PageChoice& choice) {
        long long most = 0;
        for (const long long h : choice.hidden) most = std::max(most, h);
        for (const TreeLeftOut& t : choice.trees) most = std::max(most, t.nodes);
        return most == 0 ? 0 : withThousands(most).size() + 2;
    }

    // What the page draws, said above the drawing.
    void writeDrawnNote(OutputBuffer& out) const {
        out.print("<p class=\"note\" id=\"drawn\">");
        const int drawnNodes = static_cast<int>(choice_.nodes.size());
        if (choice_.nodesHidden == 0) {
            out.print("This page draws every tree: ", choice_.treesDrawn,
                      choice_.treesDrawn == 1 ? " tree, " : " trees, ", drawnNodes,
                      drawnNodes == 1 ? " node." : " nodes.");
        } else {
            out.print("This page draws ", drawnNodes, " of ", shape_.nodes, " nodes, in ",
                      choice_.treesDrawn, " of ", shape_.trees,
                      shape_.trees == 1 ? " tree" : " trees",
                      ": the paths of the nodes looked up, whole, then the nodes around them and "
                      "the tops of the largest trees, up to ",
                      mostNodesDrawn_,
                      " nodes. A mark \u201c+ K\u201d stands for K nodes not drawn under the node "
                      "it hangs from");
            long long treeNodes = 0;
            for (const TreeLeftOut& t : choice_.trees) treeNodes += t.nodes;
            const int treesLeftOut = shape_.trees - choice_.treesDrawn;
            if (treesLeftOut > 0) {
                out.print(", or in the row of roots for a tree left out whole; it leaves out ",
                          treesLeftOut, treesLeftOut == 1 ? " tree (" : " trees (");
                printNumber(out, treeNodes);
                out.print(treeNodes == 1 ? " node)" : " nodes)");
            }
            out.print(". unionfind-forest --html --all draws every node.");
            if (!choice_.lookupsNotDrawn.empty()) {
                writeLookupsLeftOut(out, choice_.lookupsNotDrawn,
                                    " longer than the page can draw: it draws ",
                                    " from the root down as far as it can.");
            }
            if (!choice_.lookupsOverBudget.empty()) {
                writeLookupsLeftOut(out, choice_.lookupsOverBudget,
                                    " drawn only in part, or not at all: the paths of the lookups "
                                    "before took the page's nodes, and it draws ",
                                    " from the root down as far as they left room for.");
            }
        }
        out.print("</p>\n");
    }

    // "The path of node 7, looked up, is ...: it draws it ...", or of several nodes.
    static void writeLookupsLeftOut(OutputBuffer& out, const std::vector<int>& nodes,
                                    std::string_view why, std::string_view how) {
        if (nodes.size() == 1) {
            out.print(" The path of node ", nodes.front(), ", looked up, is", why, "it", how);
        } else {
            out.print(" The paths of ", nodes.size(), " nodes looked up (the first is ",
                      nodes.front(), ") are", why, "them", how);
        }
    }

    void writeDrawingClosing(OutputBuffer& out) const {
        out.print("</div></div>\n");
        // The overview, beside the drawing, needs the script to draw it.
        out.print(
            "<div class=\"overview\" id=\"overview-pane\" hidden><canvas id=\"overview\" "
            "tabindex=\"0\" data-nodes=\"",
            shape_.nodes,
            "\" aria-label=\"The whole forest: a bar for each subtree, as wide as its "
            "nodes, in the row of its depth\"></canvas>\n<output id=\"overview-tip\" "
            "class=\"tip\">The whole forest, a row for each depth: point at a bar to see its "
            "subtree, click it to show it across the width.</output>\n<button type=\"button\" "
            "id=\"whole\">The whole "
            "forest</button></div>\n</div>\n");
        writeDrawnNote(out);
    }

    // The overview's bars as the script reads them: for each, its node, its size, the nodes
    // before it not carried, and its depth times 4 plus 1 when it is on a lookup's path and 2
    // when the drawing draws it.
    void writeOverviewBars(OutputBuffer& out) const {
        std::vector<bool> drawn(static_cast<std::size_t>(shape_.nodes), false);
        for (const int node : choice_.nodes) drawn[static_cast<std::size_t>(node)] = true;
        std::string packed;
        packed.reserve(overview_.size() * 10);
        for (const OverviewBar& bar : overview_) {
            appendPacked(packed, static_cast<unsigned long long>(bar.node));
            appendPacked(packed, static_cast<unsigned long long>(bar.size));
            appendPacked(packed, static_cast<unsigned long long>(bar.uncarriedBefore));
            appendPacked(packed, static_cast<unsigned long long>(bar.depth) * 4 +
                                     (lookupMarks_.onAPath(bar.node) ? 1 : 0) +
                                     (drawn[static_cast<std::size_t>(bar.node)] ? 2 : 0));
        }
        out.print("<script type=\"text/plain\" id=\"overview-bars\">", packed, "</script>\n");
    }

    void writeLookups(OutputBuffer& out) const {
        const std::vector<Transcript::Answer>& answers = transcript_.answers;
        if (answers.empty()) return;
        // Columns as wide as the longest answer listed and its number, so that each answer
        // keeps to one line of its own.
        std::size_t longest = 0;
        for (std::size_t i = 0; i < answers.size() && i < kLookupsListed; ++i) {
            longest = std::max(longest, std::to_string(answers[i].node).size() +
                                            std::to_string(answers[i].root).size());
        }
        longest += kAnswerOpening.size() + kAnswerMiddle.size() + kAnswerClosing.size();
        constexpr std::size_t kNumberAndGap = 8;  // "1000. " in the list's margin, and a gap
        out.print("<h2>The lookups of the run</h2>\n<ol id=\"lookups\" style=\"columns:",
                  longest + kNumberAndGap, "ch\">\n");
        for (std::size_t i = 0; i < answers.size() && i < kLookupsListed && !out.failed(); ++i) {
            out.print("<li><a href=\"#answer\" data-lookup=\"", answers[i].node, "\">",
                      kAnswerOpening, answers[i].node, kAnswerMiddle, answers[i].root,
                      kAnswerClosing, "</a></li>\n");
        }
        out.print("</ol>\n");
        if (answers.size() > kLookupsListed) {
            out.print("<p class=\"note\">and ", answers.size() - kLookupsListed,
                      " more lookups, not listed here.</p>\n");
        }
    }

    // Bars for the nodes at each depth, and a line through the expected number.
    void writePlot(OutputBuffer& out) const {
        if (shape_.nodes == 0) return;
        const DepthRows rows = depthRows(shape_, expected_);
        const int bars = rows.last + 1 + (rows.deeperShown ? 1 : 0);
        auto measuredAt = [&](int d) {
            return d <= rows.last ? shape_.nodesAtDepth[static_cast<std::size_t>(d)]
                                  : rows.deeperMeasured;
        };
        auto expectedAt = [&](int d) {
            return d <= rows.last ? expected_.nodesAtDepth[static_cast<std::size_t>(d)]
                                  : rows.deeperExpected;
        };
        double top = 1;
        for (int d = 0; d < bars; ++d) {
            top = std::max({top, static_cast<double>(measuredAt(d)), expectedAt(d).value});
        }
        top = std::ceil(top);
        constexpr int kBar = 28;
        constexpr int kHeight = 220;
        constexpr int kLeft = 64;
        constexpr int kTop = 16;
        constexpr int kBottom = 40;
        const int width = kLeft + bars * kBar + 16;
        auto yOf = [&](double value) {
            return kTop + static_cast<int>(static_cast<double>(kHeight) * (1 - value / top));
        };
        out.print(
            "<h2>Nodes at each depth</h2>\n<p class=\"note\">Bars: the nodes of this forest "
            "at each depth. Line: how many the random wiring gives on average.</p>\n"
            "<svg class=\"plot\" id=\"plot\" width=\"",
            width, "\" height=\"", kTop + kHeight + kBottom, "\" viewBox=\"0 0 ", width, ' ',
            kTop + kHeight + kBottom,
            "\" role=\"img\" aria-label=\"Nodes at each depth, "
            "measured and expected\">\n");
        out.print("<line class=\"axis\" x1=\"", kLeft, "\" y1=\"", kTop + kHeight, "\" x2=\"",
                  width - 8, "\" y2=\"", kTop + kHeight, "\"/>\n<text x=\"", kLeft - 6, "\" y=\"",
                  kTop + 4, "\" text-anchor=\"end\">", static_cast<int>(std::ceil(top)),
                  "</text><text x=\"", kLeft - 6, "\" y=\"", kTop + kHeight,
                  "\" text-anchor=\"end\">0</text>\n");
        std::string line;
        for (int d = 0; d < bars; ++d) {
            const int x = kLeft + d * kBar;
            const int measured = measuredAt(d);
            const std::string label = d <= rows.last
                                          ? std::to_string(d)
                                          : std::to_string(ForestShape::kDepthsCounted) + "+";
            out.print("<rect class=\"bar\" data-depth=\"", label, "\" data-measured=\"", measured,
                      "\" data-expected=\"", withTwoDecimals(expectedAt(d)), "\" x=\"", x + 4,
                      "\" y=\"", yOf(measured), "\" width=\"", kBar - 8, "\" height=\"",
                      kTop + kHeight - yOf(measured), "\"><title>depth ", label, ": ", measured,
                      measured == 1 ? " node" : " nodes", ", expected ",
                      withTwoDecimals(expectedAt(d)), "</title></rect>\n");
            out.print("<circle class=\"dot\" cx=\"", x + kBar / 2, "\" cy=\"",
                      yOf(expectedAt(d).value), "\" r=\"3\"/>\n");
            // Every step-th depth labelled, and the last, unless it would crowd the one before.
            const int step = std::max(1, (bars + 15) / 16);
            if ((d % step == 0 && (d == bars - 1 || bars - 1 - d >= step / 2 + 1)) ||
                d == bars - 1) {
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

    // A drawn node's place in the ascending list of drawn nodes, and in the positions.
    std::size_t drawnIndex(int node) const {
        return static_cast<std::size_t>(
            std::lower_bound(choice_.nodes.begin(), choice_.nodes.end(), node) -
            choice_.nodes.begin());
    }
    std::size_t positionOf(int node) const { return positionIndex_[drawnIndex(node)]; }

    const Transcript& transcript_;
    const ForestShape& shape_;
    const WiringExpectation& expected_;
    std::string summary_;
    std::vector<int> sizes_;  // each node's subtree, until the page is made
    PageChoice choice_;
    std::vector<OverviewBar> overview_;  // until the page is made
    std::vector<NodePosition> marks_;    // laid out before positions_, which takes their places
    std::vector<NodePosition> positions_;
    PageGeometry geometry_;
    LookupMarks lookupMarks_;
    std::vector<std::size_t> positionIndex_;  // by drawn index
    std::size_t mostNodesDrawn_;
    long long width_ = 0;
    long long height_ = 0;
    std::vector<std::size_t> tileStart_;  // by tile: where its items start in tileItems_
    std::vector<std::size_t> tileItems_;  // positions_ indexes, then marks_ ones past them
    std::string shapeStyle_;              // the measures of a node, a root's ring and a mark
    std::string opening_;
    std::string closing_;
};

}  // namespace unionfind
