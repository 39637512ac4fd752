// Packing every node's parent for the page: the text written bit for bit, its length told
// beforehand, and the parents read back at counts round the powers of two.

#include "forest/draw/page/parent_packing.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forest/draw/page/page_contract.hpp"

namespace unionfind {
namespace {

// The parents read back from the text, as the page's script reads them.
std::vector<int> unpacked(const std::string& text, int nodes, ParentPacking packing) {
    auto bitsFor = [](long long largest) {
        int bits = 0;
        for (; largest > 0; largest >>= 1) ++bits;
        return bits;
    };
    std::vector<int> parents;
    std::uint64_t pending = 0;
    int pendingBits = 0;
    std::size_t next = 0;
    for (int i = 0; i < nodes; ++i) {
        const bool above = packing == ParentPacking::above;
        const int width = bitsFor(above ? nodes - 1LL - i : nodes - 1LL);
        while (pendingBits < width) {
            pending |= static_cast<std::uint64_t>(kPackedDigits.find(text.at(next++)))
                       << pendingBits;
            pendingBits += 6;
        }
        const auto value = static_cast<int>(pending & ((std::uint64_t{1} << width) - 1));
        pending >>= width;
        pendingBits -= width;
        parents.push_back(above ? i + value : value);
    }
    return parents;
}

TEST(ParentPacking, WritesEachParentInTheFewestBitsItsPackingAllows) {
    struct Case {
        std::vector<int> parents;
        ParentPacking packing;
        std::string text;
    };
    const Case cases[] = {
        {{0}, ParentPacking::above, ""},  // one node: nothing to tell
        {{1, 1}, ParentPacking::above, "B"},
        {{0, 0}, ParentPacking::fixed, "A"},  // node 1's parent lies below it
        {{1, 0}, ParentPacking::fixed, "B"},  // bits 1, 0
        // 2 in three bits, 3 in two, 1 in two, 1 in one: 010 11 10 1, lowest first.
        {{2, 4, 3, 4, 4}, ParentPacking::above, "6C"},
        {{4, 4, 4, 4, 4}, ParentPacking::above, "cD"},  // 4, 3, 2 and 1: 001 11 01 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(packedParents(c.parents, c.packing), c.text);
        EXPECT_EQ(packedParentsLength(static_cast<int>(c.parents.size()), c.packing),
                  static_cast<long long>(c.text.size()));
    }
    EXPECT_STREQ(packingName(ParentPacking::above), "above");
    EXPECT_STREQ(packingName(ParentPacking::fixed), "fixed");
}

TEST(ParentPacking, ReadsBackAtCountsRoundThePowersOfTwo) {
    for (const int nodes : {1, 2, 3, 4, 5, 31, 32, 33, 1024, 1025, 65537}) {
        std::vector<int> wired(static_cast<std::size_t>(nodes));
        std::vector<int> anywhere(static_cast<std::size_t>(nodes));
        for (int i = 0; i < nodes; ++i) {
            wired[static_cast<std::size_t>(i)] = i + static_cast<int>((i * 7919LL) % (nodes - i));
            anywhere[static_cast<std::size_t>(i)] = static_cast<int>((i * 7919LL + 3) % nodes);
        }
        anywhere[0] = nodes - 1;  // the largest parent, at the widest
        for (const auto* parents : {&wired, &anywhere}) {
            const ParentPacking packing =
                parents == &wired ? ParentPacking::above : ParentPacking::fixed;
            const std::string text = packedParents(*parents, packing);
            EXPECT_EQ(static_cast<long long>(text.size()), packedParentsLength(nodes, packing));
            EXPECT_EQ(unpacked(text, nodes, packing), *parents) << nodes;
        }
    }
}

}  // namespace
}  // namespace unionfind
