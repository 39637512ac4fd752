// The programs' own streams: file descriptors read and written as a Unix tool does, waiting
// where a descriptor was left non-blocking, and keeping the error that stops them.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>
#include <unionfind/output_buffer.hpp>

namespace unionfind {

// Waits until fd is ready for the events (POLLIN, POLLOUT): how a descriptor that was left
// non-blocking is read or written without losing anything.
inline void waitUntilReady(int fd, short events) {
    pollfd ready{fd, events, 0};
    while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
    }
}

// Writes all of text to fd, one write for as much as the descriptor takes. Returns 0, or the
// errno value of the write that failed.
inline int writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written >= 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            waitUntilReady(fd, POLLOUT);  // left non-blocking: the reader is behind
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// Where a buffer bound for fd sends its blocks.
inline OutputBuffer::Sink descriptorSink(int fd) {
    return [fd](std::string_view text) { return writeAll(fd, text); };
}

}  // namespace unionfind
