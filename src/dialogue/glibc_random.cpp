// The C library's additive generator, and its jumps ahead by powers of x modulo its
// recurrence's polynomial.

#include "dialogue/glibc_random.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace unionfind {
namespace {

constexpr std::size_t kWords = GlibcRandom::kWords;
using Polynomial = std::array<std::uint32_t, kWords>;  // modulo x^31 - x^28 - 1, mod 2^32

// The words before the first draw: srand's 34, then the 310 it passes over.
constexpr std::size_t kPassedOver = 310;

Polynomial times(const Polynomial& a, const Polynomial& b) {
    std::array<std::uint32_t, 2 * kWords - 1> product{};
    for (std::size_t i = 0; i < kWords; ++i) {
        for (std::size_t j = 0; j < kWords; ++j) product[i + j] += a[i] * b[j];
    }
    // x^d = x^(d-31) x^31, and x^31 = x^28 + 1.
    for (std::size_t d = product.size() - 1; d >= kWords; --d) {
        product[d - 3] += product[d];
        product[d - kWords] += product[d];
    }
    Polynomial reduced{};
    std::copy_n(product.begin(), kWords, reduced.begin());
    return reduced;
}

Polynomial timesX(const Polynomial& a) {
    Polynomial shifted{};
    std::copy_n(a.begin(), kWords - 1, shifted.begin() + 1);
    shifted[28] += a[kWords - 1];
    shifted[0] += a[kWords - 1];
    return shifted;
}

// x^power modulo the polynomial, by squaring.
Polynomial xToThe(std::uint64_t power) {
    Polynomial result{};
    result[0] = 1;
    Polynomial square{};
    square[1] = 1;
    for (; power != 0; power >>= 1U) {
        if ((power & 1U) != 0) result = times(result, square);
        square = times(square, square);
    }
    return result;
}

}  // namespace

GlibcRandom::GlibcRandom(unsigned seed) {
    // srand's words, as glibc computes them: on 32-bit words, so that a seed from 2^31 on
    // starts negative, and by Schrage's method, which keeps 16807 r within a long.
    std::array<std::int32_t, kWords> r{};
    r[0] = static_cast<std::int32_t>(seed == 0 ? 1 : seed);
    for (std::size_t i = 1; i < kWords; ++i) {
        const long hi = r[i - 1] / 127773;
        const long lo = r[i - 1] % 127773;
        long word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        r[i] = static_cast<std::int32_t>(word);
    }
    // s_j = r_(j+3), and r_31..r_33 are r_0..r_2; then 310 words are passed over.
    std::vector<std::uint32_t> s(kWords + kPassedOver);
    for (std::size_t j = 0; j < kWords; ++j) s[j] = static_cast<std::uint32_t>(r[(j + 3) % kWords]);
    for (std::size_t j = kWords; j < s.size(); ++j) s[j] = s[j - 3] + s[j - kWords];
    Polynomial window{};
    std::copy(s.end() - kWords, s.end(), window.begin());
    setWindow(window);
}

void GlibcRandom::refill() {
    std::copy_n(words_.begin() + kBatch, kWords, words_.begin());
    for (std::size_t i = kWords; i < words_.size(); ++i)
        words_[i] = words_[i - 3] + words_[i - kWords];
    at_ = 0;
}

std::array<std::uint32_t, GlibcRandom::kWords> GlibcRandom::window() const {
    std::array<std::uint32_t, kWords> words{};
    std::copy_n(words_.begin() + static_cast<std::ptrdiff_t>(at_), kWords, words.begin());
    return words;
}

void GlibcRandom::setWindow(const std::array<std::uint32_t, kWords>& words) {
    std::copy(words.begin(), words.end(), words_.begin() + kBatch);
    at_ = kBatch;
}

GlibcRandom::Jump::Jump(std::uint64_t draws) {
    // The word m past the window's first, draws later, is x^(draws + m) over the window.
    rows_[0] = xToThe(draws);
    for (std::size_t m = 1; m < kWords; ++m) rows_[m] = timesX(rows_[m - 1]);
}

void GlibcRandom::jump(const Jump& ahead) {
    const std::array<std::uint32_t, kWords> now = window();
    std::array<std::uint32_t, kWords> later{};
    for (std::size_t m = 0; m < kWords; ++m) {
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < kWords; ++i) word += ahead.rows_[m][i] * now[i];
        later[m] = word;
    }
    setWindow(later);
}

void GlibcRandom::skip(std::uint64_t draws) {
    jump(Jump(draws));
}

bool randIsGlibcs() {
#ifdef __GLIBC__
    void* const library = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return false;
    void* const own = dlsym(library, "rand");
    void* const called = dlsym(RTLD_DEFAULT, "rand");
    dlclose(library);
    return own != nullptr && own == called;
#else
    return false;
#endif
}

bool randDrawsAsGlibc(unsigned seed) {
    std::srand(seed);
    GlibcRandom own(seed);
    bool same = true;
    for (int k = 0; k < 64; ++k) same = (std::rand() == own.next()) && same;
    std::srand(seed);
    return same;
}

}  // namespace unionfind
