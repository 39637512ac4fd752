// Threads: the cores to run on, ranges worked side by side, and teams that meet.

#include "common/threads.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace unionfind {

unsigned processorsToRunOn() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) != 0) return 1;
    return static_cast<unsigned>(std::max(CPU_COUNT(&mask), 1));
}

void runInRanges(int n, unsigned threads, const std::function<void(int, int)>& work) {
    assert(n >= 0 && threads > 0 && "runInRanges: no nodes below 0, and a thread at least");
    auto rangeEnd = [n, threads](unsigned t) {
        return static_cast<int>(static_cast<long long>(n) * t / threads);
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(threads - 1);
    } catch (const std::bad_alloc&) {
        work(0, n);
        return;
    }
    unsigned made = 1;  // ranges 0..made-1 stand in the helpers and on the calling thread
    for (; made < threads; ++made) {
        try {
            helpers.emplace_back(work, rangeEnd(made), rangeEnd(made + 1));
        } catch (const std::system_error&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    work(0, rangeEnd(1));
    if (made < threads) work(rangeEnd(made), n);
    for (std::thread& helper : helpers) helper.join();
}

namespace {

// A meeting of a fixed number of threads, counted in rounds so that it can be met again at
// once. A thread that arrives early spins a while, as the others are most often a few
// microseconds behind, then sleeps. The first round is the start: the helpers wait in it until
// all are made, or leave without working when one could not be.
class TeamMeeting final : public Meeting {
  public:
    explicit TeamMeeting(unsigned threads) : threads_(threads) {}

    void meet() override {
        const std::size_t round = round_.load(std::memory_order_acquire);
        if (arrived_.fetch_add(1, std::memory_order_acq_rel) + 1 == threads_) {
            arrived_.store(0, std::memory_order_relaxed);
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                round_.store(round + 1, std::memory_order_release);
            }
            roundOver_.notify_all();
            return;
        }
        constexpr int kSpins = 1 << 14;
        for (int spin = 0; spin < kSpins; ++spin) {
            if (round_.load(std::memory_order_acquire) != round) return;
            if (spin % 64 == 63) std::this_thread::yield();
        }
        std::unique_lock<std::mutex> lock(mutex_);
        roundOver_.wait(
            lock, [&] { return round_.load(std::memory_order_acquire) != round || calledOff_; });
    }

    // Ends the start's round for helpers that would wait for threads never made.
    void callOff() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            calledOff_ = true;
        }
        roundOver_.notify_all();
    }

    bool calledOff() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return calledOff_;
    }

  private:
    const unsigned threads_;
    std::atomic<unsigned> arrived_{0};
    std::atomic<std::size_t> round_{0};
    std::mutex mutex_;
    std::condition_variable roundOver_;
    bool calledOff_ = false;
};

}  // namespace

bool runTogether(unsigned threads, const std::function<void(unsigned, Meeting&)>& work) {
    assert(threads > 0 && "runTogether: a thread at least");
    TeamMeeting meeting(threads);
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(threads - 1);
        for (unsigned t = 1; t < threads; ++t) {
            helpers.emplace_back([&meeting, &work, t] {
                meeting.meet();  // the start
                if (!meeting.calledOff()) work(t, meeting);
            });
        }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    const bool everyThread = helpers.size() + 1 == threads;
    if (everyThread) {
        meeting.meet();
        work(0, meeting);
    } else {
        meeting.callOff();
    }
    for (std::thread& helper : helpers) helper.join();
    return everyThread;
}

}  // namespace unionfind
