// What the page says in words around its pictures: what its drawing draws and leaves out, and
// the list of the run's lookups.
#pragma once

#include <cstddef>
#include <unionfind/output_buffer.hpp>
#include <vector>

#include "forest/draw/page/page_choice.hpp"
#include "forest/measure/forest_shape.hpp"
#include "forest/read/transcript.hpp"

namespace unionfind {

// The lookups a page lists, at the most.
constexpr std::size_t kLookupsListed = 1000;

// What the page draws, said below the drawing, and whether it carries the parents of what it
// leaves out, so that the box can answer for those too.
void writeDrawnNote(OutputBuffer& out, const PageChoice& choice, const ForestShape& shape,
                    std::size_t mostNodesDrawn, bool parentsCarried);

// The run's lookups, each a link that asks about its node: the first kLookupsListed of them.
void writeLookups(OutputBuffer& out, const std::vector<Transcript::Answer>& answers);

}  // namespace unionfind
