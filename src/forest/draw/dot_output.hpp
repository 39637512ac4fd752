// The forest as a Graphviz digraph.
#pragma once

#include <cstddef>
#include <unionfind/output_buffer.hpp>
#include <vector>

#include "forest/measure/lookups.hpp"

namespace unionfind {

// A Graphviz digraph: an edge from each node to its parent, drawn upwards so that the roots
// stand on top, side by side. Roots are double circles; the nodes looked up (marks, made
// beforehand, as they take memory) are filled, and the paths from them to their roots drawn
// bold, with the nodes they pass lightly filled. Takes no memory.
void writeDot(const std::vector<int>& parents, const LookupMarks& marks, OutputBuffer& out);

}  // namespace unionfind
