// What unionfind's random wiring gives on average: the expected trees, mean depth, and number
// of nodes at each depth of a forest of N nodes.
#pragma once

#include <vector>

#include "forest/measure/figure.hpp"

namespace unionfind {

// The figures a forest of N nodes, wired as unionfind wires it, has on average.
struct WiringExpectation {
    Figure trees;
    Figure meanDepth;
    std::vector<Figure> nodesAtDepth;  // entry d for depth d, for the depths asked for
};

// Forests up to this size are computed exactly: (N + 1)! and 200 N N! still fit in 128 bits.
constexpr int kComputedExactly = 25;

// The expectation for a forest of n nodes, with the nodes at depths 0..depths-1.
WiringExpectation expectedOfRandomWiring(long long n, int depths);

// The sum of j^-m for j = 1..n, for m of 1 and more, to within about 1e-15 of its size.
double powerHarmonic(long long n, int m);

// The coefficients of z^0 .. z^(terms-1) in (1 + z/1)(1 + z/2)...(1 + z/n), in doubles: the
// nodes at each depth, and the chances of each number of trees, come from them.
std::vector<double> productCoefficients(long long n, int terms);

}  // namespace unionfind
