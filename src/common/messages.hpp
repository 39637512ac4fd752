// The one-line messages on standard error that both programs write, and the streams of a run.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>

#include "common/descriptors.hpp"
#include "common/exit_status.hpp"

namespace unionfind {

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

    // Says what memory could not be had, from the blocks it already holds; returns the failure
    // status. The pieces are text, characters and numbers, as OutputBuffer::print takes them.
    template <typename... Pieces>
    ExitStatus outOfMemory(const Pieces&... pieces) {
        static_cast<void>(output_.flush());
        errors_.print(program_, ": out of memory ", pieces...);
        errors_.endLine();
        return ExitStatus::failure;
    }

    // Says that standard output could not be written; returns the failure status.
    ExitStatus outputFailure() {
        tell(std::string("cannot write standard output: ") + std::strerror(output_.error()));
        outputFailureTold_ = true;
        return ExitStatus::failure;
    }

    // Says that the input named could not be read; returns the failure status.
    ExitStatus readFailure(std::string_view input, int error) {
        tell("cannot read " + std::string(input) + ": " + std::strerror(error));
        return ExitStatus::failure;
    }

    // Asked at start, before any message: false when their block could not be had.
    bool ready() const { return !errors_.failed(); }

    // The status to end the run with: everything owed on standard output goes out first (a
    // failure to write it is told, once), and a lost message makes a success a failure.
    ExitStatus end(ExitStatus status) {
        if (!outputFailureTold_ && !output_.flush()) status = outputFailure();
        return status == ExitStatus::success && errors_.failed() ? ExitStatus::failure : status;
    }

  private:
    std::string_view program_;
    OutputBuffer& output_;
    OutputBuffer errors_{descriptorSink(STDERR_FILENO), 1024};
    bool outputFailureTold_ = false;
};

// The streams of a run: the text it owes on standard output, and its messages.
struct RunStreams {
    OutputBuffer& out;
    Messages& messages;
};

// For a program that could not even have its buffers: says so on standard error from a block
// of its own, and returns the failure status.
inline ExitStatus reportOutOfMemory(std::string_view program, std::string_view what) {
    char line[256];
    std::size_t used = 0;
    for (const std::string_view piece : {program, std::string_view(": out of memory "), what}) {
        const std::size_t length = std::min(piece.size(), sizeof line - 1 - used);
        std::memcpy(line + used, piece.data(), length);
        used += length;
    }
    line[used++] = '\n';
    static_cast<void>(writeAll(STDERR_FILENO, std::string_view(line, used)));
    return ExitStatus::failure;
}

}  // namespace unionfind
