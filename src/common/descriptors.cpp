// Reading and writing file descriptors that may have been left non-blocking.

#include "common/descriptors.hpp"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace unionfind {

void waitUntilReady(int fd, short events) {
    pollfd ready{fd, events, 0};
    // The wait has no time limit. An interrupting signal starts it again; another failure ends it
    // just as readiness does, so the caller must still check its own read or write.
    while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
    }
}

bool terminalHungUp(int fd) {
    pollfd hungUp{fd, POLLIN, 0};
    // With a zero timeout this looks at the present state and never waits; poll reports POLLHUP
    // even when it is not among the events asked for.
    while (::poll(&hungUp, 1, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return (hungUp.revents & POLLHUP) != 0;
}

bool isPipe(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

int writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written >= 0) {
            // A short write leaves the rest for the next round: when 4 of 10 bytes are taken, the
            // last 6 go on.
            text.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            waitUntilReady(fd, POLLOUT);  // left non-blocking: the reader is behind
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

OutputBuffer::Sink descriptorSink(int fd) {
    return [fd](std::string_view text) { return writeAll(fd, text); };
}

}  // namespace unionfind
