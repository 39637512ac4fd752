// The least work a run can do: the two arrays filled, the N-1 draws wired into the parents,
// and then every query read and walked to its root, with nothing written. The program's time
// is measured against this.

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numeric>
#include <string>

int main() {
    std::string input;
    char block[1 << 16];
    for (ssize_t n; (n = read(STDIN_FILENO, block, sizeof block)) > 0;) {
        input.append(block, static_cast<std::size_t>(n));
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const char* at = input.data();
    const char* end = at + input.size();
    auto nextNumber = [&](int& value) {
        while (at < end && (*at == ' ' || *at == '\n')) ++at;
        const auto result = std::from_chars(at, end, value);
        at = result.ptr;
        return result.ec == std::errc();
    };
    int N = 0;
    nextNumber(N);
    std::unique_ptr<int[]> parents(new int[static_cast<std::size_t>(N)]);
    std::unique_ptr<int[]> groupSize(new int[static_cast<std::size_t>(N)]);
    std::iota(parents.get(), parents.get() + N, 0);
    std::fill_n(groupSize.get(), N, 1);
    for (int i = 0; i < N - 1; ++i) {
        parents[static_cast<std::size_t>(i)] =
            i + static_cast<int>(static_cast<unsigned>(std::rand()) % static_cast<unsigned>(N - i));
    }
    long long rootSum = 0;
    for (int node = 0; nextNumber(node);) {
        if (node < 0 || node >= N) continue;
        while (parents[static_cast<std::size_t>(node)] != node) {
            node = parents[static_cast<std::size_t>(node)];
        }
        rootSum += node;
    }
    return rootSum == -1 ? 1 : 0;  // keeps the walks from being optimised away
}
