// The page's plot of the nodes at each depth, measured, against what the random wiring gives.
#pragma once

#include <unionfind/output_buffer.hpp>

#include "forest/measure/forest_shape.hpp"
#include "forest/measure/random_wiring.hpp"

namespace unionfind {

// Bars for the nodes at each depth, and a line through the expected number.
void writeDepthPlot(OutputBuffer& out, const ForestShape& shape, const WiringExpectation& expected);

}  // namespace unionfind
