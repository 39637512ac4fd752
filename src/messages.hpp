// The one-line messages on standard error that both programs write, and their exit statuses.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>

#include "descriptors.hpp"

namespace unionfind {

// The exit statuses of both programs.
constexpr int kSuccess = 0;
constexpr int kFailure = 1;  // refused input, a failed stream, no memory, a lost message
constexpr int kMisuse = 2;   // a command line unionfind-forest cannot follow

// A word as a message can show it: quoted, at most 40 characters, bytes that a terminal
// would act on written as \xHH.
inline std::string shown(std::string_view word) {
    constexpr std::size_t kShownLength = 40;
    std::string text = "\"";
    for (const char c : word.substr(0, kShownLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
            text += c;
        } else {
            constexpr char kHex[] = "0123456789abcdef";
            text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
        }
    }
    text += word.size() > kShownLength ? "...\"" : "\"";
    return text;
}

// Messages for the user on standard error, one line each, starting with the program's name.
// Each goes out after what the program has written to standard output so far, so that a
// terminal shows the two in order. Standard error that cannot be written does not stop the
// program, but counts: the run then ends with a failure status.
class Messages {
  public:
    Messages(std::string_view program, OutputBuffer& output) : program_(program), output_(output) {}

    void tell(std::string_view message) {
        static_cast<void>(output_.flush());  // what it fails to write is reported on its own
        errors_.print(program_, ": ", message);
        errors_.endLine();
    }

    // Says what memory could not be had, without asking for any; returns the failure status.
    // The pieces are text, characters and numbers, as OutputBuffer::print takes them.
    template <typename... Pieces>
    int outOfMemory(const Pieces&... pieces) {
        static_cast<void>(output_.flush());
        errors_.print(program_, ": out of memory ", pieces...);
        errors_.endLine();
        return kFailure;
    }

    // Says that standard output could not be written; returns the failure status.
    int outputFailure() {
        tell(std::string("cannot write standard output: ") + std::strerror(output_.error()));
        return kFailure;
    }

    // Everything owed on standard output goes out; the status says whether it did.
    int finish(int status) { return output_.flush() ? status : outputFailure(); }

    // Asked at start, before any message: false when their block could not be had.
    bool ready() const { return !errors_.failed(); }

    // The status to end with: a failure if a message was lost, else the one given.
    int exitStatus(int status) const {
        return status == kSuccess && errors_.failed() ? kFailure : status;
    }

  private:
    std::string_view program_;
    OutputBuffer& output_;
    OutputBuffer errors_{descriptorSink(STDERR_FILENO), 1024};
};

// For a program that could not even have its buffers: says so on standard error from a block
// of its own, and returns the failure status.
inline int reportOutOfMemory(std::string_view program, std::string_view what) {
    char line[256];
    std::size_t used = 0;
    for (const std::string_view piece : {program, std::string_view(": out of memory "), what}) {
        const std::size_t length = std::min(piece.size(), sizeof line - 1 - used);
        std::memcpy(line + used, piece.data(), length);
        used += length;
    }
    line[used++] = '\n';
    static_cast<void>(writeAll(STDERR_FILENO, std::string_view(line, used)));
    return kFailure;
}

}  // namespace unionfind
