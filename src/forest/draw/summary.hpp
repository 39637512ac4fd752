// The summary every output of a forest shows: its measures against the random wiring's
// expectations.
#pragma once

#include <string>

#include "forest/measure/forest_shape.hpp"
#include "forest/measure/random_wiring.hpp"

namespace unionfind {

// The depths a summary shows: every depth that holds a node or is expected to hold a
// hundredth of one, up to the depths counted one by one, then the rest together where they
// count.
struct DepthRows {
    int last = 0;
    bool deeperShown = false;
    int deeperMeasured = 0;
    Figure deeperExpected;
};
DepthRows depthRows(const ForestShape& shape, const WiringExpectation& expected);

// The summary of a forest: its measures, each beside what unionfind's random wiring gives on
// average, and the number of nodes at each depth against its expectation.
std::string summaryText(const ForestShape& shape, const WiringExpectation& expected);

}  // namespace unionfind
