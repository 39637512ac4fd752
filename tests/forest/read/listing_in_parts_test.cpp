// A long listing read in parts on threads: whatever the parts, the blocks and the faults, the
// transcript or the refusal that one thread reads.

#include "forest/read/listing_in_parts.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "forest/read/transcript_reader.hpp"

namespace unionfind {
namespace {

constexpr std::string_view kHeader = "printParents(node#:parent#):";

// A run of unionfind as it writes one: the constructor's line, the listing of a random wiring,
// and a few answers.
std::string transcriptOf(int nodes, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<int> parents(static_cast<std::size_t>(nodes));
    for (int x = 0; x < nodes; ++x) {
        parents[static_cast<std::size_t>(x)] =
            x + static_cast<int>(random() % static_cast<unsigned>(nodes - x));
    }
    std::string text =
        "Union Find\nHow many nodes would you like? (ex 20)UnionFind constructor: "
        "Creating " +
        std::to_string(nodes) + " nodes \nConnecting them in random ways for testing...\n" +
        std::string(kHeader) + " ";
    for (int x = 0; x < nodes; ++x) {
        text +=
            std::to_string(x) + ":" + std::to_string(parents[static_cast<std::size_t>(x)]) + ", ";
    }
    text += "\nFor which node would you like to getGroup()? (between 0 & " +
            std::to_string(nodes - 1) + ") ? ";
    for (int x = 0; x < nodes; x += nodes / 3 + 1) {
        int root = x;
        while (parents[static_cast<std::size_t>(root)] != root) {
            root = parents[static_cast<std::size_t>(root)];
        }
        text += "The root for  " + std::to_string(x) + " is " + std::to_string(root) + "...\n";
    }
    return text;
}

using Read = std::variant<Transcript, TranscriptError>;

Read readWith(const std::string& text, std::size_t blockSize, TranscriptReader::Parts parts) {
    WordReader in(text, blockSize);
    return TranscriptReader(in, parts).read();
}

// Whether two readings agree in everything they hold; what differs, if not.
::testing::AssertionResult sameReading(const Read& inParts, const Read& onOneThread) {
    if (inParts.index() != onOneThread.index()) {
        return ::testing::AssertionFailure()
               << (std::holds_alternative<TranscriptError>(inParts)
                       ? "in parts: refused, " + std::get<TranscriptError>(inParts).message
                       : "on one thread: refused, " +
                             std::get<TranscriptError>(onOneThread).message);
    }
    if (const auto* error = std::get_if<TranscriptError>(&inParts)) {
        const auto& expected = std::get<TranscriptError>(onOneThread);
        if (error->line == expected.line && error->message == expected.message) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "in parts: line " << error->line << ", " << error->message
               << "\non one thread: line " << expected.line << ", " << expected.message;
    }
    const auto& got = std::get<Transcript>(inParts);
    const auto& expected = std::get<Transcript>(onOneThread);
    const bool sameAnswers = std::equal(
        got.answers.begin(), got.answers.end(), expected.answers.begin(), expected.answers.end(),
        [](const Transcript::Answer& a, const Transcript::Answer& b) {
            return a.node == b.node && a.root == b.root && a.line == b.line;
        });
    if (got.parents == expected.parents && got.listingLine == expected.listingLine && sameAnswers) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "in parts: " << got.parents.size() << " parents, listing on line " << got.listingLine
           << ", " << got.answers.size() << " answers; on one thread: " << expected.parents.size()
           << ", line " << expected.listingLine << ", " << expected.answers.size();
}

constexpr TranscriptReader::Parts kOneThread{1, 0};

// Where each of the parts begins for a listing read on so many threads, as the reader cuts
// them: evenly from the byte after the header's word to the end.
std::vector<std::size_t> partStarts(const std::string& text, unsigned threads) {
    const std::size_t from = text.find(kHeader) + kHeader.size();
    std::vector<std::size_t> starts;
    for (unsigned k = 1; k < threads; ++k)
        starts.push_back(from + (text.size() - from) * k / threads);
    return starts;
}

TEST(ListingInParts, ReadsWhatOneThreadReadsWhateverThePartsAndTheBlocks) {
    for (const int nodes : {1, 2, 40, 3000, 20000}) {
        const std::string text = transcriptOf(nodes, static_cast<unsigned>(nodes));
        const Read onOneThread = readWith(text, 1 << 20, kOneThread);
        ASSERT_TRUE(std::holds_alternative<Transcript>(onOneThread));
        for (const unsigned threads : {2U, 3U, 7U, 16U}) {
            for (const std::size_t blockSize :
                 {std::size_t{64}, std::size_t{4096}, std::size_t{1} << 20}) {
                SCOPED_TRACE(std::to_string(nodes) + " nodes, " + std::to_string(threads) +
                             " threads, blocks of " + std::to_string(blockSize));
                EXPECT_TRUE(sameReading(readWith(text, blockSize, {threads, 1}), onOneThread));
            }
        }
    }
}

// Each fault is made at and around every place where a part begins, so that it falls in the
// last pair of one part, between two, and in the first pair of the next; the first fault in
// the transcript is refused with the same line and words.
TEST(ListingInParts, RefusesAFaultAtAPartsEdgeAsOneThreadDoes) {
    const std::string text = transcriptOf(3000, 7);
    using Fault = std::function<std::string(std::string, std::size_t)>;
    const std::vector<std::pair<const char*, Fault>> faults = {
        {"a letter for a byte",
         [](std::string t, std::size_t at) { return t.replace(at, 1, "x"); }},
        {"a byte left out", [](std::string t, std::size_t at) { return t.erase(at, 1); }},
        {"a line ended", [](std::string t, std::size_t at) { return t.insert(at, "\n"); }},
        {"a leading zero", [](std::string t, std::size_t at) { return t.insert(at, "0"); }},
        {"a space more", [](std::string t, std::size_t at) { return t.insert(at, " "); }},
        {"a pair taken out",
         [](std::string t, std::size_t at) {
             const std::size_t start = t.rfind(' ', at);
             return t.erase(start, t.find(' ', at + 1) - start);
         }},
        {"cut off there", [](const std::string& t, std::size_t at) { return t.substr(0, at); }},
    };
    for (const unsigned threads : {2U, 3U, 5U}) {
        for (const std::size_t start : partStarts(text, threads)) {
            for (std::size_t at = start - 3; at <= start + 3; ++at) {
                for (const auto& [name, fault] : faults) {
                    const std::string faulty = fault(text, at);
                    SCOPED_TRACE(std::string(name) + " at byte " + std::to_string(at) + " of " +
                                 std::to_string(threads) + " parts: \"" + text.substr(at - 10, 20) +
                                 "\"");
                    EXPECT_TRUE(sameReading(readWith(faulty, 4096, {threads, 1}),
                                            readWith(faulty, 4096, kOneThread)));
                }
            }
        }
    }
}

// The count the constructor announced bounds the parts: a listing with a node more, or one
// fewer, is read and refused as one thread reads and refuses it.
TEST(ListingInParts, HoldsTheListingToTheCountAnnounced) {
    const std::string text = transcriptOf(3000, 11);
    const std::string announced = "Creating 3000 nodes";
    for (const char* count : {"Creating 2999 nodes", "Creating 3001 nodes", "Creating 1 nodes",
                              "Creating 0 nodes", "Creating 2147483647 nodes"}) {
        std::string changed = text;
        changed.replace(changed.find(announced), announced.size(), count);
        SCOPED_TRACE(count);
        const Read onOneThread = readWith(changed, 4096, kOneThread);
        ASSERT_TRUE(std::holds_alternative<TranscriptError>(onOneThread));
        EXPECT_TRUE(sameReading(readWith(changed, 4096, {4, 1}), onOneThread));
    }
}

// The same pairs again on the listing's line: each part writes only the nodes that are its
// own, and the second run of pairs is refused where it begins.
TEST(ListingInParts, RefusesAListingGivenTwiceOverAsOneThreadDoes) {
    const std::string text = transcriptOf(3000, 13);
    const std::size_t from = text.find(kHeader) + kHeader.size();
    const std::size_t lineEnd = text.find('\n', from);
    const std::string twice =
        text.substr(0, lineEnd) + text.substr(from, lineEnd - from) + text.substr(lineEnd);
    for (const unsigned threads : {2U, 3U, 8U}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const Read onOneThread = readWith(twice, 4096, kOneThread);
        ASSERT_TRUE(std::holds_alternative<TranscriptError>(onOneThread));
        EXPECT_TRUE(sameReading(readWith(twice, 4096, {threads, 1}), onOneThread));
    }
}

// A file is read at any place through its descriptor, from wherever the descriptor stood when
// the reading began.
TEST(ListingInParts, ReadsAFileFromWhereItsDescriptorStands) {
    const std::string text = transcriptOf(20000, 3);
    const std::string before = "written before the transcript\n";
    std::string path = ::testing::TempDir() + "listing-in-parts-XXXXXX";
    const int fd = ::mkstemp(path.data());
    ASSERT_GE(fd, 0);
    ::unlink(path.c_str());
    const std::string whole = before + text;
    ASSERT_EQ(::write(fd, whole.data(), whole.size()), static_cast<ssize_t>(whole.size()));
    ASSERT_EQ(::lseek(fd, static_cast<off_t>(before.size()), SEEK_SET),
              static_cast<off_t>(before.size()));
    std::string written;
    OutputBuffer out(written);
    WordReader in(fd, out, 4096);
    ASSERT_TRUE(in.pendingAt().has_value());
    const Read inParts = TranscriptReader(in, {4, 1}).read();
    ::close(fd);
    EXPECT_TRUE(sameReading(inParts, readWith(text, 4096, kOneThread)));
}

}  // namespace
}  // namespace unionfind
