// Reading input as words, counting its lines, and what a word means as a number.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>

#include "descriptors.hpp"

namespace unionfind {

// Words longer than this are kept only this far (plus one character, to show they were
// longer), so that endless input without white space cannot exhaust memory. No such word
// is taken as a number.
constexpr std::size_t kMaxWordLength = 4096;

// The white space that separates words, as the C locale has it, looked up by byte: the reader
// asks this of every byte of its input.
struct WordSeparators {
    bool byByte[256];
    constexpr WordSeparators() : byByte{} {
        for (const char c : {' ', '\n', '\t', '\r', '\v', '\f'})
            byByte[static_cast<unsigned char>(c)] = true;
    }
};
inline constexpr WordSeparators kWordSeparators{};

constexpr bool isWordSeparator(char c) {
    return kWordSeparators.byByte[static_cast<unsigned char>(c)];
}

// The first separator in [at, end), or end. Every separator is a byte below 0x21, so eight
// bytes at a time are searched for one by a subtraction across the word (the first byte it
// flags is always truly below 0x21), and that byte is then looked up. A listing of ten million
// nodes is some 170 MB of words: this takes a third of the instructions of a byte-by-byte search.
inline const char* findWordSeparator(const char* at, const char* const end) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::uint64_t kEachByte = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    while (end - at >= 8) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, at, sizeof bytes);
        const std::uint64_t below = (bytes - kEachByte * 0x21) & ~bytes & kHighBits;
        if (below == 0) {
            at += 8;
            continue;
        }
        at += __builtin_ctzll(below) / 8;
        if (isWordSeparator(*at)) return at;
        ++at;  // a control byte within a word
    }
#endif
    while (at != end && !isWordSeparator(*at)) ++at;
    return at;
}

// Splits input into words separated by white space, reading it in blocks, and counts the
// lines it passes. Before it waits for more input it flushes the dialogue's output, so that a
// prompt is always on screen while the program waits, while answers to input that is already
// there go out in blocks. The end of input is final: once a read has returned it, or failed,
// nothing is read again, so one Ctrl-D at a terminal ends the input.
class WordReader {
  public:
    static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 16;

    WordReader(int fd, OutputBuffer& flushBeforeWaiting, std::size_t blockSize = kDefaultBlockSize)
        : fd_(fd),
          output_(&flushBeforeWaiting),
          blockSize_(blockSize),
          block_(detail::allocateBytes(blockSize)) {
        if (!block_) fail(ENOMEM);  // not thrown: so short of memory, the throw may fail too
    }

    // Reads the given bytes as if they came from a file, blockSize bytes at a time.
    explicit WordReader(std::string_view bytes, std::size_t blockSize = kDefaultBlockSize)
        : memory_(bytes), blockSize_(blockSize) {}

    // The next word, valid until the next call; nothing at the end of input, on a read error,
    // or once the output flushed before a wait has failed (the caller asks which). Inlined
    // where it is called: a call for each word took a twentieth of the time of a listing.
    [[gnu::always_inline]] std::optional<std::string_view> next() {
        carried_.clear();
        while (true) {
            // Scanned on local pointers rather than on pending_, which the compiler would keep
            // storing back at every byte: it cannot tell that the bytes read are not that member.
            const char* at = pending_.data();
            const char* const end = at + pending_.size();
            if (carried_.empty()) {
                for (; at != end && isWordSeparator(*at); ++at) {
                    if (*at == '\n') ++linesEnded_;
                }
            }
            const char* const wordEnd = findWordSeparator(at, end);
            pending_ = std::string_view(wordEnd, static_cast<std::size_t>(end - wordEnd));
            const std::string_view piece(at, static_cast<std::size_t>(wordEnd - at));
            if (wordEnd != end && carried_.empty()) return piece.substr(0, kMaxWordLength + 1);
            carried_.append(piece.substr(0, kMaxWordLength + 1 - carried_.size()));
            if (wordEnd != end || !refill()) break;
        }
        if (carried_.empty()) return std::nullopt;
        return std::string_view(carried_);
    }

    // The line the last word returned lies on, counted from 1; after the end of input, the
    // line the input ended on (one past the last if the input ended with a newline).
    std::size_t line() const { return linesEnded_ + 1; }

    // A block that could not be had fails the reader from the start, with ENOMEM.
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }

    // The bytes of the block at hand that have not been split into words yet, for a caller
    // that reads a long run of them its own way; skip then passes over as many of them as it
    // took, which must hold no newline. blocksRead tells when a new block has come.
    std::string_view pendingBytes() const { return pending_; }
    void skip(std::size_t count) { pending_.remove_prefix(count); }
    std::size_t blocksRead() const { return blocksRead_; }

  private:
    // Replaces the consumed block by the next one. False at the end of input or on an error.
    bool refill() {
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
                ended_ = true;
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                waitUntilReady(fd_, POLLIN);  // a descriptor left non-blocking: not ready yet
            } else if (errno != EINTR) {
                fail(errno);
            }
        }
        return false;
    }

    void fail(int error) {
        error_ = error;
        ended_ = true;
    }

    int fd_ = -1;
    std::string_view memory_;
    OutputBuffer* output_ = nullptr;
    std::size_t blockSize_;
    detail::Bytes block_;  // for a descriptor only
    std::string_view pending_;
    std::string carried_;  // a word that crosses blocks
    std::size_t linesEnded_ = 0;
    std::size_t blocksRead_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

// What a word means where the dialogue expects an integer. Like the standard formatted read,
// it takes an optional sign and decimal digits ("+5" is 5), but only as the whole word:
// "12abc", "1.5", "0x10" and "--3" are not numbers.
struct WordAsInt {
    enum class Kind { notANumber, beyondInt, number };
    Kind kind;
    int value;  // when kind is number
};

// The plain decimal digits that text starts with, nine at most (so that they fit in an int):
// their value, and how many there are.
struct PlainDigits {
    int value;
    std::size_t length;
};

inline PlainDigits readPlainDigits(std::string_view text) {
    constexpr std::size_t kMostDigits = 9;
    PlainDigits digits{0, 0};
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Where eight bytes can be read, they are taken at once: which of them are digits, and
    // the value of those that lead, come from a few operations across the word, a listing's
    // numbers being mostly six to ten digits long.
    if (text.size() >= 8) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, text.data(), sizeof bytes);
        constexpr std::uint64_t kEachByte = 0x0101010101010101;
        constexpr std::uint64_t kHighBits = kEachByte * 0x80;
        const std::uint64_t low = bytes & ~kHighBits;  // no byte can carry into the next below
        const std::uint64_t aboveNine = low + kEachByte * (0x80 - ':');     // high bit: >= ':'
        const std::uint64_t notBelowZero = low + kEachByte * (0x80 - '0');  // high bit: >= '0'
        const std::uint64_t notDigits = (bytes | aboveNine | ~notBelowZero) & kHighBits;
        const std::size_t leading =
            notDigits == 0 ? 8 : static_cast<std::size_t>(__builtin_ctzll(notDigits)) / 8;
        if (leading == 0) return digits;
        // The leading digits moved to the top, behind zeros, then paired up: 2, 4, 8 digits.
        std::uint64_t value = (bytes << (8 * (8 - leading))) & (kEachByte * 0x0f);
        value = (value * (10 * 256 + 1)) >> 8 & 0x00ff00ff00ff00ff;
        value = (value * (100 * 65536 + 1)) >> 16 & 0x0000ffff0000ffff;
        value = (value * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
        digits = {static_cast<int>(value), leading};
        if (leading == 8 && text.size() > 8) {
            const auto ninth = static_cast<unsigned>(text[8] - '0');
            if (ninth <= 9) digits = {digits.value * 10 + static_cast<int>(ninth), 9};
        }
        return digits;
    }
#endif
    const std::size_t most = text.size() < kMostDigits ? text.size() : kMostDigits;
    for (; digits.length < most; ++digits.length) {
        const auto digit = static_cast<unsigned>(text[digits.length] - '0');
        if (digit > 9) break;
        digits.value = digits.value * 10 + static_cast<int>(digit);
    }
    return digits;
}

inline WordAsInt readWordAsInt(std::string_view word) {
    // Most words are a few plain digits (a listing of ten million nodes holds twenty million),
    // which are read here in about half the instructions from_chars takes; everything else
    // goes the general way.
    const PlainDigits digits = readPlainDigits(word);
    if (digits.length == word.size() && !word.empty()) {
        return {WordAsInt::Kind::number, digits.value};
    }
    if (word.size() > kMaxWordLength) return {WordAsInt::Kind::notANumber, 0};
    const bool plusThenDigit =
        word.size() > 1 && word[0] == '+' && word[1] >= '0' && word[1] <= '9';
    if (plusThenDigit) word.remove_prefix(1);  // from_chars takes a minus sign but no plus
    const char* const end = word.data() + word.size();
    int value = 0;
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (stop != end || error == std::errc::invalid_argument)
        return {WordAsInt::Kind::notANumber, 0};
    if (error == std::errc::result_out_of_range) return {WordAsInt::Kind::beyondInt, 0};
    return {WordAsInt::Kind::number, value};
}

}  // namespace unionfind
