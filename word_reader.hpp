#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "output_buffer.hpp"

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

// Splits input into words separated by white space, reading it in blocks. Before it waits
// for more input it flushes the dialogue's output, so that a prompt is always on screen
// while the program waits, while answers to input that is already there go out in blocks.
class WordReader {
  public:
    static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 16;

    WordReader(int fd, OutputBuffer& flushBeforeWaiting, std::size_t blockSize = kDefaultBlockSize)
        : fd_(fd),
          output_(&flushBeforeWaiting),
          blockSize_(blockSize),
          block_(new char[blockSize]) {}

    // Reads the given bytes as if they came from a file, blockSize bytes at a time.
    explicit WordReader(std::string_view bytes, std::size_t blockSize = kDefaultBlockSize)
        : memory_(bytes), blockSize_(blockSize), block_(new char[blockSize]) {}

    // The next word, valid until the next call; nothing at the end of input or on a read error.
    std::optional<std::string_view> next() {
        // Scanned on local pointers rather than on pending_, which the compiler would keep
        // storing back at every byte: it cannot tell that the bytes read are not that member.
        const char* at = pending_.data();
        const char* const end = at + pending_.size();
        while (at != end && isWordSeparator(*at)) ++at;
        const char* wordEnd = at;
        while (wordEnd != end && !isWordSeparator(*wordEnd)) ++wordEnd;
        pending_ = std::string_view(wordEnd, static_cast<std::size_t>(end - wordEnd));
        if (wordEnd != end) return std::string_view(at, static_cast<std::size_t>(wordEnd - at));
        return nextAcrossBlocks(std::string_view(at, static_cast<std::size_t>(wordEnd - at)));
    }

    bool failed() const { return error_ != 0; }
    int error() const { return error_; }

  private:
    // The rest of next(), where the block ended before a word did, or before one began:
    // start is what this block holds of the word (perhaps nothing).
    std::optional<std::string_view> nextAcrossBlocks(std::string_view start) {
        carried_.assign(start.substr(0, kMaxWordLength + 1));
        while (refill()) {
            if (carried_.empty()) {
                pending_ = withoutLeadingSeparators(pending_);
                if (pending_.empty()) continue;
            }
            const std::size_t length = wordLength(pending_);
            carried_.append(
                pending_.substr(0, std::min(length, kMaxWordLength + 1 - carried_.size())));
            pending_.remove_prefix(length);
            if (!pending_.empty()) break;  // the word ended in this block
        }
        if (carried_.empty()) return std::nullopt;
        return std::string_view(carried_);
    }

    static std::string_view withoutLeadingSeparators(std::string_view text) {
        while (!text.empty() && isWordSeparator(text.front())) text.remove_prefix(1);
        return text;
    }

    static std::size_t wordLength(std::string_view text) {
        std::size_t length = 0;
        while (length < text.size() && !isWordSeparator(text[length])) ++length;
        return length;
    }

    // Replaces the consumed block by the next one. False at the end of input or on an error.
    bool refill() {
        if (fd_ < 0) {
            const std::string_view piece = memory_.substr(0, blockSize_);
            memory_.remove_prefix(piece.size());
            pending_ = piece;
            return !piece.empty();
        }
        if (output_ != nullptr) output_->flush();
        while (true) {
            const ssize_t count = ::read(fd_, block_.get(), blockSize_);
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) error_ = errno;
            if (count <= 0) return false;
            pending_ = std::string_view(block_.get(), static_cast<std::size_t>(count));
            return true;
        }
    }

    int fd_ = -1;
    std::string_view memory_;
    OutputBuffer* output_ = nullptr;
    std::size_t blockSize_;
    std::unique_ptr<char[]> block_;
    std::string_view pending_;
    std::string carried_;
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

inline WordAsInt readWordAsInt(std::string_view word) {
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
