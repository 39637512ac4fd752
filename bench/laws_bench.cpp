// Times the wiring's laws as a summary computes them, for a forest of each count given with
// figures typical of its wiring (about ln N trees, a largest tree of 0.62 N, node 0 in a
// tree of N/2, one one-node tree), and prints the medians: "laws NODES SECONDS".

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "forest/measure/wiring_laws.hpp"

namespace {

// Keeps the compiler from dropping work whose result is unused.
volatile double sink = 0;

double secondsOfLaws(long long n) {
    const auto start = std::chrono::steady_clock::now();
    const auto trees = static_cast<long long>(unionfind::meanTrees(n));
    const auto largest = std::max(1LL, n * 62 / 100);
    const unionfind::Standing standings[] = {
        unionfind::treesStanding(n, trees),
        unionfind::largestTreeStanding(n, largest),
        unionfind::nodeZeroTreeStanding(n, std::max(1LL, n / 2)),
        unionfind::oneNodeTreesStanding(n, 1),
    };
    for (const unionfind::Standing& s : standings) sink = sink + s.below + s.same + s.above;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: laws_bench RUNS NODES...\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    for (int a = 2; a < argc; ++a) {
        const long long n = std::atoll(argv[a]);
        std::vector<double> seconds;
        seconds.reserve(static_cast<std::size_t>(runs));
        for (int r = 0; r < runs; ++r) seconds.push_back(secondsOfLaws(n));
        std::sort(seconds.begin(), seconds.end());
        std::printf("laws %lld %.6f\n", n, seconds[seconds.size() / 2]);
    }
    return 0;
}
