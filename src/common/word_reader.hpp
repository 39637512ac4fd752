// Reading input from a descriptor or from memory as words, and counting its lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>

#include "common/words.hpp"

namespace unionfind {

// Splits input into words separated by white space, reading it in blocks, and counts the
// lines it passes. Before it waits for more input it flushes the dialogue's output, so that a
// prompt is always on screen while the program waits, while answers to input that is already
// there go out in blocks. A terminal that hangs up is a failure to read (EIO), a plain end of
// input (Ctrl-D, a closed pipe, the end of a file) is not. The end of input is final: once a read
// has returned it, or failed, nothing is read again, so one Ctrl-D at a terminal ends the input.
class WordReader {
  public:
    static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 16;

    // Reads fd, blockSize bytes at a time, flushing flushBeforeWaiting before each wait.
    WordReader(int fd, OutputBuffer& flushBeforeWaiting, std::size_t blockSize = kDefaultBlockSize);

    // Reads the given bytes as if they came from a file, blockSize bytes at a time.
    explicit WordReader(std::string_view bytes, std::size_t blockSize = kDefaultBlockSize);

    // The next word, valid until the next call; nothing at the end of input, on a read error,
    // or once the output flushed before a wait has failed (the caller asks which). Inline, and
    // so in this header, as it is called once a word.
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

    // The next word if it is already waiting whole in the block at hand, followed there by a
    // separator: it is then taken as next() would take it, and stays valid until the next call
    // of next(), however many waiting words are taken before. Otherwise nothing, and only the
    // separators before the word are passed over: it never reads, so it never waits.
    std::optional<std::string_view> nextWaiting() {
        const char* at = pending_.data();
        const char* const end = at + pending_.size();
        for (; at != end && isWordSeparator(*at); ++at) {
            if (*at == '\n') ++linesEnded_;
        }
        pending_ = std::string_view(at, static_cast<std::size_t>(end - at));
        const char* const wordEnd = findWordSeparator(at, end);
        if (wordEnd == end) return std::nullopt;
        pending_ = std::string_view(wordEnd, static_cast<std::size_t>(end - wordEnd));
        return std::string_view(at, static_cast<std::size_t>(wordEnd - at))
            .substr(0, kMaxWordLength + 1);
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

    // Where the input can be read at any place, as a file or bytes in memory can but a pipe or a
    // terminal cannot: the place of the first pending byte, counted in bytes from where the
    // input starts. Nothing otherwise.
    [[nodiscard]] std::optional<std::uint64_t> pendingAt() const;

    // How many bytes the input holds now, from where it starts; for one that pendingAt places.
    [[nodiscard]] std::uint64_t size() const;

    // Up to count bytes from place `at` of an input that pendingAt places, copied into `into`
    // without moving the reader, from any thread: how many there were, fewer at the end of the
    // input or where reading failed (the reader meets that failure itself when it gets there).
    [[nodiscard]] std::size_t readAt(std::uint64_t at, char* into, std::size_t count) const;

    // Goes on from place `at`, at or past the first pending byte of an input that pendingAt
    // places, passing over what lies between, which must hold no newline.
    void moveTo(std::uint64_t at);

  private:
    // Replaces the consumed block by the next one. False at the end of input or on an error.
    bool refill();
    // Ends the input, failed with the errno value given.
    void fail(int error);

    int fd_ = -1;
    std::string_view memory_;
    std::string_view wholeMemory_;  // memory_ as it began
    // For a file: its place where the reader began, and where the reads have come to; the
    // place is unknown for a pipe or a terminal.
    std::optional<std::uint64_t> fileStart_;
    std::uint64_t fileReadTo_ = 0;
    OutputBuffer* output_ = nullptr;
    std::size_t blockSize_;
    // The block comes from malloc, which answers a lack of memory with nothing: so short of
    // memory, even throwing std::bad_alloc could fail.
    struct FreeBlock {
        void operator()(char* block) const noexcept { std::free(block); }
    };
    std::unique_ptr<char[], FreeBlock> block_;  // for a descriptor only
    std::string_view pending_;
    std::string carried_;  // a word that crosses blocks
    std::size_t linesEnded_ = 0;
    std::size_t blocksRead_ = 0;
    bool terminal_ = false;  // whether fd was a terminal when the reader began
    bool ended_ = false;
    int error_ = 0;
};

}  // namespace unionfind
