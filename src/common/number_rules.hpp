// What a word means where the programs expect a number: an optional sign and decimal digits,
// as the whole word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace unionfind {

// What a word means where the dialogue expects an integer. Like the standard formatted read,
// it takes an optional sign and decimal digits ("+5" is 5), but only as the whole word:
// "12abc", "1.5", "0x10" and "--3" are not numbers.
struct WordAsInt {
    enum class Kind { notANumber, beyondInt, number };
    Kind kind;
    int value;  // when kind is number
};

// A word that is not up to nine plain digits ("+5", "-3", "1234567890", "12abc"), read the
// general way.
WordAsInt readUnusualWordAsInt(std::string_view word);

// ---- Inline, and so in this header: the digit reader reads two numbers a node of a listing,
// and a call for each would cost as much as the reading.

// The plain decimal digits that text starts with, nine at most (so that they fit in an int):
// their value, and how many there are.
struct PlainDigits {
    int value;
    std::size_t length;
};

inline PlainDigits readPlainDigits(std::string_view text) {
    constexpr std::size_t kMostDigits = 9;
    PlainDigits digits{0, 0};
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Where eight bytes can be read, they are taken at once: which of them are digits, and
    // the value of those that lead, come from a few operations across the word, a listing's
    // numbers being mostly six to ten digits long.
    if (text.size() >= 8) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, text.data(), sizeof bytes);
        constexpr std::uint64_t kEachByte = 0x0101010101010101;
        constexpr std::uint64_t kHighBits = kEachByte * 0x80;
        const std::uint64_t low = bytes & ~kHighBits;  // no byte can carry into the next below
        const std::uint64_t aboveNine = low + kEachByte * (0x80 - ':');     // high bit: >= ':'
        const std::uint64_t notBelowZero = low + kEachByte * (0x80 - '0');  // high bit: >= '0'
        const std::uint64_t notDigits = (bytes | aboveNine | ~notBelowZero) & kHighBits;
        const std::size_t leading =
            notDigits == 0 ? 8 : static_cast<std::size_t>(__builtin_ctzll(notDigits)) / 8;
        if (leading == 0) return digits;
        // The leading digits moved to the top, behind zeros, then paired up: 2, 4, 8 digits.
        std::uint64_t value = (bytes << (8 * (8 - leading))) & (kEachByte * 0x0f);
        value = (value * (10 * 256 + 1)) >> 8 & 0x00ff00ff00ff00ff;
        value = (value * (100 * 65536 + 1)) >> 16 & 0x0000ffff0000ffff;
        value = (value * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
        digits = {static_cast<int>(value), leading};
        if (leading == 8 && text.size() > 8) {
            const auto ninth = static_cast<unsigned>(text[8] - '0');
            if (ninth <= 9) digits = {digits.value * 10 + static_cast<int>(ninth), 9};
        }
        return digits;
    }
#endif
    const std::size_t most = text.size() < kMostDigits ? text.size() : kMostDigits;
    for (; digits.length < most; ++digits.length) {
        const auto digit = static_cast<unsigned>(text[digits.length] - '0');
        if (digit > 9) break;
        digits.value = digits.value * 10 + static_cast<int>(digit);
    }
    return digits;
}

// What the word means as a number.
inline WordAsInt readWordAsInt(std::string_view word) {
    // Most words are a few plain digits (a listing holds two a node), which are read here
    // eight at a time; everything else goes the general way.
    const PlainDigits digits = readPlainDigits(word);
    if (digits.length == word.size() && !word.empty()) {
        return {WordAsInt::Kind::number, digits.value};
    }
    return readUnusualWordAsInt(word);
}

}  // namespace unionfind
