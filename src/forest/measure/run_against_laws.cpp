// Setting a run's figures against the wiring's laws.

#include "forest/measure/run_against_laws.hpp"

#include <algorithm>

namespace unionfind {

// Takes the standing of each of the shape's four figures in its law, then keeps the one whose
// smaller tail is least.
RunAgainstLaws runAgainstLaws(const ForestShape& shape) {
    const long long N = shape.nodes;
    RunAgainstLaws laws;
    laws.meanTrees = meanTrees(N);
    laws.treesDeviation = treesDeviation(N);
    // Listed in RunFigure's order, since of() indexes by the enumerator's value.
    laws.standing = {treesStanding(N, shape.trees), largestTreeStanding(N, shape.largestTreeSize),
                     nodeZeroTreeStanding(N, shape.nodeZeroTreeSize),
                     oneNodeTreesStanding(N, shape.oneNodeTrees)};
    for (const RunFigure figure : {RunFigure::trees, RunFigure::largestTree,
                                   RunFigure::nodeZeroTree, RunFigure::oneNodeTrees}) {
        const Standing& s = laws.of(figure);
        // Both tails include the run's own value: a node 0 tree of 2 among 10 nodes gives 0.2
        // against 0.9.
        const double fewerOrSame = s.below + s.same;
        const double moreOrSame = s.above + s.same;
        const double tail = std::min(fewerOrSame, moreOrSame);
        // The initial 2 exceeds any chance, so trees is taken first; on a tie the earlier figure
        // stays.
        if (tail < laws.furthestTail) {
            laws.furthest = figure;
            laws.furthestTail = tail;
            laws.furthestFewer = fewerOrSame <= moreOrSame;
        }
    }
    laws.largestTreeByDickman = N > kLargestTreeSummedUpTo;
    return laws;
}

}  // namespace unionfind
