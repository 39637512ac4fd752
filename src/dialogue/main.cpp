// The unionfind dialogue: asks for a node count, wires that many nodes at random into a
// forest, lists every node's parent, then answers "which root?" for one node after another
// until the input ends.

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>
#include <unionfind/union_find.hpp>

#include "common/descriptors.hpp"
#include "common/dialogue_text.hpp"
#include "common/exit_status.hpp"
#include "common/messages.hpp"
#include "common/number_rules.hpp"
#include "common/quoting.hpp"
#include "common/word_reader.hpp"

namespace unionfind {
namespace {

std::optional<UnionFind> buildForest(int n, OutputBuffer& out) {
    try {
        return std::optional<UnionFind>(std::in_place, n, false, out);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// Every node i but the last gets a parent drawn from i..N-1, so the links form no cycle.
void wireAtRandom(UnionFind& myUF) {
    const int N = myUF.N;
    for (int i = 0; i < N - 1; ++i) {
        const auto r = static_cast<unsigned>(std::rand());
        myUF.parents[i] = i + static_cast<int>(r % static_cast<unsigned>(N - i));
    }
}

std::string queryPrompt(int N) {
    return std::string(kQueryPromptOpening) + std::to_string(N - 1) +
           std::string(kQueryPromptClosing);
}

// Answers queries until the input ends. A word that is no node is refused and asked again.
ExitStatus answerQueries(UnionFind& myUF, WordReader& in, RunStreams& streams) {
    const int N = myUF.N;
    const std::string prompt = queryPrompt(N);
    const std::string accepted =
        N == 0 ? std::string(kNoNodes) : std::string(kNodesAccepted) + std::to_string(N - 1);
    OutputBuffer& out = streams.out;
    while (true) {
        out.print(prompt);
        const std::optional<std::string_view> word = in.next();
        if (out.failed()) return streams.messages.outputFailure();
        if (!word) {
            out.endLine();  // the prompt got no answer; end its line
            return in.failed() ? streams.messages.readFailure("standard input", in.error())
                               : ExitStatus::success;
        }
        const WordAsInt typed = readWordAsInt(*word);
        if (typed.kind == WordAsInt::Kind::notANumber) {
            streams.messages.tell(shown(*word) + std::string(kNotANodeNumber) + accepted);
            continue;
        }
        if (typed.kind == WordAsInt::Kind::beyondInt || !myUF.isNode(typed.value)) {
            streams.messages.tell(std::string(kOutOfRangeOpening) + shown(*word) +
                                  std::string(kOutOfRangeClosing) + accepted);
            continue;
        }
        const int node1 = typed.value;
        out.print(kAnswerOpening, node1, kAnswerMiddle);
        // The line is flushed when the program next waits for input, so that answers to
        // queries that are already waiting go out together.
        out.print(myUF.getGroup(node1), kAnswerClosing, '\n');
    }
}

// The whole run: the count, the forest, its listing, then the queries. Returns the exit status.
ExitStatus runDialogue(WordReader& in, RunStreams& streams) {
    OutputBuffer& out = streams.out;
    out.print(kBanner, '\n');
    out.print(kCountPrompt);
    int N = 0;
    const std::optional<std::string_view> countWord = in.next();
    if (out.failed()) return streams.messages.outputFailure();
    if (in.failed()) return streams.messages.readFailure("standard input", in.error());
    // A count that is not a number leaves N at 0, as a failed formatted read would; the
    // forest is then empty and, once it is listed, the program ends, having nothing to answer.
    std::optional<std::string> countNotANumber;
    if (countWord) {
        const WordAsInt typed = readWordAsInt(*countWord);
        if (typed.kind == WordAsInt::Kind::notANumber) {
            countNotANumber = shown(*countWord);
        } else if (typed.kind == WordAsInt::Kind::beyondInt || typed.value < 0) {
            streams.messages.tell("the node count " + shown(*countWord) +
                                  " is out of range: a count is a whole number from 0 to " +
                                  std::to_string(INT_MAX));
            return ExitStatus::failure;
        } else {
            N = typed.value;
        }
    }

    std::optional<UnionFind> myUF = buildForest(N, out);
    if (!myUF) {
        streams.messages.tell("cannot build " + std::to_string(N) + " nodes: they need " +
                              std::to_string(UnionFind::bytesFor(N)) +
                              " bytes of memory, which could not be had");
        return ExitStatus::failure;
    }
    out.print(kWiringLine);
    out.endLine();
    wireAtRandom(*myUF);
    myUF->printParents();
    if (out.failed()) return streams.messages.outputFailure();

    if (countNotANumber) {
        out.print(queryPrompt(N));
        out.endLine();
        streams.messages.tell("the node count " + *countNotANumber +
                              " is not a number, so there is no node to look up (a count is a "
                              "whole number from 0 to " +
                              std::to_string(INT_MAX) + ")");
        return ExitStatus::failure;
    }
    return answerQueries(*myUF, in, streams);
}

}  // namespace
}  // namespace unionfind

int main() {
    using unionfind::exitCode;
    using unionfind::kProgramName;
    constexpr std::string_view kNoBlocks =
        "at start: its blocks for input and output (64 KiB each) could not be had";
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    try {
        unionfind::OutputBuffer out(unionfind::descriptorSink(STDOUT_FILENO));
        unionfind::WordReader in(STDIN_FILENO, out);
        unionfind::Messages messages(kProgramName, out);
        if (out.failed() || in.failed() || !messages.ready()) {
            return exitCode(unionfind::reportOutOfMemory(kProgramName, kNoBlocks));
        }
        unionfind::RunStreams streams{out, messages};
        try {
            return exitCode(messages.end(unionfind::runDialogue(in, streams)));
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
