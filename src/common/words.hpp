// Words as both programs split their input: white space between them, and how long one can be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace unionfind {

// Words longer than this are kept only this far (plus one character, to show they were
// longer), so that endless input without white space cannot exhaust memory. No such word
// is taken as a number.
constexpr std::size_t kMaxWordLength = 4096;

// ---- Inline, and so in this header: the readers look up every byte of their input here.

// The white space that separates words, as the C locale has it, looked up by byte: the reader
// asks this of every byte of its input.
struct WordSeparators {
    bool byByte[256];
    constexpr WordSeparators() : byByte{} {
        for (const char c : {' ', '\n', '\t', '\r', '\v', '\f'})
            byByte[static_cast<unsigned char>(c)] = true;
    }
};
inline constexpr WordSeparators kWordSeparators{};

// Whether c stands between words.
constexpr bool isWordSeparator(char c) {
    return kWordSeparators.byByte[static_cast<unsigned char>(c)];
}

// The first separator in [at, end), or end. Every separator is a byte below 0x21, so eight
// bytes at a time are searched for one by a subtraction across the word (the first byte it
// flags is always truly below 0x21), and that byte is then looked up: a listing is mostly words,
// and a byte-by-byte search would cost a comparison for each of their bytes.
inline const char* findWordSeparator(const char* at, const char* const end) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::uint64_t kEachByte = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    while (end - at >= 8) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, at, sizeof bytes);
        const std::uint64_t below = (bytes - kEachByte * 0x21) & ~bytes & kHighBits;
        if (below == 0) {
            at += 8;
            continue;
        }
        at += __builtin_ctzll(below) / 8;
        if (isWordSeparator(*at)) return at;
        ++at;  // a control byte within a word
    }
#endif
    while (at != end && !isWordSeparator(*at)) ++at;
    return at;
}

}  // namespace unionfind
