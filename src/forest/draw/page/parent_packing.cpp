// Packing every node's parent into base-64 text for the page's script.

#include "forest/draw/page/parent_packing.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "forest/draw/page/page_contract.hpp"

namespace unionfind {
namespace {

// The bits it takes to write every number from 0 to largest.
int bitsFor(long long largest) {
    int bits = 0;
    for (; largest > 0; largest >>= 1) ++bits;
    return bits;
}

std::size_t at(int node) {
    return static_cast<std::size_t>(node);
}

// Calls write(value, bits) for each node's number, in node order.
template <typename Write>
void forEachPacked(const std::vector<int>& parents, ParentPacking packing, const Write& write) {
    const int N = static_cast<int>(parents.size());
    const int fixedBits = bitsFor(N - 1LL);
    int aboveBits = fixedBits;  // for N - 1 - i, which shrinks as i grows
    for (int i = 0; i < N; ++i) {
        const int parent = parents[at(i)];
        if (packing == ParentPacking::fixed) {
            write(static_cast<std::uint64_t>(parent), fixedBits);
            continue;
        }
        const long long largest = N - 1LL - i;
        while (aboveBits > 0 && (largest >> (aboveBits - 1)) == 0) --aboveBits;
        write(static_cast<std::uint64_t>(parent - i), aboveBits);
    }
}

}  // namespace

long long packedParentsLength(int nodes, ParentPacking packing) {
    long long bits = 0;
    if (packing == ParentPacking::fixed) {
        bits = static_cast<long long>(nodes) * bitsFor(nodes - 1LL);
    } else {
        // Node i takes the bits of N - 1 - i: every number from 0 to N - 1 once, those from
        // 2^(b-1) to 2^b - 1 taking b bits each.
        for (long long low = 1, b = 1; low <= nodes - 1LL; low *= 2, ++b) {
            bits += b * (std::min(2 * low - 1, nodes - 1LL) - low + 1);
        }
    }
    return (bits + 5) / 6;
}

void writePackedParents(const std::vector<int>& parents, ParentPacking packing,
                        const std::function<void(std::string_view)>& write) {
    char part[4096];
    std::size_t filled = 0;
    const auto put = [&](char digit) {
        part[filled++] = digit;
        if (filled == sizeof part) {
            write(std::string_view(part, filled));
            filled = 0;
        }
    };
    std::uint64_t pending = 0;  // bits not yet written, lowest first
    int pendingBits = 0;
    forEachPacked(parents, packing, [&](std::uint64_t value, int width) {
        pending |= value << pendingBits;
        pendingBits += width;
        for (; pendingBits >= 6; pendingBits -= 6, pending >>= 6) put(kPackedDigits[pending & 63]);
    });
    if (pendingBits > 0) put(kPackedDigits[pending & 63]);
    if (filled > 0) write(std::string_view(part, filled));
}

std::string packedParents(const std::vector<int>& parents, ParentPacking packing) {
    std::string text;
    text.reserve(
        static_cast<std::size_t>(packedParentsLength(static_cast<int>(parents.size()), packing)));
    writePackedParents(parents, packing, [&text](std::string_view part) { text += part; });
    return text;
}

const char* packingName(ParentPacking packing) {
    return packing == ParentPacking::above ? "above" : "fixed";
}

}  // namespace unionfind
