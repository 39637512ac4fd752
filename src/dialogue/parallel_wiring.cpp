// Wiring and listing the forest in parts, on threads that each jump ahead to their parts' draws.

#include "dialogue/parallel_wiring.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "common/threads.hpp"
#include "dialogue/glibc_random.hpp"

namespace unionfind {
namespace {

// The most of a part written at once into a pipe.
constexpr std::size_t kPipeWrite = OutputBuffer::kDefaultCapacity;

// The most bytes a pair of a forest of n nodes takes: both numbers at the digits of the last.
std::size_t mostPerPair(int n) {
    std::size_t digits = 1;
    for (int last = n - 1; last >= 10; last /= 10) ++digits;
    return 2 * digits + kPairSeparator.size() + kPairEnd.size();
}

// A part of the listing, formatted by its thread and written out by the calling one; full
// while it waits to be written. freed is told when it is written, for its thread alone.
struct Part {
    std::unique_ptr<char[]> text;
    std::size_t length = 0;
    bool full = false;
    std::condition_variable* freed = nullptr;
};

// The parts in flight, two a thread, and what the threads and the writer tell each other. A
// part written wakes only the thread that fills it next, and a part filled only the writer:
// waking every thread at each part cost more switches than the formatting itself.
class Parts {
  public:
    Parts(unsigned threads, std::size_t partNodes, int nodes) : slots_(threads) {
        const std::size_t bytes = partBufferBytes(nodes, partNodes);
        for (Slot& slot : slots_) {
            for (Part& part : slot.parts) {
                part.text.reset(new char[bytes]);
                part.freed = &slot.freed;
            }
        }
    }

    // The place of the part of that number: its thread's, in turn.
    Part& of(std::size_t part, unsigned threads) {
        return slots_[part % threads].parts[(part / threads) % 2];
    }

    // Waits until the part is free to fill; false once the writer has stopped.
    bool waitToFill(Part& part) {
        std::unique_lock<std::mutex> lock(mutex_);
        part.freed->wait(lock, [&] { return stopped_ || !part.full; });
        return !stopped_;
    }
    void filled(Part& part) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            part.full = true;
        }
        filled_.notify_one();  // the writer, the one that waits for parts filled
    }
    void waitToWrite(Part& part) {
        std::unique_lock<std::mutex> lock(mutex_);
        filled_.wait(lock, [&] { return part.full; });
    }
    void written(Part& part) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            part.full = false;
        }
        part.freed->notify_one();  // the part's thread, the one that waits for it
    }
    void stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        for (Slot& slot : slots_) slot.freed.notify_all();
        filled_.notify_all();
    }

  private:
    // A thread's two parts, and what tells it that one came free.
    struct Slot {
        std::array<Part, 2> parts;
        std::condition_variable freed;
    };

    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable filled_;
    bool stopped_ = false;
};

// Threads that are joined however the listing ends.
struct Joined {
    std::vector<std::thread> threads;
    Parts& parts;
    ~Joined() {
        parts.stop();
        for (std::thread& thread : threads) thread.join();
    }
};

}  // namespace

std::size_t partBufferBytes(int n, std::size_t partNodes) {
    // The last number of a part may write up to three bytes past its digits.
    return partNodes * mostPerPair(n) + 4;
}

std::size_t nodesAPart(int n, unsigned threads) {
    // Two parts a thread, each its nodes' pairs: at most n / 80 nodes a thread in flight.
    const auto fitting = static_cast<std::size_t>(n) / (80 * std::size_t{std::max(threads, 1U)});
    return std::clamp<std::size_t>(fitting, 1024, kNodesAPart);
}

void wireWithRand(UnionFind& myUF) {
    const int N = myUF.N;
    for (int i = 0; i < N - 1; ++i) {
        const auto r = static_cast<unsigned>(std::rand());
        myUF.parents[i] = i + static_cast<int>(r % static_cast<unsigned>(N - i));
    }
}

bool wireAndListInParallel(UnionFind& myUF, unsigned seed, unsigned threads, std::size_t partNodes,
                           OutputBuffer& out, PartWrites partWrites) {
    assert(threads > 0 && partNodes > 0 && "wireAndListInParallel: a thread and a node a part");
    const int N = myUF.N;
    const std::size_t partCount = (static_cast<std::size_t>(N) + partNodes - 1) / partNodes;
    threads = static_cast<unsigned>(
        std::max<std::size_t>(1, std::min(static_cast<std::size_t>(threads), partCount)));
    std::unique_ptr<Parts> parts;
    try {
        parts = std::make_unique<Parts>(threads, partNodes, N);
    } catch (const std::bad_alloc&) {
        return false;
    }
    int* const links = myUF.parents;
    // Thread t makes parts t, t + threads, ...: it starts t parts of draws in, and after each
    // part jumps over the others' parts.
    const GlibcRandom::Jump othersParts(static_cast<std::uint64_t>(threads - 1) * partNodes);
    auto makeParts = [&, N](unsigned t) {
        GlibcRandom random(seed);
        random.skip(static_cast<std::uint64_t>(t) * partNodes);
        for (std::size_t p = t; p < partCount; p += threads) {
            Part& part = parts->of(p, threads);
            if (!parts->waitToFill(part)) return;
            const auto first = static_cast<int>(p * partNodes);
            const int end =
                static_cast<int>(std::min(static_cast<std::size_t>(N), (p + 1) * partNodes));
            char* at = part.text.get();
            for (int i = first; i < end; ++i) {
                if (i < N - 1) {
                    const auto r = static_cast<unsigned>(random.next());
                    links[i] = i + static_cast<int>(r % static_cast<unsigned>(N - i));
                }
                at = OutputBuffer::place(at, i, kPairSeparator, links[i], kPairEnd);
            }
            part.length = static_cast<std::size_t>(at - part.text.get());
            parts->filled(part);
            if (p + threads < partCount) random.jump(othersParts);
        }
    };
    Joined pool{{}, *parts};
    try {
        pool.threads.reserve(threads);
        for (unsigned t = 0; t < threads; ++t) pool.threads.emplace_back(makeParts, t);
    } catch (const std::system_error&) {
        return false;  // the threads made so far are stopped and joined: nothing was written
    } catch (const std::bad_alloc&) {
        return false;
    }
    out.print(kListingHeader);
    for (std::size_t p = 0; p < partCount && !out.failed(); ++p) {
        Part& part = parts->of(p, threads);
        parts->waitToWrite(part);
        const std::string_view text(part.text.get(), part.length);
        const std::size_t most = partWrites == PartWrites::inBlocks ? kPipeWrite : text.size();
        for (std::size_t at = 0; at < text.size(); at += most) out.print(text.substr(at, most));
        parts->written(part);
    }
    if (!out.failed()) out.endLine();
    return true;
}

}  // namespace unionfind
