// Reading a long listing in parts, a part a thread, from an input that can be read at any place.
#pragma once

#include <cstdint>
#include <vector>

#include "common/word_reader.hpp"

namespace unionfind {

// Below this count the listing is read on one thread: the threads would cost more than they
// save.
constexpr int kListingReadInPartsFrom = 1 << 18;

// Reads the listing that begins at in's first pending byte, a listing announced to hold `count`
// nodes, with its bytes split into `threads` parts, each read on a thread of its own by the
// listing's fast loop (readRegularPairsInto). parents ends holding the pairs read from node 0
// on, as one thread would read them; returns the place of the first byte after them, from
// which the word by word reading goes on. Each part starts at the first pair it holds and is
// taken only where the part before it ended at that pair's node: the end of the listing, and
// anything the fast loop does not take, ends the parts there, and whatever follows is read as
// on one thread, its faults found at the same line with the same words. in must be one that
// pendingAt places, and parents empty.
[[nodiscard]] std::uint64_t readListingInParts(const WordReader& in, int count, unsigned threads,
                                               std::vector<int>& parents);

}  // namespace unionfind
