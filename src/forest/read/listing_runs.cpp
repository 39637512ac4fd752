// The listing's fast loop: runs of pairs matched against the nodes due, eight bytes at a time.

#include "forest/read/listing_runs.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>

#include "common/number_rules.hpp"
#include "common/words.hpp"

namespace unionfind {
namespace {

// One function on purpose: split, its words would leave the registers that they are counted
// up in. put(node, parent) keeps each pair's parent.
template <typename Put>
[[gnu::always_inline]] inline PairsRead readRun(std::string_view bytes, std::size_t startsBefore,
                                                int firstNode, int most, Put put) {
    if (firstNode < 0 || firstNode >= most) return {0, firstNode};
    // The digits of the node due and the ':' after them, at most eleven bytes, matched as two
    // eight-byte words with the bytes past the ':' masked out. The words are kept in registers
    // and counted up there: read back from memory after the digit was stored, they would wait
    // for the store at every pair.
    char node[16] = {};
    std::size_t nodeLength =
        static_cast<std::size_t>(std::to_chars(node, node + 11, firstNode).ptr - node);
    node[nodeLength] = ':';
    auto asWords = [](const unsigned char* sixteen, std::uint64_t& low, std::uint64_t& high) {
        std::memcpy(&low, sixteen, 8);
        std::memcpy(&high, sixteen + 8, 8);
    };
    std::uint64_t lowMask = 0;
    std::uint64_t highMask = 0;
    std::uint64_t lowUnit = 0;  // the last digit's 1, whatever the byte order
    std::uint64_t highUnit = 0;
    std::uint64_t expectedLow = 0;
    std::uint64_t expectedHigh = 0;
    auto takeNode = [&] {
        unsigned char bytesOf[16] = {};
        std::memset(bytesOf, 0xFF, nodeLength + 1);
        asWords(bytesOf, lowMask, highMask);
        std::memset(bytesOf, 0, sizeof bytesOf);
        bytesOf[nodeLength - 1] = 1;
        asWords(bytesOf, lowUnit, highUnit);
        std::memcpy(bytesOf, node, sizeof bytesOf);
        asWords(bytesOf, expectedLow, expectedHigh);
        expectedLow &= lowMask;
        expectedHigh &= highMask;
    };
    takeNode();

    int due = firstNode;
    const char* const start = bytes.data();
    const char* const end = start + bytes.size();
    const char* const lastStart = start + std::min(startsBefore, bytes.size());
    const char* at = start;
    while (due < most && at < lastStart && end - at >= 32) {
        // " x:" then the parent's digits, then ','.
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        std::memcpy(&low, at + 1, 8);
        std::memcpy(&high, at + 9, 8);
        const bool nodeMatches =
            ((low & lowMask) ^ expectedLow) == 0 && ((high & highMask) ^ expectedHigh) == 0;
        if (at[0] != ' ' || !nodeMatches) break;
        const char* const parentAt = at + 1 + nodeLength + 1;
        PlainDigits digits =
            readPlainDigits(std::string_view(parentAt, static_cast<std::size_t>(end - parentAt)));
        // Nine digits always fit in an int; past a billion nodes, most parents have ten.
        if (const auto tenth = static_cast<unsigned>(parentAt[9] - '0');
            digits.length == 9 && tenth <= 9) {
            const long long value = digits.value * 10LL + tenth;
            if (value > INT_MAX) break;
            digits = {static_cast<int>(value), 10};
        }
        const char* const comma = parentAt + digits.length;
        // A pair is at most 23 bytes, so the byte after its ',' is still in the block.
        if (digits.length == 0 || *comma != ',' || !isWordSeparator(comma[1])) break;
        put(due, digits.value);
        at = comma + 1;
        ++due;
        if (node[nodeLength - 1] != '9') {  // nine pairs in ten: the words count up too
            ++node[nodeLength - 1];
            expectedLow += lowUnit;
            expectedHigh += highUnit;
            continue;
        }
        std::size_t i = nodeLength;
        while (i > 0 && node[i - 1] == '9') node[--i] = '0';
        if (i == 0) {
            std::memmove(node + 1, node, ++nodeLength);
            node[0] = '1';
        } else {
            ++node[i - 1];
        }
        takeNode();
    }
    return {static_cast<std::size_t>(at - start), due};
}

}  // namespace

std::size_t readRegularPairs(std::string_view bytes, int firstNode, std::vector<int>& parents) {
    return readRun(bytes, bytes.size(), firstNode, INT_MAX,
                   [&parents](int, int parent) { parents.push_back(parent); })
        .bytes;
}

PairsRead readRegularPairsInto(std::string_view bytes, std::size_t startsBefore, int firstNode,
                               int most, int* parentOf) {
    return readRun(bytes, startsBefore, firstNode, most,
                   [parentOf](int node, int parent) { parentOf[node] = parent; });
}

}  // namespace unionfind
