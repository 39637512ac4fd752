// The summary every output of a forest shows: its measures against the random wiring's
// expectations.
#pragma once

#include <string>

#include "forest/measure/forest_shape.hpp"
#include "forest/measure/random_wiring.hpp"

namespace unionfind {

// A chance as the summary gives it, to three significant digits: "0.0833", "< 1e-12", "1";
// "0" only for what cannot happen.
std::string chanceText(double chance, bool possible = true);

// How often a run lies as far out as a chance says: "about 1 time in 12", "... in 3.2
// million", "less than 1 time in a trillion".
std::string oddsText(double chance);

// Whether unionfind's random wiring could make the forest: every parent at or above its node.
// Only then is it set against the wiring's expectations and laws.
bool wiringCouldMake(const ForestShape& shape);

// The sentence that says why a forest the wiring could not make is set against none of them.
std::string notTheWiringsText(const ForestShape& shape);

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
// average, the number of nodes at each depth against its expectation, and where the run falls
// among all the wirings of its nodes; for a forest the wiring could not make, its measures
// alone, and why.
std::string summaryText(const ForestShape& shape, const WiringExpectation& expected);

}  // namespace unionfind
