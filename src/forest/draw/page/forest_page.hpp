// The page that unionfind-forest --html writes: one self-contained HTML file that draws the
// forest, answers lookups as unionfind does, and plots the depths against the wiring's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>
#include <vector>

#include "forest/draw/page/overview.hpp"
#include "forest/draw/page/page_budget.hpp"
#include "forest/draw/page/page_choice.hpp"
#include "forest/draw/page/page_drawing.hpp"
#include "forest/draw/page/parent_packing.hpp"
#include "forest/draw/page/subtree_sizes.hpp"
#include "forest/measure/forest_shape.hpp"
#include "forest/measure/lookups.hpp"
#include "forest/measure/random_wiring.hpp"
#include "forest/read/transcript.hpp"

namespace unionfind {

// The page of a forest. Everything it needs, the layout and all its text but that of the nodes
// and edges, is had when it is made, so that writing it asks for no memory. Besides what it
// draws, it carries every node's parent where they fit, so that every node can be asked.
class ForestPage {
  public:
    // Lays the page out and writes all its text but that of the nodes and edges; name is
    // where the transcript came from.
    ForestPage(std::string_view name, const Transcript& transcript, const ForestShape& shape,
               const WiringExpectation& expected, const std::vector<LookedUp>& lookedUp,
               std::size_t mostNodesDrawn, bool all);

    // About how many bytes the page takes: its text around the drawing exactly, and what the
    // nodes and edges take on average.
    long long approximateBytes() const;

    // A page of the default drawing keeps within this, its overview taking what room is left.
    static constexpr long long kPageBytes = unionfind::kPageBytes;
    // The forest drawn as text, shown without scripts, takes at most this many bytes.
    static constexpr std::size_t kTextDrawingBudget = unionfind::kTextDrawingBudget;

    // Writes the page: the text around the drawing, made when the page was, and the nodes and
    // edges in between, which take no memory to write.
    void write(OutputBuffer& out) const;

    // The name of every slot of the page's markup that the page fills, "{{name}}" there.
    static std::vector<std::string_view> slotNames();

  private:
    struct Slots;  // what fills each slot

    // What fills a slot of the page's markup; name is where the transcript came from.
    void writeSlot(std::string_view slot, std::string_view name, OutputBuffer& out) const;

    // The nodes whose parents the page carries: every node, or those drawn.
    long long carriedNodes() const {
        return budget_.parentsCarried ? shape_.nodes : static_cast<long long>(choice_.nodes.size());
    }

    // The overview's bars packed as the script reads them.
    void writeOverviewBars(OutputBuffer& out) const;

    const Transcript& transcript_;
    const ForestShape& shape_;
    std::string summary_;
    std::string lookupsList_;  // these two measured before the room they leave is shared out
    std::string plot_;
    SubtreeSizes sizes_;  // until the page is made
    PageBudget budget_;
    PageChoice choice_;
    std::vector<OverviewBar> overview_;  // until the page is made
    LookupMarks lookupMarks_;
    PageDrawing drawing_;
    long long drawingBytes_;
    std::string textDrawing_;  // shown without scripts
    std::string opening_;
    std::string closing_;
};

}  // namespace unionfind
