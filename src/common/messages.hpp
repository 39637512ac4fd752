// The one-line messages on standard error that both programs write, and the streams of a run.
#pragma once

#include <string_view>
#include <unionfind/output_buffer.hpp>

#include "common/exit_status.hpp"

namespace unionfind {

// Messages for the user on standard error, one line each, starting with the program's name.
// Each goes out after what the program has written to standard output so far, so that a
// terminal shows the two in order. Standard error that cannot be written does not stop the
// program, but counts: the run then ends with a failure status.
class Messages {
    struct Note {
        std::string_view what;
        int nodes;
    };

  public:
    // The messages of the program named, each written after what output holds so far.
    Messages(std::string_view program, OutputBuffer& output);

    // Writes the message as a line of its own.
    void tell(std::string_view message);

    // Says what memory could not be had, from the blocks it already holds; returns the failure
    // status. The pieces are text, characters and numbers, as OutputBuffer::print takes them.
    template <typename... Pieces>
    [[nodiscard]] ExitStatus outOfMemory(const Pieces&... pieces) {
        static_cast<void>(output_.flush());
        errors_.print(program_, ": out of memory ", pieces...);
        errors_.endLine();
        return ExitStatus::failure;
    }

    // Says that standard output could not be written; returns the failure status.
    [[nodiscard]] ExitStatus outputFailure();

    // Says that the input named could not be read; returns the failure status.
    [[nodiscard]] ExitStatus readFailure(std::string_view input, int error);

    // What the run is doing, and on how many nodes, as a message for a lack of memory names
    // it: set while a Doing lives, and what was set before it back when it ends, but for an
    // end by a throw, which leaves it for that message.
    class Doing {
      public:
        Doing(Messages& messages, std::string_view what, int nodes);
        Doing(const Doing&) = delete;
        Doing& operator=(const Doing&) = delete;
        ~Doing();
        // The nodes that the note names, as their count grows.
        void nodesNow(int nodes) { messages_.doing_.nodes = nodes; }

      private:
        Messages& messages_;
        Note before_;
        int throwsBefore_;
    };

    // Says that memory ran out, doing what the last Doing says; returns the failure status.
    [[nodiscard]] ExitStatus outOfMemoryWhileDoing();

    // Asked at start, before any message: false when their block could not be had.
    bool ready() const { return !errors_.failed(); }

    // The status to end the run with: everything owed on standard output goes out first (a
    // failure to write it is told, once), and a lost message makes a success a failure.
    [[nodiscard]] ExitStatus end(ExitStatus status);

  private:
    std::string_view program_;
    OutputBuffer& output_;
    Note doing_{"at start", 0};
    OutputBuffer errors_;
    bool outputFailureTold_ = false;
};

// The streams of a run: the text it owes on standard output, and its messages.
struct RunStreams {
    OutputBuffer& out;
    Messages& messages;
};

// For a program that could not even have its buffers: says so on standard error from a block
// of its own, and returns the failure status.
[[nodiscard]] ExitStatus reportOutOfMemory(std::string_view program, std::string_view what);

}  // namespace unionfind
