#pragma once

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// Text bound for a file descriptor (or, in tests, a string), gathered in one block so that a
// long listing costs a few large writes instead of one per number. The owner decides when to
// flush; a full block is written on its own. After a failed write the buffer keeps the error
// and drops everything written to it later, so the owner can stop and report once.
class OutputBuffer {
  public:
    static constexpr std::size_t kDefaultCapacity = std::size_t{1} << 16;

    explicit OutputBuffer(int fd, std::size_t capacity = kDefaultCapacity)
        : fd_(fd), capacity_(capacity), block_(new char[capacity]) {}
    explicit OutputBuffer(std::string& capture, std::size_t capacity = kDefaultCapacity)
        : capture_(&capture), capacity_(capacity), block_(new char[capacity]) {}
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    ~OutputBuffer() { flush(); }

    OutputBuffer& operator<<(std::string_view text) {
        if (text.size() > capacity_ - used_) {
            flush();
            if (text.size() > capacity_) return writeThrough(text);
        }
        std::memcpy(block_.get() + used_, text.data(), text.size());
        used_ += text.size();
        return *this;
    }

    OutputBuffer& operator<<(char c) {
        if (used_ == capacity_) flush();
        block_[used_++] = c;
        return *this;
    }

    OutputBuffer& operator<<(int value) {
        constexpr std::size_t kMaxDigits = 11;  // "-2147483648"
        if (capacity_ - used_ < kMaxDigits) flush();
        char* end = std::to_chars(block_.get() + used_, block_.get() + capacity_, value).ptr;
        used_ = static_cast<std::size_t>(end - block_.get());
        return *this;
    }

    // A newline, then everything so far goes out: the line is on screen when this returns.
    void endLine() {
        *this << '\n';
        flush();
    }

    // Writes what is gathered. Returns false once any write has failed.
    bool flush() {
        std::string_view pending(block_.get(), used_);
        used_ = 0;
        writeThrough(pending);
        return !failed();
    }

    bool failed() const { return error_ != 0; }
    int error() const { return error_; }

  private:
    OutputBuffer& writeThrough(std::string_view text) {
        if (failed() || text.empty()) return *this;
        if (capture_ != nullptr) {
            capture_->append(text);
            return *this;
        }
        while (!text.empty()) {
            ssize_t written = ::write(fd_, text.data(), text.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                error_ = errno;
                return *this;
            }
            text.remove_prefix(static_cast<std::size_t>(written));
        }
        return *this;
    }

    int fd_ = -1;
    std::string* capture_ = nullptr;
    std::size_t capacity_;
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
    int error_ = 0;
};

// The program's standard output. Everything it writes there goes through this one buffer.
inline OutputBuffer& standardOutput() {
    static OutputBuffer out(STDOUT_FILENO);
    return out;
}
