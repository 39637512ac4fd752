// The C library's rand() of its default state, drawn here so that a run of its draws can be
// jumped over: how the wiring is drawn on every core, byte for byte as rand() draws it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace unionfind {

// The draws that glibc's rand() makes after srand(seed), with its default state: an additive
// generator. srand fills r0 = seed (0 taken as 1), r_i = 16807 r_{i-1} mod (2^31 - 1) for i up
// to 30, and r_31..r_33 = r_0..r_2; from there r_i = r_{i-3} + r_{i-31} mod 2^32, and the
// k-th rand() is r_{k+344} >> 1. The words s_j = r_{j+3} follow s_j = s_{j-3} + s_{j-31} from
// the start, a linear recurrence, so the words any number of draws ahead are a fixed
// combination of the 31 at hand: the coefficients of x^K modulo x^31 - x^28 - 1.
class GlibcRandom {
  public:
    static constexpr std::size_t kWords = 31;

    // As srand(seed) leaves rand().
    explicit GlibcRandom(unsigned seed);

    // The next draw, as rand() gives it.
    int next() {
        if (at_ == kBatch) refill();
        return static_cast<int>(words_[kWords + at_++] >> 1U);
    }

    // Passes over that many draws, as that many calls of next() would, in time that grows
    // with the logarithm of the count.
    void skip(std::uint64_t draws);

    // A jump of a fixed number of draws, worked out once and made as often as asked.
    class Jump {
      public:
        explicit Jump(std::uint64_t draws);

      private:
        friend class GlibcRandom;
        // Row m: the coefficients of the word m places past the window, over the window's.
        std::array<std::array<std::uint32_t, kWords>, kWords> rows_{};
    };
    void jump(const Jump& ahead);

  private:
    static constexpr std::size_t kBatch = 1024;
    // The 31 words before the batch, then the batch; at_ is the next draw's place in it.
    void refill();
    // The 31 words before the next draw, oldest first.
    std::array<std::uint32_t, kWords> window() const;
    void setWindow(const std::array<std::uint32_t, kWords>& words);

    std::array<std::uint32_t, kWords + kBatch> words_{};
    std::size_t at_ = kBatch;
};

// Whether the rand() the program calls is the C library's own, glibc's, and not one put in
// front of it (preloaded, or linked into the program): asked of the dynamic linker, so that no
// draw is spent on telling.
[[nodiscard]] bool randIsGlibcs();

// Whether the C library's rand() draws as GlibcRandom does after srand(seed): its first 64
// draws compared. It calls srand(seed) again after, so that rand()'s own draws start afresh:
// ask it only of glibc's own rand(), whose srand does start them afresh.
[[nodiscard]] bool randDrawsAsGlibc(unsigned seed);

}  // namespace unionfind
