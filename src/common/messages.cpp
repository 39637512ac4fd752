// The programs' messages on standard error.

#include "common/messages.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <string>

#include "common/descriptors.hpp"

namespace unionfind {

Messages::Messages(std::string_view program, OutputBuffer& output)
    : program_(program), output_(output), errors_(descriptorSink(STDERR_FILENO), 1024) {}

void Messages::tell(std::string_view message) {
    static_cast<void>(output_.flush());  // what it fails to write is reported on its own
    errors_.print(program_, ": ", message);
    errors_.endLine();
}

ExitStatus Messages::outputFailure() {
    tell(std::string("cannot write standard output: ") + std::strerror(output_.error()));
    // Keeps end() from flushing the failed output again and telling the same failure twice.
    outputFailureTold_ = true;
    return ExitStatus::failure;
}

ExitStatus Messages::readFailure(std::string_view input, int error) {
    tell("cannot read " + std::string(input) + ": " + std::strerror(error));
    return ExitStatus::failure;
}

Messages::Doing::Doing(Messages& messages, std::string_view what, int nodes)
    : messages_(messages), before_(messages.doing_), throwsBefore_(std::uncaught_exceptions()) {
    // before_ has already copied the old note, so nested Doings unwind in order, each putting back
    // the one outside it.
    messages_.doing_ = {what, nodes};
}

Messages::Doing::~Doing() {
    // Comparing counts, not testing for zero, lets a Doing made while another exception is already
    // unwinding still restore its note when it ends normally.
    if (std::uncaught_exceptions() == throwsBefore_) messages_.doing_ = before_;
}

ExitStatus Messages::outOfMemoryWhileDoing() {
    return outOfMemory(doing_.what, ' ', doing_.nodes, " nodes");
}

ExitStatus Messages::end(ExitStatus status) {
    // A failed flush replaces whatever status came in, misuse included, whereas lost messages
    // below change only a success.
    if (!outputFailureTold_ && !output_.flush()) status = outputFailure();
    return status == ExitStatus::success && errors_.failed() ? ExitStatus::failure : status;
}

// Works from an array on the stack and writes straight to the descriptor, so it needs no memory
// from the heap.
ExitStatus reportOutOfMemory(std::string_view program, std::string_view what) {
    char line[256];
    std::size_t used = 0;
    for (const std::string_view piece : {program, std::string_view(": out of memory "), what}) {
        // One byte stays reserved for the newline, so a long text is cut: after "unionfind" (9)
        // and the middle piece (16), 230 bytes remain for what.
        const std::size_t length = std::min(piece.size(), sizeof line - 1 - used);
        std::memcpy(line + used, piece.data(), length);
        used += length;
    }
    line[used++] = '\n';
    static_cast<void>(writeAll(STDERR_FILENO, std::string_view(line, used)));
    return ExitStatus::failure;
}

}  // namespace unionfind
