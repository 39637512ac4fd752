// The wiring on several threads: the C library's generator drawn and jumped ahead as rand()
// draws, and the parts wired and listed in order, byte for byte as one core does.
#include "dialogue/parallel_wiring.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/threads.hpp"
#include "dialogue/glibc_random.hpp"

namespace unionfind {
namespace {

// Seeds that srand treats apart: 0 (taken as 1), small, a real second, and from 2^31 on,
// which starts negative on srand's 32-bit words.
const std::vector<unsigned> kSeeds = {0u, 1u, 1700000000u, 2147483648u, 4294967295u};

TEST(GlibcRandom, DrawsAndJumpsAheadAsRandDoes) {
    const std::vector<std::uint64_t> offsets = {0,  1,    2,    30,   31,     33,     34,
                                                35, 1023, 1024, 1025, 100000, 1 << 20};
    for (const unsigned seed : kSeeds) {
        for (const std::uint64_t offset : offsets) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(offset) +
                         " draws ahead");
            std::srand(seed);
            for (std::uint64_t k = 0; k < offset; ++k) static_cast<void>(std::rand());
            GlibcRandom skipped(seed);
            skipped.skip(offset);
            GlibcRandom drawn(seed);
            for (std::uint64_t k = 0; k < offset; ++k) static_cast<void>(drawn.next());
            for (int k = 0; k < 2100; ++k) {  // past two of its batches
                const int expected = std::rand();
                ASSERT_EQ(skipped.next(), expected) << k;
                ASSERT_EQ(drawn.next(), expected) << k;
            }
        }
    }
    // A jump made once and taken again and again, as each thread takes it.
    const GlibcRandom::Jump ahead(777);
    GlibcRandom jumping(42);
    std::srand(42);
    for (int round = 0; round < 5; ++round) {
        for (int k = 0; k < 777; ++k) static_cast<void>(std::rand());
        jumping.jump(ahead);
        ASSERT_EQ(jumping.next(), std::rand()) << round;
    }
    EXPECT_TRUE(randDrawsAsGlibc(1700000000u));
}

// The one-core way: rand() after srand(seed), then the listing.
std::string wiredOnOneCore(int n, unsigned seed, std::vector<int>& parents) {
    std::string text;
    OutputBuffer out(text);
    UnionFind uf(n, false, out);
    std::srand(seed);
    wireWithRand(uf);
    uf.printParents();
    parents.assign(uf.parents, uf.parents + n);
    EXPECT_TRUE(out.flush());
    return text;
}

TEST(ParallelWiring, WiresAndListsByteForByteAsOneCoreDoesAtEveryPartBoundary) {
    struct Layout {
        unsigned threads;
        std::size_t partNodes;
        PartWrites partWrites;
    };
    // Parts of 10000 nodes are longer than an output block: into a pipe they go out in blocks.
    const std::vector<Layout> layouts = {
        {1, 8, PartWrites::whole},       {2, 8, PartWrites::inBlocks},
        {3, 8, PartWrites::whole},       {7, 1, PartWrites::whole},
        {4, 1000, PartWrites::inBlocks}, {3, 10000, PartWrites::whole},
        {3, 10000, PartWrites::inBlocks}};
    std::vector<int> counts = {0, 1, 2, 3, 30, 31, 32, 33, 34, 35, 5000, 45000};
    for (const int boundary : {8, 16, 24, 48, 56}) {  // parts of 8, one round of 3 and of 7
        for (const int n : {boundary - 1, boundary, boundary + 1}) counts.push_back(n);
    }
    for (const unsigned seed : kSeeds) {
        for (const int n : counts) {
            std::vector<int> expectedParents;
            const std::string expected = wiredOnOneCore(n, seed, expectedParents);
            for (const Layout& layout : layouts) {
                SCOPED_TRACE("N = " + std::to_string(n) + ", seed " + std::to_string(seed) + ", " +
                             std::to_string(layout.threads) + " threads, parts of " +
                             std::to_string(layout.partNodes));
                std::string text;
                OutputBuffer out(text);
                // Set up on as many threads as it is wired on, as the dialogue does.
                UnionFind uf(n, false, out, [&layout](int count, const auto& setUp) {
                    runInRanges(count, layout.threads, setUp);
                });
                ASSERT_TRUE(wireAndListInParallel(uf, seed, layout.threads, layout.partNodes, out,
                                                  layout.partWrites));
                ASSERT_TRUE(out.flush());
                ASSERT_EQ(text, expected);
                ASSERT_EQ(std::vector<int>(uf.parents, uf.parents + n), expectedParents);
            }
        }
    }
}

// The ranges cover the nodes once each, on as many threads as asked for, or as there are
// nodes where there are fewer.
TEST(ParallelWiring, RunsWorkOverRangesThatCoverEveryNodeOnce) {
    for (const int n : {0, 1, 2, 3, 1000, 1001}) {
        for (const unsigned threads : {1U, 2U, 3U, 7U}) {
            SCOPED_TRACE("N = " + std::to_string(n) + ", " + std::to_string(threads) + " threads");
            std::vector<int> covered(static_cast<std::size_t>(n), 0);
            std::mutex mutex;
            std::set<std::thread::id> ranOn;
            runInRanges(n, threads, [&](int first, int last) {
                for (int x = first; x < last; ++x) ++covered[static_cast<std::size_t>(x)];
                const std::lock_guard<std::mutex> lock(mutex);
                if (first < last) ranOn.insert(std::this_thread::get_id());
            });
            EXPECT_EQ(covered, std::vector<int>(static_cast<std::size_t>(n), 1));
            EXPECT_EQ(ranOn.size(), std::min<std::size_t>(threads, static_cast<std::size_t>(n)));
        }
    }
}

// A write that fails stops the listing there: what went out is a start of the listing, and
// nothing is written after the failure.
TEST(ParallelWiring, StopsAtTheFirstWriteThatFails) {
    constexpr int kNodes = 200000;
    std::vector<int> parents;
    const std::string whole = wiredOnOneCore(kNodes, 7, parents);
    std::string taken;
    int writes = 0;
    OutputBuffer out(
        [&](std::string_view text) {
            if (++writes > 3) return 28;  // ENOSPC, from the fourth write on
            taken.append(text);
            return 0;
        },
        4096);
    UnionFind uf(kNodes, false, out);
    ASSERT_TRUE(wireAndListInParallel(uf, 7, 4, 1000, out));
    EXPECT_TRUE(out.failed());
    EXPECT_EQ(writes, 4);
    EXPECT_FALSE(taken.empty());
    EXPECT_EQ(whole.compare(0, taken.size(), taken), 0);
}

}  // namespace
}  // namespace unionfind
