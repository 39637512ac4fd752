// Large arrays made ready before they are written: huge pages asked for, and the pages made
// present on several threads at once.
#pragma once

#include <cstddef>

namespace unionfind {

// Asks for huge pages for the whole pages of the room given, before it is first written,
// where the system gives them on request: a large array then takes a page fault every 2 MiB
// rather than every 4 KiB, and fewer misses of the address cache when it is read at random. A
// hint only: nothing changes where it is refused.
void askForHugePages(const void* room, std::size_t bytes);

// Makes the pages of the part-th of `parts` equal slices of the room present and writable, as
// writing them first would: threads that each take a part fault the room in together, where
// the first write to each page would fault it in on one thread. Nothing changes where the
// system cannot.
void makePagesPresent(const void* room, std::size_t bytes, unsigned part, unsigned parts);

}  // namespace unionfind
