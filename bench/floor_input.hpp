// What both floors share: all of standard input read at once, its numbers taken in turn, and
// the forest wired with rand() under the clock's seed, as the program's one-core path wires it.
#pragma once

#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <string>

namespace floor_input {

// The numbers of standard input, read whole before the first is taken.
class Numbers {
  public:
    Numbers() {
        char block[1 << 16];
        for (ssize_t n; (n = read(STDIN_FILENO, block, sizeof block)) > 0;) {
            input_.append(block, static_cast<std::size_t>(n));
        }
        at_ = input_.data();
        end_ = at_ + input_.size();
    }
    Numbers(const Numbers&) = delete;  // at_ points into input_
    Numbers& operator=(const Numbers&) = delete;

    // The next number, after spaces and newlines; false where there is none.
    bool next(int& value) {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\n')) ++at_;
        const auto result = std::from_chars(at_, end_, value);
        at_ = result.ptr;
        return result.ec == std::errc();
    }

  private:
    std::string input_;
    const char* at_ = nullptr;
    const char* end_ = nullptr;
};

// Each node i's parent i + rand() % (N - i), the last node a root.
inline void wire(int* parents, int N) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    std::iota(parents, parents + N, 0);
    for (int i = 0; i < N - 1; ++i) {
        parents[i] =
            i + static_cast<int>(static_cast<unsigned>(std::rand()) % static_cast<unsigned>(N - i));
    }
}

}  // namespace floor_input
