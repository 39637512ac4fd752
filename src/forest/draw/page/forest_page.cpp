// Writing the page of a forest: its text around the drawing, made once, and the drawing.

#include "forest/draw/page/forest_page.hpp"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <string_view>
#include <utility>

#include "common/dialogue_text.hpp"
#include "forest/draw/page/depth_plot.hpp"
#include "forest/draw/page/page_budget.hpp"
#include "forest/draw/page/page_contract.hpp"
#include "forest/draw/page/page_notes.hpp"
#include "forest/draw/page/page_text.hpp"
#include "forest/draw/summary.hpp"
#include "forest/draw/text_drawing.hpp"
#include "page_assets.hpp"

namespace unionfind {
namespace {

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

// The bytes of the page's text that the plan measures: the markup, the script, the styles,
// the summary, the plot and the lookups' list.
long long textBytes(const std::string& summary, const std::string& plot,
                    const std::string& lookupsList) {
    return static_cast<long long>(kPageTemplate.size() + scriptBytes() + kPageStyle.size() +
                                  htmlEscaped(summary).size() + plot.size() + lookupsList.size());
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
      // The texts and the sizes above are all the plan reads, each given it by name.
      budget_(planPageBudget(transcript.parents, shape, sizes_,
                             textBytes(summary_, plot_, lookupsList_), mostNodesDrawn, all)),
      choice_(choosePageDrawing(transcript.parents, sizes_.size, lookedUp, budget_.mostNodesDrawn,
                                all)),
      lookupMarks_(transcript.parents, lookedUp),
      drawing_(transcript.parents, choice_, lookupMarks_, budget_.parentsCarried),
      drawingBytes_(drawing_.bytes()),
      textDrawing_(textDrawingOf(transcript.parents, choice_, shape.greatestDepth)) {
    overview_ = chooseBars(budget_, transcript.parents, sizes_, drawingBytes_);
    sizes_ = {};
    // The drawing's nodes, which can be many, are written between the two, never held.
    const std::size_t drawingAt = kPageTemplate.find(kDrawingSlot);
    const auto fill = [&](std::string_view slot, OutputBuffer& out) { writeSlot(slot, name, out); };
    // The parents, when carried, and at most the page's bytes besides.
    const auto openingBytes =
        static_cast<std::size_t>((budget_.parentsCarried ? budget_.packedLength : 0) + kPageBytes);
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
             writeDrawnNote(out, p.choice_, p.shape_, p.budget_.mostNodesDrawn,
                            p.budget_.parentsCarried);
         }},
        {"lookups", [](Page p, Name, Out out) { out.print(p.lookupsList_); }},
        {"summary", [](Page p, Name, Out out) { out.print(htmlEscaped(p.summary_)); }},
        {"plot", [](Page p, Name, Out out) { out.print(p.plot_); }},
        {"overview-bars", [](Page p, Name, Out out) { p.writeOverviewBars(out); }},
        {"packing",
         [](Page p, Name, Out out) {
             out.print(p.budget_.parentsCarried ? packingName(p.budget_.packing) : "none");
         }},
        // Every node's parent, where the page carries them, for the script to answer any.
        {"parents",
         [](Page p, Name, Out out) {
             if (!p.budget_.parentsCarried) return;
             writePackedParents(p.transcript_.parents, p.budget_.packing,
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
