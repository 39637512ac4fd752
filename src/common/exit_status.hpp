// The exit statuses of both programs.
#pragma once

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

}  // namespace unionfind
