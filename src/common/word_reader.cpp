// Reading input in blocks, from a descriptor or from memory.

#include "common/word_reader.hpp"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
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
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        if (const off_t start = ::lseek(fd, 0, SEEK_CUR); start >= 0) {
            fileStart_ = static_cast<std::uint64_t>(start);
            fileReadTo_ = *fileStart_;
        }
    }
}

WordReader::WordReader(std::string_view bytes, std::size_t blockSize)
    : memory_(bytes), wholeMemory_(bytes), blockSize_(blockSize) {}

std::optional<std::uint64_t> WordReader::pendingAt() const {
    if (fd_ < 0) {  // before the first block, the pending bytes are none, at memory_'s start
        const char* const at = pending_.data() != nullptr ? pending_.data() : memory_.data();
        return static_cast<std::uint64_t>(at - wholeMemory_.data());
    }
    if (!fileStart_) return std::nullopt;
    return fileReadTo_ - pending_.size() - *fileStart_;
}

std::uint64_t WordReader::size() const {
    assert(pendingAt() && "size: only for an input read at any place");
    if (fd_ < 0) return wholeMemory_.size();
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || status.st_size < 0) return 0;
    const auto bytes = static_cast<std::uint64_t>(status.st_size);
    return bytes > *fileStart_ ? bytes - *fileStart_ : 0;
}

std::size_t WordReader::readAt(std::uint64_t at, char* into, std::size_t count) const {
    assert(pendingAt() && "readAt: only for an input read at any place");
    if (fd_ < 0) {
        if (at >= wholeMemory_.size()) return 0;
        return wholeMemory_.copy(into, count, static_cast<std::size_t>(at));
    }
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(fd_, into + done, count - done, static_cast<off_t>(*fileStart_ + at + done));
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    return done;
}

void WordReader::moveTo(std::uint64_t at) {
    assert(pendingAt() && at >= *pendingAt() && "moveTo: forward, in an input read at any place");
    carried_.clear();
    if (fd_ < 0) {
        pending_ = wholeMemory_.substr(static_cast<std::size_t>(at), 0);
        memory_ = wholeMemory_.substr(static_cast<std::size_t>(at));
        return;
    }
    pending_ = {};
    fileReadTo_ = *fileStart_ + at;
    if (::lseek(fd_, static_cast<off_t>(fileReadTo_), SEEK_SET) < 0) fail(errno);
}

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
            fileReadTo_ += static_cast<std::uint64_t>(count);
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
