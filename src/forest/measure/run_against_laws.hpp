// Where a run's forest falls among all the wirings of its count: its four figures, each set
// against the wiring's law of it, and the one furthest out, for the summary to word.
#pragma once

#include <array>
#include <cstddef>

#include "forest/measure/forest_shape.hpp"
#include "forest/measure/wiring_laws.hpp"

namespace unionfind {

// The four figures of a run, in the order the summary gives them.
enum class RunFigure : std::size_t { trees, largestTree, nodeZeroTree, oneNodeTrees };

struct RunAgainstLaws {
    double meanTrees = 0;
    double treesDeviation = 0;
    std::array<Standing, 4> standing{};  // by RunFigure
    // The figure whose nearer tail is the least likely, that tail's chance, and whether it is
    // the tail of fewer (else of more).
    RunFigure furthest = RunFigure::trees;
    double furthestTail = 2;
    bool furthestFewer = true;
    // Whether the largest tree's law came from Dickman's function, past the count up to which
    // it is summed exactly.
    bool largestTreeByDickman = false;

    const Standing& of(RunFigure figure) const {
        return standing[static_cast<std::size_t>(figure)];
    }
};

// The laws of a forest the wiring can make (wiringCouldMake).
RunAgainstLaws runAgainstLaws(const ForestShape& shape);

}  // namespace unionfind
