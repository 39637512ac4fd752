// Writing a page's drawing in SVG.

#include "forest/draw/page/page_drawing.hpp"

#include <algorithm>
#include <string_view>

#include "forest/draw/page/page_text.hpp"

namespace unionfind {

PageDrawing::PageDrawing(const std::vector<int>& parents, const PageChoice& choice,
                         const LookupMarks& lookupMarks, int largestRoot, int nodes)
    : choice_(choice),
      lookupMarks_(lookupMarks),
      layout_(parents, choice),
      largestRoot_(largestRoot),
      nodes_(nodes) {
    makeShapes();
}

namespace {

long long digitsOf(int nodes) {
    long long digits = 1;
    for (int n = nodes; n >= 10; n /= 10) ++digits;
    return digits;
}

}  // namespace

// A node's element names it twice and its parent once, and a root's has its ring too; a mark's
// names its parent twice and its count three times, a count being short as a rule. Measured on
// real runs of 10^3 to 10^7 nodes, drawn whole and drawn in part.
long long PageDrawing::bytesPerNode(int nodes) {
    return 113 + 5 * digitsOf(nodes);
}
long long PageDrawing::bytesPerMark(int nodes) {
    return 140 + 3 * digitsOf(nodes);
}

long long PageDrawing::bytes() const {
    const long long ring = 25;  // " root" and <rect class="ring"/>
    return bytesPerNode(nodes_) * static_cast<long long>(layout_.positions().size()) +
           ring * choice_.treesDrawn +
           bytesPerMark(nodes_) * static_cast<long long>(layout_.marks().size());
}

void PageDrawing::writeOpening(OutputBuffer& out, long long carried) const {
    // The drawing is the edges in one picture across it, then the nodes in tiles of
    // PageLayout::kTileWidth pixels, each a picture of its own that the browser lays out and
    // paints only while it is in view. Every size is in pixels times --s, the scale.
    out.print("<div class=\"view\" id=\"drawing\" tabindex=\"0\" data-carried=\"");
    printNumber(out, carried);
    out.print("\" data-hidden=\"");
    printNumber(out, nodes_ - carried);
    out.print(
        "\"><div id=\"forest\" "
        "class=\"forest\" role=\"img\" aria-label=\"The trees of the forest\" "
        "data-width=\"");
    printNumber(out, layout_.width());
    out.print("\" data-height=\"");
    printNumber(out, layout_.height());
    out.print("\" data-pill-height=\"", PageGeometry::kPillHeight, "\" data-largest-root=\"",
              largestRoot_, "\" style=\"--s:1;width:calc(");
    printNumber(out, layout_.width());
    out.print("px*var(--s));height:calc(");
    printNumber(out, layout_.height());
    out.print("px*var(--s))\">\n<svg class=\"layer\" viewBox=\"0 0 ");
    printNumber(out, layout_.width());
    out.print(" ");
    printNumber(out, layout_.height());
    out.print("\" preserveAspectRatio=\"none\">\n");
}

void PageDrawing::writeBody(OutputBuffer& out) const {
    // The edges, from each node up to its parent: plain ones, then those of the lookups.
    for (const bool ofLookups : {false, true}) {
        out.print(ofLookups ? "<path class=\"edges looked\" d=\"" : "<path class=\"edges\" d=\"");
        for (std::size_t i = 0; i < layout_.positions().size() && !out.failed(); ++i) {
            const NodePosition& p = layout_.positions()[i];
            if (p.parent == p.node || lookupMarks_.onAPath(p.node) != ofLookups) continue;
            printEdge(out, p);
        }
        out.print("\"/>\n");
    }
    // Each mark hangs from its node by a dashed edge.
    out.print("<path class=\"edges to-hidden\" d=\"");
    for (const NodePosition& m : layout_.marks()) {
        if (m.parent >= 0 && !out.failed()) printEdge(out, m);
    }
    out.print("\"/>\n<path id=\"lit\" d=\"\"/>\n</svg>\n");
    for (std::size_t t = 0; t + 1 < layout_.tileStart().size() && !out.failed(); ++t) {
        if (layout_.tileStart()[t] == layout_.tileStart()[t + 1]) continue;
        const long long left = std::max(
            0LL, static_cast<long long>(t) * PageLayout::kTileWidth - layout_.tileMargin());
        const long long right =
            std::min(layout_.width(),
                     static_cast<long long>(t + 1) * PageLayout::kTileWidth + layout_.tileMargin());
        out.print("<div class=\"tile\" style=\"left:calc(");
        printNumber(out, left);
        out.print("px*var(--s));width:calc(");
        printNumber(out, right - left);
        out.print("px*var(--s))\"><svg viewBox=\"");
        printNumber(out, left);
        out.print(" 0 ");
        printNumber(out, right - left);
        out.print(' ');
        printNumber(out, layout_.height());
        out.print("\" preserveAspectRatio=\"none\">\n");
        for (std::size_t i = layout_.tileStart()[t];
             i < layout_.tileStart()[t + 1] && !out.failed(); ++i) {
            const std::size_t item = layout_.tileItems()[i];
            if (item < layout_.positions().size()) {
                writeNode(out, layout_.positions()[item]);
            } else {
                writeMark(out, item - layout_.positions().size());
            }
        }
        out.print("</svg></div>\n");
    }
    out.print("</div></div>\n");
}

void PageDrawing::makeShapes() {
    const int w = layout_.geometry().pillWidth;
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
                  rule(".m>rect", -layout_.geometry().markWidth / 2, -h / 2,
                       layout_.geometry().markWidth, h, 4);
}

void PageDrawing::printEdge(OutputBuffer& out, const NodePosition& child) const {
    const NodePosition& parent = layout_.positions()[layout_.positionOf(child.parent)];
    out.print('M');
    printNumber(out, layout_.geometry().x(child.halfColumn));
    out.print(' ');
    printNumber(out, PageGeometry::y(child.depth) - PageGeometry::kPillHeight / 2);
    out.print('L');
    printNumber(out, layout_.geometry().x(parent.halfColumn));
    out.print(' ');
    printNumber(out, PageGeometry::y(parent.depth) + PageGeometry::kPillHeight / 2);
}

void PageDrawing::writeNode(OutputBuffer& out, const NodePosition& p) const {
    const bool lookedUp = lookupMarks_.lookedUp(p.node);
    const bool root = p.parent == p.node;
    out.print("<g class=\"n", root ? " root" : "", lookedUp ? " looked" : "",
              !lookedUp && lookupMarks_.onAPath(p.node) ? " path" : "", "\" data-node=\"", p.node,
              "\" data-parent=\"", p.parent, "\" transform=\"translate(");
    printNumber(out, layout_.geometry().x(p.halfColumn));
    out.print(' ');
    printNumber(out, PageGeometry::y(p.depth));
    out.print(")\">", root ? "<rect class=\"ring\"/>" : "", "<rect/><text>", p.node,
              "</text></g>\n");
}

void PageDrawing::writeMark(OutputBuffer& out, std::size_t i) const {
    const NodePosition& m = layout_.marks()[i];
    const long long count = m.parent >= 0 ? choice_.hidden[layout_.drawnIndex(m.parent)]
                                          : choice_.trees[treeOfMark(i)].nodes;
    const std::string label = "+ " + withThousands(count);
    out.print("<g class=\"m\" data-hidden=\"");
    printNumber(out, count);
    out.print("\" data-parent=\"");
    if (m.parent >= 0) out.print(m.parent);
    out.print("\" transform=\"translate(");
    printNumber(out, layout_.geometry().x(m.halfColumn));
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

}  // namespace unionfind
