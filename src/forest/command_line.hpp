// unionfind-forest's command line: its options, its usage text, and how they are read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/exit_status.hpp"
#include "common/messages.hpp"

namespace unionfind {

inline constexpr std::string_view kForestProgramName = "unionfind-forest";

// Forests and lists of lookups up to this size are drawn whole unless --all says otherwise:
// about as many lines as a terminal's scrollback holds comfortably.
constexpr std::size_t kDrawnByDefault = 300;

// A page draws up to this many nodes unless --all says otherwise: a browser lays out and pans
// that many without a pause.
constexpr std::size_t kDrawnOnAPage = 10000;

// What the command line asks for.
struct Options {
    bool all = false;
    bool ascii = false;
    bool dot = false;
    bool html = false;
    bool policies = false;
    std::optional<std::string> file;  // standard input when absent or "-"
};

// What --help writes; the thresholds are the constants above.
std::string usageText();

// The options and the file named, or the status to end with at once (after --help,
// --version, or a command line it cannot follow).
MadeOrEnd<Options> readCommandLine(int argc, char** argv, RunStreams& streams);

}  // namespace unionfind
