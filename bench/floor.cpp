// The least work a run can do: the two arrays filled, the N-1 draws wired into the parents,
// and then every query read and walked to its root, with nothing written. The program's time
// is measured against this.

#include <algorithm>
#include <cstddef>
#include <memory>

#include "floor_input.hpp"

int main() {
    floor_input::Numbers numbers;
    int N = 0;
    numbers.next(N);
    std::unique_ptr<int[]> parents(new int[static_cast<std::size_t>(N)]);
    std::unique_ptr<int[]> groupSize(new int[static_cast<std::size_t>(N)]);
    std::fill_n(groupSize.get(), N, 1);
    floor_input::wire(parents.get(), N);
    long long rootSum = 0;
    for (int node = 0; numbers.next(node);) {
        if (node < 0 || node >= N) continue;
        while (parents[static_cast<std::size_t>(node)] != node) {
            node = parents[static_cast<std::size_t>(node)];
        }
        rootSum += node;
    }
    return rootSum == -1 ? 1 : 0;  // keeps the walks from being optimised away
}
