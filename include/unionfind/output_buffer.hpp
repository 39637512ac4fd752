// The buffered text output the forest writes through: a block, and where it goes when full.
#pragma once

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace unionfind {

// Implementation details, not part of the API: where blocks come from, and the digit table.
namespace detail {

// A block of bytes had from malloc, which says no by returning null: the library's nothrow new
// tries the throwing one inside, and where memory is short enough, the exception it throws
// cannot be had either and the program is terminated.
struct FreeBytes {
    void operator()(char* bytes) const noexcept { std::free(bytes); }
};
using Bytes = std::unique_ptr<char[], FreeBytes>;
inline Bytes allocateBytes(std::size_t size) noexcept {
    return Bytes(static_cast<char*>(std::malloc(size)));
}

// "0000" to "9999".
struct DigitGroups {
    char digits[10000][4];
    constexpr DigitGroups() : digits{} {
        for (int group = 0; group < 10000; ++group) {
            digits[group][0] = static_cast<char>('0' + group / 1000);
            digits[group][1] = static_cast<char>('0' + group / 100 % 10);
            digits[group][2] = static_cast<char>('0' + group / 10 % 10);
            digits[group][3] = static_cast<char>('0' + group % 10);
        }
    }
};
inline constexpr DigitGroups kDigitGroups{};

// Held by a forest for each line it writes to the process's standard output, so that a line
// longer than a block, which goes out in several writes, is not split by another thread's.
inline std::mutex& standardOutputLines() {
    static std::mutex lines;
    return lines;
}

}  // namespace detail

class OutputBuffer;
OutputBuffer& standardOutput();
OutputBuffer& discardedOutput();

// Text gathered in one block so that a long listing costs a few large writes instead of one
// per number, then handed to its destination: a C stream, a string, nothing, or whatever a
// Sink does. The destination is chosen once, at construction; it is met only when the block
// is flushed. The owner decides when to flush; a full block is flushed on its own. After a
// failed write the buffer keeps the error and drops everything written to it later, so the
// owner can stop and report once.
class OutputBuffer {
  public:
    static constexpr std::size_t kDefaultCapacity = std::size_t{1} << 16;
    static constexpr std::size_t kMinimumCapacity = 256;
    static constexpr std::size_t kMostDigits = 11;  // "-2147483648"

    // Takes all of text, or returns the errno value of the failure that stopped it (0 else).
    using Sink = std::function<int(std::string_view text)>;

    // A block that cannot be had leaves the buffer failed with ENOMEM from the start, rather
    // than throwing: where memory is that short, the exception may not be had either.
    explicit OutputBuffer(Sink sink, std::size_t capacity = kDefaultCapacity)
        : sink_(std::move(sink)),
          capacity_(std::max(capacity, kMinimumCapacity)),
          block_(detail::allocateBytes(capacity_)) {
        if (!block_) {
            capacity_ = 0;
            error_ = ENOMEM;
        }
    }

    // Appends to capture at each flush.
    explicit OutputBuffer(std::string& capture, std::size_t capacity = kDefaultCapacity)
        : OutputBuffer(
              [&capture](std::string_view text) {
                  capture.append(text);
                  return 0;
              },
              capacity) {}

    // Writes to a C stream and flushes it at each flush, so that the text lands in the order it
    // was written with whatever else the program prints there (printf, and std::cout while it
    // is synchronised with stdio).
    explicit OutputBuffer(std::FILE* stream, std::size_t capacity = kDefaultCapacity)
        : OutputBuffer(streamSink(stream), capacity) {}

    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    ~OutputBuffer() { static_cast<void>(flush()); }  // never throws: see writeThrough

    // What a buffer stands for: a destination of its own, or the process-wide one that each
    // thread's block from standardOutput() or discardedOutput() is a part of. A forest given
    // such a block keeps the destination, not the block, and writes through the block of the
    // thread it writes on, which may be another, or outlive the first.
    enum class Shared { none, standardOutput, discardedOutput };
    [[nodiscard]] Shared shared() const { return shared_; }

    // Appends the pieces (text, characters, and ints and sizes in decimal) with one check for room,
    // which keeps the per-number cost of a long listing low.
    template <typename... Pieces>
    void print(const Pieces&... pieces) {
        const std::size_t most = (mostLength(pieces) + ... + std::size_t{0});
        if (most > capacity_ - used_) {
            if (!flush()) return;
            if (most > capacity_) {
                (printAlone(pieces), ...);
                return;
            }
        }
        used_ = static_cast<std::size_t>(place(block_.get() + used_, pieces...) - block_.get());
    }

    // Appends count items, the i-th written by writeItem(at, i), which writes at most
    // mostPerItem bytes from at (by place, say) and returns where it stopped. Room is checked
    // once for each run of items that fits rather than once an item, which keeps a long
    // listing's cost per pair low. Items longer than the block are each written in a
    // temporary block of their own; one that cannot be had fails the buffer with ENOMEM.
    template <typename WriteItem>
    void printEach(int count, std::size_t mostPerItem, WriteItem writeItem) {
        if (mostPerItem > capacity_) {
            printEachAlone(count, mostPerItem, writeItem);
            return;
        }
        const std::size_t most = std::max<std::size_t>(mostPerItem, 1);
        for (int i = 0; i < count && !failed();) {
            std::size_t fit = (capacity_ - used_) / most;
            if (fit == 0) {
                static_cast<void>(flush());
                fit = capacity_ / most;
            }
            const std::size_t left = static_cast<std::size_t>(count - i);
            const int runEnd = i + static_cast<int>(std::min(fit, left));
            char* at = block_.get() + used_;  // held here: each byte written could alias a member
            for (; i < runEnd; ++i) at = writeItem(at, i);
            used_ = static_cast<std::size_t>(at - block_.get());
        }
    }

    // Writes the pieces from at, which has room for them, and returns where they end.
    template <typename... Pieces>
    static char* place(char* at, const Pieces&... pieces) {
        ((at = placeOne(at, pieces)), ...);
        return at;
    }

    // A newline, then everything so far goes out: the line is on screen when this returns.
    void endLine() {
        print('\n');
        static_cast<void>(flush());
    }

    // Writes what is gathered. Returns false once any write has failed.
    [[nodiscard]] bool flush() {
        std::string_view pending(block_.get(), used_);
        used_ = 0;
        writeThrough(pending);
        return !failed();
    }

    [[nodiscard]] bool failed() const { return error_ != 0; }
    [[nodiscard]] int error() const { return error_; }

  private:
    friend OutputBuffer& standardOutput();
    friend OutputBuffer& discardedOutput();
    OutputBuffer(Shared shared, Sink sink, std::size_t capacity)
        : OutputBuffer(std::move(sink), capacity) {
        shared_ = shared;
    }

    static Sink streamSink(std::FILE* stream) {
        return [stream](std::string_view text) {
            errno = 0;
            if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
                std::fflush(stream) == 0) {
                return 0;
            }
            return errno != 0 ? errno : EIO;
        };
    }

    static std::size_t mostLength(std::string_view text) { return text.size(); }
    static std::size_t mostLength(char) { return 1; }
    static std::size_t mostLength(int) { return kMostDigits; }
    static std::size_t mostLength(std::size_t) { return 20; }  // "18446744073709551615"

    static char* placeOne(char* at, std::string_view text) {
        if (!text.empty()) std::memcpy(at, text.data(), text.size());  // an empty view may be null
        return at + text.size();
    }
    static char* placeOne(char* at, char c) {
        *at = c;
        return at + 1;
    }
    static char* placeOne(char* at, std::size_t value) {
        return std::to_chars(at, at + 20, value).ptr;
    }
    static char* placeOne(char* at, int value) {
        auto magnitude = static_cast<std::uint32_t>(value);
        if (value < 0) {
            *at++ = '-';
            magnitude = 0u - magnitude;
        }
        return placeDecimal(at, magnitude);
    }

    // Numbers are written four digits at a time from a table, faster than std::to_chars does
    // (the README has the figures), as the listing is most of the program's work. A leading
    // group always copies four bytes, up to three of them past
    // its digits; the room checked for a number (kMostDigits) covers that.
    static char* placeDecimal(char* at, std::uint32_t value) {
        if (value < 10000) return placeLeadingGroup(at, value);
        const std::uint32_t high = value / 10000;
        const std::uint32_t low = value % 10000;
        if (high < 10000) {
            at = placeLeadingGroup(at, high);
        } else {
            at = placeLeadingGroup(at, high / 10000);
            at = placeGroup(at, high % 10000);
        }
        return placeGroup(at, low);
    }
    static char* placeGroup(char* at, std::uint32_t group) {
        std::memcpy(at, detail::kDigitGroups.digits[group], 4);
        return at + 4;
    }
    static char* placeLeadingGroup(char* at, std::uint32_t group) {
        const int length = group < 10 ? 1 : group < 100 ? 2 : group < 1000 ? 3 : 4;
        std::memcpy(at, detail::kDigitGroups.digits[group] + 4 - length, 4);
        return at + length;
    }

    // A piece too long for the block goes out on its own.
    void printAlone(std::string_view text) {
        if (text.size() > capacity_) {
            static_cast<void>(flush());
            writeThrough(text);
        } else {
            print(text);
        }
    }
    void printAlone(char c) { print(c); }
    void printAlone(int value) { print(value); }
    void printAlone(std::size_t value) { print(value); }

    template <typename WriteItem>
    void printEachAlone(int count, std::size_t mostPerItem, WriteItem& writeItem) {
        if (failed() || count <= 0) return;
        const detail::Bytes item = detail::allocateBytes(mostPerItem);
        if (!item) {
            error_ = ENOMEM;
            return;
        }
        for (int i = 0; i < count && !failed(); ++i) {
            const char* const end = writeItem(item.get(), i);
            print(std::string_view(item.get(), static_cast<std::size_t>(end - item.get())));
        }
    }

    // A sink that throws fails the buffer as one that returns an error does: what it was
    // given is lost either way, and failed() says so.
    void writeThrough(std::string_view text) noexcept {
        if (failed() || text.empty()) return;
        try {
            error_ = sink_(text);
        } catch (const std::bad_alloc&) {
            error_ = ENOMEM;
        } catch (...) {
            error_ = EIO;
        }
    }

    Sink sink_;
    std::size_t capacity_;
    detail::Bytes block_;
    std::size_t used_ = 0;
    int error_ = 0;
    Shared shared_ = Shared::none;
};

// The C standard output stream, buffered: the forest's default output. Its lines land in
// program order with the caller's own printf and std::cout, on a terminal, a pipe or a file.
// Each thread has a block of its own (the one returned is the calling thread's), each flush is
// one write to the stream, which the C library locks, and a forest holds each of its lines
// against the other forests' lines, so lines from several threads never mix.
inline OutputBuffer& standardOutput() {
    thread_local OutputBuffer out(OutputBuffer::Shared::standardOutput,
                                  OutputBuffer::streamSink(stdout), OutputBuffer::kDefaultCapacity);
    return out;
}

// An output that keeps nothing, for a forest that should say nothing: a block per thread, as
// its block is still written to.
inline OutputBuffer& discardedOutput() {
    thread_local OutputBuffer none(
        OutputBuffer::Shared::discardedOutput, [](std::string_view) { return 0; },
        OutputBuffer::kMinimumCapacity);
    return none;
}

}  // namespace unionfind
