// The least work the lookups of a run can do: the forest wired as the floor wires it, then
// every query walked to its root sixteen at a time side by side, and each prompt and answer
// written as the program writes them, in blocks. The program's lookup phase is measured
// against this one's: the time with the queries less the time without them.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/dialogue_text.hpp"
#include "floor_input.hpp"

namespace {

// Output gathered in a block and written whole, as the program's buffer does.
class Output {
  public:
    void add(std::string_view bytes) {
        if (used_ + bytes.size() > block_.size()) flush();
        std::memcpy(block_.data() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    void add(int value) {
        if (used_ + 16 > block_.size()) flush();
        used_ = static_cast<std::size_t>(
            std::to_chars(block_.data() + used_, block_.data() + block_.size(), value).ptr -
            block_.data());
    }
    void flush() {
        for (std::size_t at = 0; at < used_;) {
            const ssize_t n = write(STDOUT_FILENO, block_.data() + at, used_ - at);
            if (n <= 0) std::exit(1);
            at += static_cast<std::size_t>(n);
        }
        used_ = 0;
    }

  private:
    std::array<char, std::size_t{1} << 16> block_{};
    std::size_t used_ = 0;
};

}  // namespace

int main() {
    floor_input::Numbers numbers;
    int N = 0;
    numbers.next(N);
    std::vector<int> parents(static_cast<std::size_t>(N));
    floor_input::wire(parents.data(), N);
    const std::string prompt = std::string(unionfind::kQueryPromptOpening) + std::to_string(N - 1) +
                               std::string(unionfind::kQueryPromptClosing);
    static Output out;
    constexpr std::size_t kSideBySide = 16;
    std::array<int, kSideBySide> nodes{};
    std::array<int, kSideBySide> roots{};
    for (bool more = true; more;) {
        std::size_t count = 0;
        for (int node = 0; count < kSideBySide && (more = numbers.next(node));) {
            if (node >= 0 && node < N) nodes[count++] = node;
        }
        roots = nodes;
        for (bool moved = count > 0; moved;) {
            moved = false;
            for (std::size_t i = 0; i < count; ++i) {
                const int parent = parents[static_cast<std::size_t>(roots[i])];
                moved |= parent != roots[i];
                roots[i] = parent;
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            out.add(prompt);
            out.add(unionfind::kAnswerOpening);
            out.add(nodes[i]);
            out.add(unionfind::kAnswerMiddle);
            out.add(roots[i]);
            out.add(unionfind::kAnswerClosing);
            out.add("\n");
        }
    }
    out.add(prompt);
    out.add("\n");
    out.flush();
    return 0;
}
