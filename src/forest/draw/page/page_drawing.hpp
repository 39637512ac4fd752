// What a page draws, as data for its script, which lays it out and draws it: the nodes drawn,
// each one's parent among them, what it leaves out, and which lie on the lookups' paths.
#pragma once

#include <string>
#include <unionfind/output_buffer.hpp>
#include <vector>

#include "forest/draw/page/page_choice.hpp"
#include "forest/measure/lookups.hpp"

namespace unionfind {

// The nodes a page draws, packed as the script reads them (see write). Everything it needs is
// had when it is made, so that writing it asks for no memory however many nodes it draws.
class PageDrawing {
  public:
    // The drawing of what the choice holds, of a forest of parents; parentsCarried says whether
    // the page carries every node's parent, which the drawing then need not repeat.
    PageDrawing(const std::vector<int>& parents, const PageChoice& choice,
                const LookupMarks& lookupMarks, bool parentsCarried);

    // The bytes write() writes, exactly.
    long long bytes() const;

    // Numbers packed as the overview's are: the count of nodes drawn and of marks of trees left
    // out; for each node drawn, ascending, the nodes skipped since the last, its parent's index
    // among those drawn less its own, zigzagged (unless the page carries the parents), and the
    // nodes under it not drawn times 3, plus 1 on a lookup's path and 2 when looked up itself;
    // for each tree left out, its root plus 1 (0 for the rest of them) and its nodes.
    void write(OutputBuffer& out) const;

    // What the page says of its parents on the drawing: "carried" or "listed".
    const char* parentsName() const { return parentsCarried_ ? "carried" : "listed"; }

  private:
    // Calls emit with each number in turn.
    template <typename Emit>
    void forEachNumber(const Emit& emit) const;

    const std::vector<int>& parents_;
    const PageChoice& choice_;
    const LookupMarks& lookupMarks_;
    bool parentsCarried_;
    mutable std::string piece_;  // what write() has packed and not yet written
};

}  // namespace unionfind
