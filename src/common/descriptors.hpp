// The programs' own streams: file descriptors read and written as a Unix tool does, waiting
// where a descriptor was left non-blocking, and keeping the error that stops them.
#pragma once

#include <string_view>
#include <unionfind/output_buffer.hpp>

namespace unionfind {

// Waits until fd is ready for the events (POLLIN, POLLOUT): how a descriptor that was left
// non-blocking is read or written without losing anything.
void waitUntilReady(int fd, short events);

// Whether fd, a terminal when it was opened, has been hung up: its window closed, or the other
// end of its pseudo-terminal gone. A read then ends the input or fails, depending only on
// whether it began before the hang-up or after, so a reader asks this to answer alike.
bool terminalHungUp(int fd);

// Whether fd is a pipe or a socket: a reader on another core takes what is written to it.
bool isPipe(int fd);

// Writes all of text to fd, one write for as much as the descriptor takes. Returns 0, or the
// errno value of the write that failed.
int writeAll(int fd, std::string_view text);

// Where a buffer bound for fd sends its blocks.
OutputBuffer::Sink descriptorSink(int fd);

}  // namespace unionfind
