// What the page's C++ and its script agree on, written down once: the four packed encodings
// the page carries, and the constants the script reads from the page's #constants.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace unionfind {

// The packed encodings. Every one is text of the URL-safe base-64 alphabet, kPackedDigits, a
// character's digit being its place in it; the script's readers are script/page_data.js.
//
// 1. Numbers (the overview's bars, the nodes drawn): each number five bits a character, lowest
//    first; a character of digit 32 and up says that more follow, the last is below 32.
//    Written by appendPacked (overview.hpp), read by unpacked.
// 2. Parents (#parents): a run of bits, lowest first, six a character. Packed "above", node
//    i's parent p as p - i in just enough bits for N - 1 - i; packed "fixed", each parent in
//    just enough bits for N - 1. Written by writePackedParents (parent_packing.hpp), read by
//    unpackParents.
// 3. The nodes drawn (#drawn-nodes), numbers as in 1: the count of nodes drawn and of the trees
//    left out; for each node drawn, ascending, the nodes skipped since the last, its parent's
//    index among those drawn less its own, zigzagged (2k for k >= 0, -2k - 1 for k < 0; only
//    where the page does not carry the parents), and the nodes under it not drawn times 3,
//    plus 1 on a lookup's path and 2 when looked up itself; then for each tree left out, its
//    root plus 1 (0 for the rest of them) and its nodes. Written by PageDrawing::write, read
//    by readDrawing.
// 4. The overview's bars (#overview-bars), numbers as in 1, four a bar, roots first and each
//    node before its children: its node, its size, the nodes before it in its row that are not
//    carried, and its depth times 4, plus 1 on a lookup's path and 2 when drawn. Written by
//    packedBars (overview.hpp), read by overviewBars.
inline constexpr std::string_view kPackedDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Trees left out beyond this many are counted in one mark together, by the page and by the
// script when the laboratory has changed the forest.
constexpr std::size_t kTreeMarks = 100;

// The constants the script reads, as the JSON object of the page's #constants: the alphabet
// ("packedDigits") and the marks of trees left out ("treeMarks").
std::string pageConstants();

}  // namespace unionfind
