// The threads a run may use: how many cores it may run on, work split into ranges, and threads
// that work in step.
#pragma once

#include <functional>

namespace unionfind {

// How many threads the process may run at once: the processors of its affinity mask.
[[nodiscard]] unsigned processorsToRunOn();

// Calls work(first, last) for ranges that cover 0..n-1 once each, one a thread on up to
// `threads` threads, the calling thread taking the first, and returns after the last; a range
// whose thread cannot be made is worked on the calling thread.
void runInRanges(int n, unsigned threads, const std::function<void(int, int)>& work);

// Where threads working in step wait for one another: meet() returns once every thread of the
// team has called it, as often as they like.
class Meeting {
  public:
    virtual void meet() = 0;

  protected:
    ~Meeting() = default;
};

// Calls work(t, meeting) on `threads` threads at once, t from 0 (the calling thread) up, and
// returns after the last; true then. Work that meets must have every thread, so when one cannot
// be made nothing runs at all, and it returns false.
[[nodiscard]] bool runTogether(unsigned threads,
                               const std::function<void(unsigned, Meeting&)>& work);

}  // namespace unionfind
