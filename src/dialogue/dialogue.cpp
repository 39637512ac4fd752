// The unionfind dialogue's run: the count, the forest wired at random, its listing, and the
// answers.

#include "dialogue/dialogue.hpp"

#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>
#include <unionfind/union_find.hpp>
#include <utility>
#include <variant>

#include "common/descriptors.hpp"
#include "common/dialogue_text.hpp"
#include "common/number_rules.hpp"
#include "common/quoting.hpp"
#include "common/threads.hpp"
#include "dialogue/glibc_random.hpp"
#include "dialogue/parallel_wiring.hpp"

namespace unionfind {
namespace {

// The threads the start-up runs on: every core the process may run on, for a forest large
// enough for that to pay; else this one.
unsigned startUpThreads(int n) {
    return n >= kWiredInParallelFrom ? processorsToRunOn() : 1;
}

// The forest of n separate nodes, set up on the threads given, or nothing when its arrays
// cannot be had.
std::optional<UnionFind> buildForest(int n, unsigned threads, OutputBuffer& out) {
    try {
        return std::optional<UnionFind>(
            std::in_place, n, false, out,
            [threads](int count, const auto& setUp) { runInRanges(count, threads, setUp); });
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// Wires the forest at random and lists it: on the threads given where there are several, the
// rand() called is glibc's own, and it draws as the program's own generator does for this
// seed; else with rand() itself, on this one, whatever rand() it is.
void wireAndList(UnionFind& myUF, unsigned seed, unsigned threads, OutputBuffer& out) {
    if (threads > 1 && randIsGlibcs() && randDrawsAsGlibc(seed) &&
        wireAndListInParallel(myUF, seed, threads, nodesAPart(myUF.N, threads), out,
                              isPipe(STDOUT_FILENO) ? PartWrites::inBlocks : PartWrites::whole)) {
        return;
    }
    wireWithRand(myUF);
    myUF.printParents();
}

// The question that asks for a node, naming the last.
std::string queryPrompt(int N) {
    return std::string(kQueryPromptOpening) + std::to_string(N - 1) +
           std::string(kQueryPromptClosing);
}

// The lookups walked side by side: as many as are already waiting, up to this many.
constexpr int kLookupsSideBySide = 16;

// Answers queries until the input ends. A word that is no node is refused and asked again.
// The nodes already waiting in the input behind a node asked are walked with it, side by side,
// and answered in their order, each after its own prompt, as one at a time would answer them.
[[nodiscard]] ExitStatus answerQueries(UnionFind& myUF, WordReader& in, RunStreams& streams) {
    const int N = myUF.N;
    const std::string prompt = queryPrompt(N);
    const std::string accepted =
        N == 0 ? std::string(kNoNodes) : std::string(kNodesAccepted) + std::to_string(N - 1);
    OutputBuffer& out = streams.out;
    std::optional<std::string_view> readAhead;  // a waiting word that is no node, answered next
    while (true) {
        out.print(prompt);
        const std::optional<std::string_view> word =
            readAhead ? std::exchange(readAhead, std::nullopt) : in.next();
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
        std::array<int, kLookupsSideBySide> nodes{typed.value};
        int count = 1;
        while (count < kLookupsSideBySide) {
            const std::optional<std::string_view> waiting = in.nextWaiting();
            if (!waiting) break;
            const WordAsInt next = readWordAsInt(*waiting);
            if (next.kind != WordAsInt::Kind::number || !myUF.isNode(next.value)) {
                readAhead = waiting;
                break;
            }
            nodes[static_cast<std::size_t>(count++)] = next.value;
        }
        std::array<int, kLookupsSideBySide> roots{};
        myUF.getGroups(nodes.data(), roots.data(), count);
        // The lines are flushed when the program next waits for input, so that answers to
        // queries that are already waiting go out together.
        for (int i = 0; i < count; ++i) {
            if (i > 0) out.print(prompt);
            const auto at = static_cast<std::size_t>(i);
            out.print(kAnswerOpening, nodes[at], kAnswerMiddle);
            out.print(roots[at], kAnswerClosing, '\n');
        }
    }
}

// The node count typed, and the word as shown when it was no number, N being 0 then.
struct CountTyped {
    int N = 0;
    std::optional<std::string> notANumber;
};

// Asks for the node count and reads it: a count out of range ends the run. A count that is
// not a number leaves N at 0, as a failed formatted read would; the forest is then empty and,
// once it is listed, the program ends, having nothing to answer.
[[nodiscard]] MadeOrEnd<CountTyped> readCount(WordReader& in, RunStreams& streams) {
    OutputBuffer& out = streams.out;
    out.print(kBanner, '\n');
    out.print(kCountPrompt);
    const std::optional<std::string_view> countWord = in.next();
    if (out.failed()) return streams.messages.outputFailure();
    if (in.failed()) return streams.messages.readFailure("standard input", in.error());
    CountTyped count;
    if (!countWord) return count;
    const WordAsInt typed = readWordAsInt(*countWord);
    if (typed.kind == WordAsInt::Kind::notANumber) {
        count.notANumber = shown(*countWord);
    } else if (typed.kind == WordAsInt::Kind::beyondInt || typed.value < 0) {
        streams.messages.tell("the node count " + shown(*countWord) +
                              " is out of range: a count is a whole number from 0 to " +
                              std::to_string(INT_MAX));
        return ExitStatus::failure;
    } else {
        count.N = typed.value;
    }
    return count;
}

}  // namespace

ExitStatus runDialogue(WordReader& in, RunStreams& streams, unsigned seed) {
    const MadeOrEnd<CountTyped> read = readCount(in, streams);
    if (const auto* status = std::get_if<ExitStatus>(&read)) return *status;
    const CountTyped& count = std::get<CountTyped>(read);
    const int N = count.N;
    OutputBuffer& out = streams.out;
    const unsigned threads = startUpThreads(N);
    std::optional<UnionFind> myUF = buildForest(N, threads, out);
    if (!myUF) {
        streams.messages.tell("cannot build " + std::to_string(N) + " nodes: they need " +
                              std::to_string(UnionFind::bytesFor(N)) +
                              " bytes of memory, which could not be had");
        return ExitStatus::failure;
    }
    out.print(kWiringLine);
    out.endLine();
    wireAndList(*myUF, seed, threads, out);
    if (out.failed()) return streams.messages.outputFailure();

    if (count.notANumber) {
        out.print(queryPrompt(N));
        out.endLine();
        streams.messages.tell("the node count " + *count.notANumber +
                              " is not a number, so there is no node to look up (a count is a "
                              "whole number from 0 to " +
                              std::to_string(INT_MAX) + ")");
        return ExitStatus::failure;
    }
    return answerQueries(*myUF, in, streams);
}

}  // namespace unionfind
