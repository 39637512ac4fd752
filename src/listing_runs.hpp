// Reading long runs of a listing's pairs at once, where they stand exactly as unionfind
// writes them.
#pragma once

#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "word_reader.hpp"

namespace unionfind {

// Takes from bytes, which follow the listing's last word read so far, the longest run of
// whole pairs " x:p," for x = firstNode, firstNode + 1, ... that ends before the line or the
// bytes do, each x written in plain decimal and each p in plain digits; appends their parents
// and returns how many bytes they take. Anything else (a sign, a leading zero, a pair the
// block cuts, the end of the line) ends the run and is left to the word by word reading,
// which also says what is wrong. Each node is matched against its expected digits rather than
// read, and the bytes are never split into words: a listing is read in a fifth less time.
inline std::size_t readRegularPairs(std::string_view bytes, int firstNode,
                                    std::vector<int>& parents) {
    if (firstNode < 0) return 0;
    char node[16] = {};  // the digits of the node due and a ':', counted up in place
    std::size_t nodeLength =
        static_cast<std::size_t>(std::to_chars(node, node + 11, firstNode).ptr - node);
    long long due = firstNode;

    const char* const start = bytes.data();
    const char* const end = start + bytes.size();
    const char* at = start;
    node[nodeLength] = ':';
    // Up to seven digits and the ':' after them are matched as one eight-byte word.
    auto pattern = [&node, &nodeLength](std::uint64_t& mask) {
        std::uint64_t word = 0;
        std::memcpy(&word, node, sizeof word);
        mask = nodeLength + 1 >= 8 ? ~std::uint64_t{0}
                                   : (std::uint64_t{1} << (8 * (nodeLength + 1))) - 1;
        return word & mask;
    };
    std::uint64_t mask = 0;
    std::uint64_t expected = pattern(mask);
    while (due <= INT_MAX && end - at >= 16) {
        // " x:" then the parent's digits, then ','.
        std::uint64_t word = 0;
        std::memcpy(&word, at + 1, sizeof word);
        const bool nodeMatches = nodeLength < 8 ? (word & mask) == expected
                                                : std::memcmp(at + 1, node, nodeLength + 1) == 0;
        if (at[0] != ' ' || !nodeMatches) break;
        const char* const parentAt = at + 1 + nodeLength + 1;
        const PlainDigits digits =
            readPlainDigits(std::string_view(parentAt, static_cast<std::size_t>(end - parentAt)));
        const char* const comma = parentAt + digits.length;
        if (digits.length == 0 || comma == end || *comma != ',') break;
        parents.push_back(digits.value);
        at = comma + 1;
        ++due;
        std::size_t i = nodeLength;
        while (i > 0 && node[i - 1] == '9') node[--i] = '0';
        if (i == 0) {
            std::memmove(node + 1, node, ++nodeLength);
            node[0] = '1';
        } else {
            ++node[i - 1];
        }
        expected = pattern(mask);
    }
    return static_cast<std::size_t>(at - start);
}

}  // namespace unionfind
