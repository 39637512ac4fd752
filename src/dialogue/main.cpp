// The unionfind dialogue: asks for a node count, wires that many nodes at random into a
// forest, lists every node's parent, then answers "which root?" for one node after another
// until the input ends.

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <new>
#include <string_view>
#include <unionfind/output_buffer.hpp>

#include "common/descriptors.hpp"
#include "common/dialogue_text.hpp"
#include "common/exit_status.hpp"
#include "common/messages.hpp"
#include "common/word_reader.hpp"
#include "dialogue/dialogue.hpp"

int main() {
    using unionfind::exitCode;
    using unionfind::kProgramName;
    constexpr std::string_view kNoBlocks =
        "at start: its blocks for input and output (64 KiB each) could not be had";
    const auto seed = static_cast<unsigned>(std::time(nullptr));
    std::srand(seed);
    try {
        unionfind::OutputBuffer out(unionfind::descriptorSink(STDOUT_FILENO));
        unionfind::WordReader in(STDIN_FILENO, out);
        unionfind::Messages messages(kProgramName, out);
        if (out.failed() || in.failed() || !messages.ready()) {
            return exitCode(unionfind::reportOutOfMemory(kProgramName, kNoBlocks));
        }
        unionfind::RunStreams streams{out, messages};
        try {
            return exitCode(messages.end(unionfind::runDialogue(in, streams, seed)));
        } catch (const std::bad_alloc&) {
            // The forest's own arrays are refused with their size in runDialogue; this is the
            // little the dialogue asks for besides: a prompt, a message, a word across blocks.
            return exitCode(messages.outOfMemory(
                "while answering: a prompt, a message or a word could not be held"));
        }
    } catch (const std::bad_alloc&) {
        return exitCode(unionfind::reportOutOfMemory(kProgramName, kNoBlocks));
    }
}
