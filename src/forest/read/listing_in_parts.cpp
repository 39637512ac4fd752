// A long listing read in parts on threads, and the parts joined where each meets the next.

#include "forest/read/listing_in_parts.hpp"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <functional>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "common/huge_pages.hpp"
#include "common/threads.hpp"
#include "forest/read/listing_runs.hpp"

namespace unionfind {
namespace {

// Each thread reads its part a piece at a time, small enough to stay in its core's cache, with
// enough beyond it that the fast loop finishes the last pair begun in the piece: a pair is at
// most 23 bytes, and the loop looks 32 bytes past a pair's start.
constexpr std::size_t kPiece = std::size_t{1} << 18;
constexpr std::size_t kBeyondAPiece = 64;

// What a thread makes of its part: where its first pair is and which node it gives; then the
// nodes it may write, from that node up to the next part's first, so that no two parts write
// one node whatever the listing holds; and where its run of pairs stopped, with the node due
// there.
struct PartRead {
    bool started = false;
    std::uint64_t firstPairAt = 0;
    int firstNode = 0;
    int nodesBelow = 0;
    std::uint64_t stoppedAt = 0;
    int nextNode = 0;
};

// Where the first pair of the bytes begins, at the white space before it, and its node; nothing
// when no space and digits with a ':' after them begin there.
struct FirstPair {
    std::size_t at;
    int node;
};
std::optional<FirstPair> firstPairOf(std::string_view bytes) {
    const std::size_t space = bytes.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const char* const digits = bytes.data() + space + 1;
    const char* const end = bytes.data() + bytes.size();
    int node = 0;
    const auto [after, error] = std::from_chars(digits, end, node);
    if (error != std::errc() || after == digits || after == end || *after != ':') {
        return std::nullopt;
    }
    return FirstPair{space, node};
}

// Finds the first pair of the part from byte `begin` to byte `end`: for the listing's first
// part, node 0 at `begin`.
void findFirstPair(const WordReader& in, std::uint64_t begin, std::uint64_t end, bool listingsFirst,
                   int count, std::vector<char>& piece, PartRead& part) {
    if (listingsFirst) {
        part = {true, begin, 0};
        return;
    }
    const std::size_t held = in.readAt(begin, piece.data(), piece.size());
    const auto first = firstPairOf(std::string_view(piece.data(), held));
    if (!first || first->node >= count || begin + first->at >= end) return;
    part = {true, begin + first->at, first->node};
}

// Reads the part that ends at byte `end` from its first pair on, a piece at a time.
void readPart(const WordReader& in, std::uint64_t end, int* parentOf, std::vector<char>& piece,
              PartRead& part) {
    std::uint64_t at = part.firstPairAt;
    std::size_t held = in.readAt(at, piece.data(), piece.size());
    int due = part.firstNode;
    while (true) {
        const std::uint64_t startsBefore = std::min<std::uint64_t>(end, at + kPiece);
        const PairsRead read = readRegularPairsInto(std::string_view(piece.data(), held),
                                                    static_cast<std::size_t>(startsBefore - at),
                                                    due, part.nodesBelow, parentOf);
        const std::uint64_t stopped = at + read.bytes;
        due = read.nextNode;
        if (stopped < end && stopped >= startsBefore && held == piece.size()) {
            at = stopped;
            held = in.readAt(at, piece.data(), piece.size());
            continue;
        }
        part.stoppedAt = stopped;
        part.nextNode = due;
        return;
    }
}

// The most nodes a listing of so many bytes can hold: a pair of node x takes at least its
// digits twice (its parent is no lower) and three bytes more, " x:p,". The array is set no
// larger, however many nodes the run announced.
int mostNodesIn(std::uint64_t bytes, int count) {
    std::uint64_t nodes = 0;
    std::uint64_t ofTheseDigits = 10;  // the nodes of 1 digit, then of 2, ...
    for (std::uint64_t digits = 1; nodes < static_cast<std::uint64_t>(count); ++digits) {
        const std::uint64_t pairBytes = 2 * digits + 3;
        if (bytes < ofTheseDigits * pairBytes) {
            nodes += bytes / pairBytes;
            break;
        }
        bytes -= ofTheseDigits * pairBytes;
        nodes += ofTheseDigits;
        ofTheseDigits = digits == 1 ? 90 : ofTheseDigits * 10;
    }
    return static_cast<int>(std::min<std::uint64_t>(nodes, static_cast<std::uint64_t>(count)));
}

}  // namespace

std::uint64_t readListingInParts(const WordReader& in, int count, unsigned threads,
                                 std::vector<int>& parents) {
    assert(in.pendingAt() && parents.empty() && count >= 0 && threads > 0 &&
           "readListingInParts: an input read at any place, and no pairs read yet");
    const std::uint64_t from = *in.pendingAt();
    const std::uint64_t size = std::max(in.size(), from);
    count = mostNodesIn(size - from, count);
    parents.reserve(static_cast<std::size_t>(count));
    // Only the nodes the listing can hold are made ready: the room reserved for the count
    // announced may be far larger, and is touched no further than the pairs fill it.
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(int);
    askForHugePages(parents.data(), bytes);
    std::vector<PartRead> parts(threads);
    std::vector<std::vector<char>> pieces(threads);
    auto partStart = [&](unsigned k) { return from + (size - from) * k / threads; };
    auto onEachPart = [threads](const std::function<void(unsigned)>& work) {
        runInRanges(static_cast<int>(threads), threads, [&work](int first, int last) {
            for (int k = first; k < last; ++k) work(static_cast<unsigned>(k));
        });
    };
    // First, on every thread: the array's pages faulted in, and where each part's pairs begin.
    onEachPart([&](unsigned k) {
        makePagesPresent(parents.data(), bytes, k, threads);
        try {
            pieces[k].resize(kPiece + kBeyondAPiece);
        } catch (const std::bad_alloc&) {
            return;  // not started: the reading on one thread takes the part
        }
        findFirstPair(in, partStart(k), partStart(k + 1), k == 0, count, pieces[k], parts[k]);
    });
    // A part is started only where its first node is above the last started one's; each
    // started part's nodes end where the next one's begin.
    int lastFirst = -1;
    for (PartRead& part : parts) {
        part.started = part.started && part.firstNode > lastFirst;
        if (part.started) lastFirst = part.firstNode;
    }
    int nodesBelow = count;
    for (unsigned k = threads; k-- > 0;) {
        if (!parts[k].started) continue;
        parts[k].nodesBelow = nodesBelow;
        nodesBelow = parts[k].firstNode;
    }
    parents.resize(static_cast<std::size_t>(count));  // its nodes set all at once
    onEachPart([&](unsigned k) {
        if (parts[k].started) readPart(in, partStart(k + 1), parents.data(), pieces[k], parts[k]);
    });
    // Joined in order: each part is taken where the one before ended at its first pair, as
    // only a part that ran to its end can: one that stopped short, at the listing's end or at
    // what the fast loop does not take, ends the parts taken.
    std::uint64_t readTo = from;
    int nodesRead = 0;
    for (unsigned k = 0; k < threads; ++k) {
        const PartRead& part = parts[k];
        if (!part.started || part.firstPairAt != readTo || part.firstNode != nodesRead) break;
        readTo = part.stoppedAt;
        nodesRead = part.nextNode;
    }
    parents.resize(static_cast<std::size_t>(nodesRead));
    return readTo;
}

}  // namespace unionfind
