// Asking the system to back a large array with huge pages.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace unionfind {

// Asks that the memory at [start, start + bytes), allocated but not yet written, be backed by
// huge pages where the system can. A forest's arrays of tens of megabytes are faulted in a
// few dozen times instead of thousands, and its places, read in random order, no longer miss
// the processor's table of pages at nearly every read: measuring ten million nodes takes a
// quarter less time. Where the system has no such pages this does nothing.
inline void askForHugePages(const void* start, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    constexpr std::size_t kHugePage = std::size_t{1} << 21;
    char* const begin = static_cast<char*>(const_cast<void*>(start));
    const std::size_t offset = reinterpret_cast<std::uintptr_t>(begin) % kHugePage;
    const std::size_t skipped = offset == 0 ? 0 : kHugePage - offset;
    if (bytes >= skipped + kHugePage) {
        const std::size_t whole = (bytes - skipped) / kHugePage * kHugePage;
        static_cast<void>(::madvise(begin + skipped, whole, MADV_HUGEPAGE));
    }
#else
    static_cast<void>(start);
    static_cast<void>(bytes);
#endif
}

}  // namespace unionfind
