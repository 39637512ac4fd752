// Reading a transcript's listing: the same parents whatever the blocks, however the pairs
// are written, and wherever a run of regular pairs gives way to other forms.

#include "forest/read/transcript_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "forest/read/listing_runs.hpp"

namespace unionfind {
namespace {

// Feeds listings to the code under test as text and compares the parents or the error message that
// comes back. The first two tests go through a WordReader and TranscriptReader and repeat each
// case at several block sizes, so an answer that depended on where a block ends would fail. The
// last test calls readRegularPairs directly on bytes in memory and checks both the parents it
// gathers and the length it reports as matched. Cases share no state, since a new reader or vector
// is made for each.
TEST(TranscriptListing, ReadsTheSameParentsWhateverTheBlocksAndTheFormsOfThePairs) {
    std::string manyPairs;
    std::vector<int> manyParents;
    for (int x = 0; x < 20000; ++x) {
        // The remainder is below 20000 - x, so a parent lies in x..19999: node 3 gets 3 + 23757 %
        // 19997 = 3763. The divisor is still 1 at the last node. Node 1234 instead names the
        // largest int, far past the 20000 nodes listed, and the reader is expected to hand it back
        // unchanged.
        const int parent = x == 1234 ? 2147483647 : x + (x * 7919) % (20000 - x);
        manyPairs += std::to_string(x) + ":" + std::to_string(parent) + ", ";
        manyParents.push_back(parent);
    }
    struct Case {
        const char* name;
        std::string pairs;
        std::vector<int> parents;
    };
    // The odd forms stand between regular pairs, so reading must leave a regular run and still
    // carry on at the right node. The last case steps from node 9 to node 10, where the node grows
    // a digit.
    const std::vector<Case> cases = {
        {"none", "", {}},
        {"as unionfind writes them", manyPairs, manyParents},
        {"leading zeros and a sign among regular pairs",
         "0:1, 1:1, 02:2, 3:+3, 4:004, 5:5, ",
         {1, 1, 2, 3, 4, 5}},
        {"wider white space between pairs", "0:0,  1:1,\t2:2, ", {0, 1, 2}},
        {"nodes of one digit more",
         "0:9, 1:9, 2:9, 3:9, 4:9, 5:9, 6:9, 7:9, 8:9, 9:10, 10:10, ",
         {9, 9, 9, 9, 9, 9, 9, 9, 9, 10, 10}},
    };
    for (const Case& c : cases) {
        // A block of 1 cuts between every two bytes, while 1 << 20 holds even the 20000 pairs
        // whole, at 13 bytes or fewer each.
        for (const std::size_t blockSize : {1u, 7u, 16u, 17u, 100u, 4096u, 1u << 20}) {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(blockSize));
            const std::string text = "x\nprintParents(node#:parent#): " + c.pairs + "\r\nafter\n";
            WordReader in(text, blockSize);
            const std::variant<Transcript, TranscriptError> read = TranscriptReader(in).read();
            // The message is streamed only when the assertion fails; std::get would throw on a
            // read that succeeded.
            ASSERT_TRUE(std::holds_alternative<Transcript>(read))
                << std::get<TranscriptError>(read).message;
            const Transcript& transcript = std::get<Transcript>(read);
            EXPECT_EQ(transcript.listingLine, 2u);
            EXPECT_TRUE(transcript.parents == c.parents);
        }
    }
}

// Pairs run together, or a parent past a signed 32-bit int, are refused alike whether they are
// read at once or word by word, and whatever follows the listing.
TEST(TranscriptListing, RefusesMalformedPairsWhateverTheBlocksAndWhatFollows) {
    const std::string padding(40, '.');  // a long line after, so that runs are read at once
    struct Case {
        std::string pairs;
        std::string message;
    };
    // The node in brackets is the one due, counted from the pairs already accepted, not one taken
    // from the bad word: "0:0,1:0," fails at node 0, and ":0," after one good pair at node 1. The
    // overlong word has 6 + 4090 + 2 = 4098 characters, of which the message quotes the first 40.
    const std::vector<Case> cases = {
        {"0:0, 1:0,2:0, 3:3, 4:4, 5:5, 6:6, ",
         "\"1:0,2:0,\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0,1:0, 2:2, 3:3, 4:4, 5:5, 6:6, ",
         "\"0:0,1:0,\" is not a pair \"node:parent,\" (node 0)"},
        {"0:0,1:" + std::string(4090, '0') + "1, 2:2, 3:3, 4:4, 5:5, 6:6, ",
         "the pair of node 0 \"0:0,1:" + std::string(34, '0') +
             "...\" is longer than 4096 characters, which unionfind never writes"},
        // Ten digits whose value wraps to 5 in 32 bits.
        {"0:0, 1:4294967301, 2:2, 3:3, 4:4, 5:5, 6:6, ",
         "\"4294967301\" is beyond a signed 32-bit int (node 1)"},
        // Each part of a pair missing, doubled or out of place.
        {"0:0, :0, 2:2, 3:3, 4:4, 5:5, 6:6, ", "\":0,\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0, 1:, 2:2, 3:3, 4:4, 5:5, 6:6, ", "\"1:,\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0, 1, 2:2, 3:3, 4:4, 5:5, 6:6, ", "\"1,\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0, 1::0, 2:2, 3:3, 4:4, 5:5, 6:6, ",
         "\"1::0,\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0, 1:0,, 2:2, 3:3, 4:4, 5:5, 6:6, ",
         "\"1:0,,\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0, 1:0 2:2, 3:3, 4:4, 5:5, 6:6, ", "\"1:0\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0, ,1:0, 2:2, 3:3, 4:4, 5:5, 6:6, ",
         "\",1:0,\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0, 1:0:0, 2:2, 3:3, 4:4, 5:5, 6:6, ",
         "\"1:0:0,\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0, a:0, 2:2, 3:3, 4:4, 5:5, 6:6, ", "\"a:0,\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0, 1:b, 2:2, 3:3, 4:4, 5:5, 6:6, ", "\"1:b,\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0, 1:0; 2:2, 3:3, 4:4, 5:5, 6:6, ", "\"1:0;\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0, 1,0, 2:2, 3:3, 4:4, 5:5, 6:6, ", "\"1,0,\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0, :, 2:2, 3:3, 4:4, 5:5, 6:6, ", "\":,\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0, 1:0,1:0, 2:2, 3:3, 4:4, 5:5, 6:6, ",
         "\"1:0,1:0,\" is not a pair \"node:parent,\" (node 1)"},
        {"0:0, -1:0, 2:2, 3:3, 4:4, 5:5, 6:6, ", "the listing gives node -1 where node 1 was due"},
        {"0:0, 2:0, 2:2, 3:3, 4:4, 5:5, 6:6, ", "the listing gives node 2 where node 1 was due"},
        {"0:0, 0:0, 2:2, 3:3, 4:4, 5:5, 6:6, ", "the listing gives node 0 where node 1 was due"},
    };
    for (const Case& c : cases) {
        for (const std::string& after : {std::string(), "\n" + padding + "\n"}) {
            // Blocks of 3 are shorter than even "0:0,", so such a pair always spans blocks; the
            // large block holds the whole text.
            for (const std::size_t blockSize : {3u, 1u << 20}) {
                SCOPED_TRACE(c.pairs.substr(0, 20) + (after.empty() ? "" : ", then a line") +
                             ", blocks of " + std::to_string(blockSize));
                const std::string text = "printParents(node#:parent#): " + c.pairs + "\n" + after;
                WordReader in(text, blockSize);
                const std::variant<Transcript, TranscriptError> read = TranscriptReader(in).read();
                ASSERT_TRUE(std::holds_alternative<TranscriptError>(read));
                EXPECT_EQ(std::get<TranscriptError>(read).message, c.message);
            }
        }
    }
}

// The nodes of a long listing are matched rather than read, eleven bytes at most: every width
// of node, each step up to one digit more, and the end of the counts.
TEST(TranscriptListing, MatchesTheNodesOfARunAtEveryWidthUpToTheLargestCount) {
    struct Case {
        const char* name;
        int firstNode;
        int pairs;
        // Smaller than pairs where the run must stop early. The largest count is 2147483647 nodes,
        // whose last node is 2147483646, so from 2147483640 only 7 of the 10 pairs match.
        int pairsMatched;
    };
    const std::vector<Case> cases = {
        {"one digit to two", 0, 12, 12},
        {"seven digits to eight", 9'999'995, 10, 10},
        {"eight digits to nine", 99'999'995, 10, 10},
        {"nine digits to ten", 999'999'995, 10, 10},
        {"up to the last node of the largest count, and no further", 2'147'483'640, 10, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        std::vector<int> expected;
        std::size_t matchedLength = 0;
        // Counted in long long because the last case goes on to 2147483649, past an int.
        for (long long x = c.firstNode; x < static_cast<long long>(c.firstNode) + c.pairs; ++x) {
            // The modulus keeps the parent within an int. It may fall below its node, as 999999995
            // gets 999999932, and the pair must match all the same.
            const int parent = static_cast<int>((x * 7) % 2'000'000'011);
            bytes += " " + std::to_string(x) + ":" + std::to_string(parent) + ",";
            if (x - c.firstNode < c.pairsMatched) {
                expected.push_back(parent);
                // The length ends just after the last matched comma, so the space before the next
                // pair or the line's end is not counted.
                matchedLength = bytes.size();
            }
        }
        bytes += " \nthe rest of the transcript, which the run leaves alone";
        std::vector<int> parents;
        EXPECT_EQ(readRegularPairs(bytes, c.firstNode, parents), matchedLength);
        EXPECT_EQ(parents, expected);
        // A node out of its turn ends the run there.
        const std::string skipping = " " + std::to_string(c.firstNode) + ":1, " +
                                     std::to_string(c.firstNode + 2) + ":1," + bytes;
        // Emptied so that the parents of the run above do not mix with those of the next call.
        parents.clear();
        // From node 0 the text opens " 0:1, 2:1,": only the first 5 bytes match, because node 1
        // was due next.
        EXPECT_EQ(readRegularPairs(skipping, c.firstNode, parents), skipping.find(',') + 1);
        EXPECT_EQ(parents, std::vector<int>{1});
    }
}

}  // namespace
}  // namespace unionfind
