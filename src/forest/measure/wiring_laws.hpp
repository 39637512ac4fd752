// The laws of unionfind's random wiring: how its trees fall over all N! wirings of N nodes.
#pragma once

#include <vector>

namespace unionfind {

// Read from node N-1 down, each node starts a new tree with chance 1/k (k = N - i) or joins a
// tree in proportion to its size, as a uniformly random permutation of N builds its cycles one
// element at a time. So the trees of a wiring are spread as the cycles of a random permutation:
// the number of trees as its cycles, the largest tree as its longest cycle, node 0's tree as
// the cycle of one chosen element (uniform in size on 1..N), and the one-node trees as its
// fixed points.

// The chance of each count of trees, 0 up to the last one shown; the chances past it
// together are below 1e-40.
constexpr int kTreeCountsCharted = 200;

// P(R = r) for r = 0..min(n, kTreeCountsCharted), R being the number of trees of n nodes:
// c(n, r) / n!, c the unsigned Stirling numbers of the first kind; within 1e-12 at any n.
std::vector<double> treeCountLaw(long long n);

// The mean of R, H_n, and its standard deviation, the root of H_n - H_n^(2).
double meanTrees(long long n);
double treesDeviation(long long n);

// Up to this count the largest tree's law is summed exactly; past it, it is read from
// Dickman's function.
constexpr long long kLargestTreeSummedUpTo = 1'000'000;

// P(L <= m), L being the size of the largest tree of n nodes: exact within 1e-12 up to
// kLargestTreeSummedUpTo nodes, within 1e-9 past it.
double largestTreeAtMost(long long n, long long m);

// The two ways of it: the sum of its recurrence, exact at any n but with time and memory
// linear in it; and Dickman's function with its first correction, in constant time.
double largestTreeAtMostBySums(long long n, long long m);
double largestTreeAtMostByDickman(long long n, long long m);

// Dickman's function rho(u): the chance, as n grows, that every cycle of a random permutation
// of n is at most n / u long. Within about 1e-15 of its size for u up to 100, and 0 past it
// (below 1e-229).
double dickmanRho(double u);

// The chance of each count of one-node trees, 0 up to the last one shown; the rest together
// are below 1e-300.
constexpr int kLoneCountsCharted = 170;

// P(C = c) for c = 0..min(n, kLoneCountsCharted), C being the number of one-node trees of n
// nodes: (1/c!) * sum over j = 0..n-c of (-1)^j / j!, the fixed points of a permutation.
std::vector<double> oneNodeTreesLaw(long long n);

// Where a run's figure stands in its law: the chances of a smaller, the same, and a larger one.
struct Standing {
    double below = 0;
    double same = 0;
    double above = 0;
};

// The standing of a value in a law given by the chance of each value from 0 on.
Standing standingIn(const std::vector<double>& law, long long value);

// The standings of the four figures of a run of n nodes.
Standing treesStanding(long long n, long long trees);
Standing largestTreeStanding(long long n, long long size);
Standing nodeZeroTreeStanding(long long n, long long size);
Standing oneNodeTreesStanding(long long n, long long count);

}  // namespace unionfind
