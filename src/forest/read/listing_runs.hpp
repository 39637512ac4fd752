// Reading long runs of a listing's pairs at once, where they stand exactly as unionfind
// writes them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace unionfind {

// Takes from bytes, which follow the listing's last word read so far, the longest run of
// whole pairs " x:p," for x = firstNode, firstNode + 1, ... that ends before the line or the
// bytes do, each x written in plain decimal and each p in plain digits; appends their parents
// and returns how many bytes they take. Each pair is a word of its own, white space after its
// ',' as before its node, and x stays below INT_MAX, as a count's nodes do. Anything else (a
// sign, a leading zero, pairs run together, a pair the block cuts, the end of the line) ends
// the run and is left to the word by word reading, which takes exactly the same pairs and
// says what is wrong with the rest. Each node is matched against its expected digits rather than
// read, and the bytes are never split into words, which is most of what reading a listing costs.
std::size_t readRegularPairs(std::string_view bytes, int firstNode, std::vector<int>& parents);

// The same run read into an array by node, for a part of a listing that a thread reads: the
// parent of node x goes to parentOf[x]. Only pairs whose leading white space stands before
// byte `startsBefore` are taken, and only nodes below `most`. How many bytes the pairs take, and
// the node due after them.
struct PairsRead {
    std::size_t bytes;
    int nextNode;
};
PairsRead readRegularPairsInto(std::string_view bytes, std::size_t startsBefore, int firstNode,
                               int most, int* parentOf);

}  // namespace unionfind
