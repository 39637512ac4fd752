// Threads that work in step: every thread of a team runs once, and each meeting holds every
// thread until all have come to it.

#include "common/threads.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace unionfind {
namespace {

TEST(Threads, ATeamRunsEachThreadOnceAndMeetsInStep) {
    for (const unsigned threads : {1U, 2U, 3U, 8U}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        constexpr int kRounds = 50;
        std::vector<std::atomic<int>> ran(threads);
        std::atomic<int> arrived{0};
        std::atomic<int> early{0};  // a thread that saw a round's count short after meeting
        const bool all = runTogether(threads, [&](unsigned t, Meeting& meeting) {
            ++ran[t];
            for (int round = 1; round <= kRounds; ++round) {
                ++arrived;
                meeting.meet();
                if (arrived.load() < round * static_cast<int>(threads)) ++early;
                meeting.meet();  // no thread counts the next round before all have looked
            }
        });
        EXPECT_TRUE(all);
        for (const auto& count : ran) EXPECT_EQ(count.load(), 1);
        EXPECT_EQ(arrived.load(), kRounds * static_cast<int>(threads));
        EXPECT_EQ(early.load(), 0);
    }
}

}  // namespace
}  // namespace unionfind
