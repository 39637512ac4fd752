// The exit statuses of both programs, and what a step that may end a run gives.
#pragma once

#include <variant>

namespace unionfind {

enum class ExitStatus : int {
    success = 0,
    failure = 1,  // refused input, a failed stream, no memory, a lost message
    misuse = 2,   // a command line unionfind-forest cannot follow
};

// The status as the process ends with it.
constexpr int exitCode(ExitStatus status) {
    return static_cast<int>(status);
}

// What a step that may end the run gives: what it made, for the run to go on with, or the
// status that the run ends with.
template <typename Made>
using MadeOrEnd = std::variant<Made, ExitStatus>;

}  // namespace unionfind
