// Reading input in blocks, from a descriptor or from memory.

#include "common/word_reader.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/descriptors.hpp"

namespace unionfind {

WordReader::WordReader(int fd, OutputBuffer& flushBeforeWaiting, std::size_t blockSize)
    : fd_(fd),
      output_(&flushBeforeWaiting),
      blockSize_(blockSize),
      block_(static_cast<char*>(std::malloc(blockSize))),
      terminal_(::isatty(fd) == 1) {
    if (!block_) fail(ENOMEM);  // not thrown: so short of memory, the throw may fail too
}

WordReader::WordReader(std::string_view bytes, std::size_t blockSize)
    : memory_(bytes), blockSize_(blockSize) {}

bool WordReader::refill() {
    if (ended_) return false;
    if (fd_ < 0) {
        pending_ = memory_.substr(0, blockSize_);
        memory_.remove_prefix(pending_.size());
        ended_ = pending_.empty();
        ++blocksRead_;
        return !ended_;
    }
    // Output that cannot be written ends the run now, not after the user has typed.
    ended_ = output_ != nullptr && !output_->flush();
    while (!ended_) {
        const ssize_t count = ::read(fd_, block_.get(), blockSize_);
        if (count > 0) {
            pending_ = std::string_view(block_.get(), static_cast<std::size_t>(count));
            ++blocksRead_;
            return true;
        }
        if (count == 0) {
            // A terminal that hangs up while the read waits fails it; one that had hung up
            // before gives an end of input instead. Both are the same failure to read.
            if (terminal_ && terminalHungUp(fd_)) fail(EIO);
            ended_ = true;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            waitUntilReady(fd_, POLLIN);  // a descriptor left non-blocking: not ready yet
        } else if (errno != EINTR) {
            fail(errno);
        }
    }
    return false;
}

void WordReader::fail(int error) {
    error_ = error;
    ended_ = true;
}

}  // namespace unionfind
