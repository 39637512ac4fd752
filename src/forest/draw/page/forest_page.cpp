// Writing the page of a forest: its text around the drawing, made once, and the drawing.

#include "forest/draw/page/forest_page.hpp"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <string_view>
#include <utility>

#include "common/dialogue_text.hpp"
#include "forest/draw/page/depth_plot.hpp"
#include "forest/draw/page/page_contract.hpp"
#include "forest/draw/page/page_notes.hpp"
#include "forest/draw/page/page_text.hpp"
#include "forest/draw/summary.hpp"
#include "forest/draw/text_drawing.hpp"
#include "page_assets.hpp"

namespace unionfind {
namespace {

// However little room is left, the overview carries this many bars.
constexpr std::size_t kLeastBars = 10000;

// However few nodes the parents leave the drawing room for, it draws this many.
constexpr std::size_t kLeastNodesDrawn = 1000;

// Writes a part of the page's markup, each slot in it, "{{name}}", as fill(name, out) writes
// it; in a script a slot stands in a comment, "/* {{name}} */", which goes with it.
template <typename Fill>
void writeTemplate(std::string_view markup, OutputBuffer& out, const Fill& fill) {
    for (;;) {
        const std::size_t open = markup.find("{{");
        if (open == std::string_view::npos) break;
        const std::size_t close = markup.find("}}", open);
        assert(close != std::string_view::npos && "the page's markup: a slot is closed");
        std::size_t before = open;
        std::size_t after = close + 2;
        if (open >= 3 && markup.substr(open - 3, 3) == "/* " && markup.substr(after, 3) == " */") {
            before -= 3;
            after += 3;
        }
        out.print(markup.substr(0, before));
        fill(markup.substr(open + 2, close - open - 2), out);
        markup.remove_prefix(after);
    }
    out.print(markup);
}

// The bytes of the page's script, written in parts.
std::size_t scriptBytes() {
    std::size_t bytes = 0;
    for (const std::string_view part : kPageScriptParts) bytes += part.size();
    return bytes;
}

// The slot of the drawing's nodes, which the page writes apart.
constexpr std::string_view kDrawingSlot = "{{drawn-nodes}}";

// The forest drawn as text, as unionfind-forest writes it, of the nodes the page draws, cut
// to ForestPage::kTextDrawingBudget bytes at the end of a line.
std::string textDrawingOf(const std::vector<int>& parents, const PageChoice& choice,
                          int greatestDepth) {
    const std::vector<int>& nodes = choice.nodes;
    std::vector<int> local(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const int parent = parents[static_cast<std::size_t>(nodes[i])];
        local[i] =
            static_cast<int>(std::lower_bound(nodes.begin(), nodes.end(), parent) - nodes.begin());
    }
    TreeDrawing drawing(local, std::min(greatestDepth, static_cast<int>(nodes.size())), kBoxDrawing,
                        &nodes);
    constexpr std::size_t kBudget = ForestPage::kTextDrawingBudget;
    std::string text;
    {
        // The buffer fails once the budget is passed, which ends the drawing there.
        OutputBuffer out(
            [&text](std::string_view part) {
                text.append(part);
                return text.size() > kBudget ? ENOSPC : 0;
            },
            4096);
        drawing.write(out);
    }
    if (text.size() > kBudget) {
        text.resize(text.rfind('\n', kBudget) + 1);
        text += "\u22ef\n";
    }
    return text;
}

}  // namespace

ForestPage::ForestPage(std::string_view name, const Transcript& transcript,
                       const ForestShape& shape, const WiringExpectation& expected,
                       const std::vector<LookedUp>& lookedUp, std::size_t mostNodesDrawn, bool all)
    : transcript_(transcript),
      shape_(shape),
      summary_(summaryText(shape, expected)),
      lookupsList_(textOf([&](OutputBuffer& out) { writeLookups(out, transcript.answers); })),
      plot_(textOf([&](OutputBuffer& out) { writeDepthPlot(out, shape, expected); })),
      sizes_(subtreeSizes(transcript.parents)),
      packing_(shape.nodeWithParentBelow < 0 ? ParentPacking::above : ParentPacking::fixed),
      packedLength_(packedParentsLength(shape.nodes, packing_)),
      // Parents that could not fit beside the text alone need no overview measured for them.
      leastOverviewBytes_(
          all || packedLength_ >= roomBesideText()
              ? 0
              : longestPackedBytes(chooseOverview(transcript.parents, sizes_, kLeastBars))),
      parentsCarried_(carryParents(all)),
      mostNodesDrawn_(drawingBudget(mostNodesDrawn, all)),
      choice_(choosePageDrawing(transcript.parents, sizes_.size, lookedUp, mostNodesDrawn_, all)),
      lookupMarks_(transcript.parents, lookedUp),
      drawing_(transcript.parents, choice_, lookupMarks_, parentsCarried_),
      drawingBytes_(drawing_.bytes()),
      textDrawing_(textDrawingOf(transcript.parents, choice_, shape.greatestDepth)) {
    overview_ = chooseBars();
    sizes_ = {};
    // The drawing's nodes, which can be many, are written between the two, never held.
    const std::size_t drawingAt = kPageTemplate.find(kDrawingSlot);
    const auto fill = [&](std::string_view slot, OutputBuffer& out) { writeSlot(slot, name, out); };
    // The parents, when carried, and at most the page's bytes besides.
    const auto openingBytes =
        static_cast<std::size_t>((parentsCarried_ ? packedLength_ : 0) + kPageBytes);
    opening_ = textOf(
        [&](OutputBuffer& out) { writeTemplate(kPageTemplate.substr(0, drawingAt), out, fill); },
        openingBytes);
    closing_ = textOf([&](OutputBuffer& out) {
        writeTemplate(kPageTemplate.substr(drawingAt + kDrawingSlot.size()), out, fill);
    });
    overview_.clear();
    overview_.shrink_to_fit();
}

long long ForestPage::approximateBytes() const {
    return static_cast<long long>(opening_.size() + closing_.size()) + drawingBytes_;
}

void ForestPage::write(OutputBuffer& out) const {
    out.print(opening_);
    drawing_.write(out);
    out.print(closing_);
}

long long ForestPage::roomBesideText() const {
    // The values filled in round them: the title's counts, the source's name, the note under
    // the drawing (which names at most one node of each kind of lookup left out).
    constexpr long long kValuesBytes = 4000;
    // The text drawing shown without scripts, at its longest.
    constexpr long long kTextDrawingBytes = static_cast<long long>(kTextDrawingBudget) + 64;
    const std::size_t measured = kPageTemplate.size() + scriptBytes() + kPageStyle.size() +
                                 htmlEscaped(summary_).size() + plot_.size() + lookupsList_.size();
    return kPageBytes - kValuesBytes - kTextDrawingBytes - static_cast<long long>(measured);
}

namespace {

// The most bytes a drawn node can take where the page carries the parents (so that no parent's
// index is listed with it): the nodes skipped before it and the nodes hidden under it, each at
// its largest.
long long mostBytesPerNodeDrawn(int nodes) {
    const auto n = static_cast<unsigned long long>(nodes);
    return packedLength(n) + packedLength(3 * n + 2);
}

}  // namespace

bool ForestPage::carryParents(bool all) const {
    if (all) return true;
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
        const long long bytes = longestPackedBytes(bars);
        if (bytes <= room || bars.size() <= kLeastBars) return bars;
        const auto fitting =
            static_cast<std::size_t>(static_cast<double>(bars.size()) * static_cast<double>(room) /
                                     static_cast<double>(bytes) * 0.98);
        most = std::max(kLeastBars, std::min(fitting, bars.size() - 1));
    }
}

// What fills each slot of the page's markup: a writer for every "{{slot}}" of forest.html, and
// a slot for every writer (a test holds the two to each other).
struct ForestPage::Slots {
    // Writes a slot's text; name is where the transcript came from.
    using Writer = void (*)(const ForestPage& page, std::string_view name, OutputBuffer& out);
    using Page = const ForestPage&;
    using Name = std::string_view;
    using Out = OutputBuffer&;

    static constexpr std::pair<std::string_view, Writer> kWriters[] = {
        {"nodes",
         [](Page p, Name, Out out) {
             out.print(withThousands(p.shape_.nodes), p.shape_.nodes == 1 ? " node" : " nodes");
         }},
        {"trees",
         [](Page p, Name, Out out) {
             out.print(withThousands(p.shape_.trees), p.shape_.trees == 1 ? " tree" : " trees");
         }},
        {"source", [](Page, Name name, Out out) { out.print(htmlEscaped(name)); }},
        {"count", [](Page p, Name, Out out) { out.print(p.shape_.nodes); }},
        {"carried", [](Page p, Name, Out out) { printNumber(out, p.carriedNodes()); }},
        {"not-carried",
         [](Page p, Name, Out out) { printNumber(out, p.shape_.nodes - p.carriedNodes()); }},
        {"largest-root", [](Page p, Name, Out out) { out.print(p.shape_.largestTreeRoot); }},
        {"style", [](Page, Name, Out out) { out.print(kPageStyle); }},
        {"text-drawing", [](Page p, Name, Out out) { out.print(p.textDrawing_); }},
        {"drawn",
         [](Page p, Name, Out out) {
             writeDrawnNote(out, p.choice_, p.shape_, p.mostNodesDrawn_, p.parentsCarried_);
         }},
        {"lookups", [](Page p, Name, Out out) { out.print(p.lookupsList_); }},
        {"summary", [](Page p, Name, Out out) { out.print(htmlEscaped(p.summary_)); }},
        {"plot", [](Page p, Name, Out out) { out.print(p.plot_); }},
        {"overview-bars", [](Page p, Name, Out out) { p.writeOverviewBars(out); }},
        {"packing",
         [](Page p, Name, Out out) {
             out.print(p.parentsCarried_ ? packingName(p.packing_) : "none");
         }},
        // Every node's parent, where the page carries them, for the script to answer any.
        {"parents",
         [](Page p, Name, Out out) {
             if (!p.parentsCarried_) return;
             writePackedParents(p.transcript_.parents, p.packing_,
                                [&out](std::string_view part) { out.print(part); });
         }},
        {"drawn-parents", [](Page p, Name, Out out) { out.print(p.drawing_.parentsName()); }},
        {"phrases", [](Page, Name, Out out) { out.print(pagePhrases()); }},
        {"constants", [](Page, Name, Out out) { out.print(pageConstants()); }},
        {"script",
         [](Page, Name, Out out) {
             for (const std::string_view part : kPageScriptParts) out.print(part);
         }},
    };
};

std::vector<std::string_view> ForestPage::slotNames() {
    std::vector<std::string_view> names;
    for (const auto& [slot, writer] : Slots::kWriters) names.push_back(slot);
    names.push_back(kDrawingSlot.substr(2, kDrawingSlot.size() - 4));
    return names;
}

void ForestPage::writeSlot(std::string_view slot, std::string_view name, OutputBuffer& out) const {
    for (const auto& [known, writer] : Slots::kWriters) {
        if (known == slot) return writer(*this, name, out);
    }
    assert(false && "the page's markup: a slot the program fills");
}

void ForestPage::writeOverviewBars(OutputBuffer& out) const {
    std::vector<bool> drawn(static_cast<std::size_t>(shape_.nodes), false);
    for (const int node : choice_.nodes) drawn[static_cast<std::size_t>(node)] = true;
    out.print(packedBars(
        overview_, [&](int node) { return lookupMarks_.onAPath(node); },
        [&](int node) { return static_cast<bool>(drawn[static_cast<std::size_t>(node)]); }));
}

}  // namespace unionfind
