// Huge pages and present pages, asked for with madvise.

#include "common/huge_pages.hpp"

#include <sys/mman.h>

#include <cassert>
#include <cstdint>

namespace unionfind {
namespace {

constexpr std::uintptr_t kPage = 4096;

// The whole pages from `first` to `last`, the first rounded up and the last down.
void advise(std::uintptr_t first, std::uintptr_t last, int advice) {
    first = (first + kPage - 1) & ~(kPage - 1);
    last &= ~(kPage - 1);
    if (last <= first) return;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the room's own pages, as madvise takes them
    ::madvise(reinterpret_cast<void*>(first), last - first, advice);
}

}  // namespace

void askForHugePages(const void* room, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(room);
    advise(start, start + bytes, MADV_HUGEPAGE);
}

void makePagesPresent(const void* room, std::size_t bytes, unsigned part, unsigned parts) {
    assert(part < parts && "makePagesPresent: a part of those there are");
    const auto start = reinterpret_cast<std::uintptr_t>(room);
    // Cut at whole pages, the room's first and last pages whole in the first and last parts:
    // each holds a byte of the room, so it is the program's to touch.
    const auto cut = [&](unsigned k) -> std::uintptr_t {
        if (k == parts) return (start + bytes + kPage - 1) & ~(kPage - 1);
        return (start +
                static_cast<std::uintptr_t>(static_cast<unsigned long long>(bytes) * k / parts)) &
               ~(kPage - 1);
    };
    const std::uintptr_t first = cut(part);
    const std::uintptr_t last = cut(part + 1);
    if (bytes == 0 || last <= first) return;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the room's own pages, as madvise takes them
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
}

}  // namespace unionfind
