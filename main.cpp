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

#include "output_buffer.hpp"
#include "union_find.hpp"
#include "word_reader.hpp"

namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;

// A word as a message can show it: quoted, at most 40 characters, bytes that a terminal
// would act on written as \xHH.
std::string shown(std::string_view word) {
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

// Writes one message on standard error, after the dialogue so far, so that a terminal shows
// the two in order.
void tell(OutputBuffer& out, const std::string& message) {
    static OutputBuffer errors(STDERR_FILENO, 1024);
    out.flush();
    errors.print("unionfind: ", message);
    errors.endLine();
}

int outputFailure(OutputBuffer& out) {
    tell(out, std::string("cannot write standard output: ") + std::strerror(out.error()));
    return kFailure;
}

int inputFailure(OutputBuffer& out, const WordReader& in) {
    tell(out, std::string("cannot read standard input: ") + std::strerror(in.error()));
    return kFailure;
}

// Everything owed goes out; the status says whether it did.
int finish(OutputBuffer& out, int status) {
    if (!out.flush()) return outputFailure(out);
    return status;
}

std::optional<UnionFind> buildForest(int n) {
    try {
        return std::optional<UnionFind>(std::in_place, n, false);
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
    return "For which node would you like to getGroup()? (between 0 & " + std::to_string(N - 1) +
           ") ? ";
}

// Answers queries until the input ends. A word that is no node is refused and asked again.
int answerQueries(UnionFind& myUF, WordReader& in, OutputBuffer& out) {
    const int N = myUF.N;
    const std::string prompt = queryPrompt(N);
    const std::string accepted = N == 0 ? "there are no nodes to look up"
                                        : "enter a node from 0 to " + std::to_string(N - 1);
    while (true) {
        out.print(prompt);
        const std::optional<std::string_view> word = in.next();
        if (out.failed()) return outputFailure(out);
        if (!word) {
            out.endLine();  // the prompt got no answer; end its line
            return in.failed() ? inputFailure(out, in) : finish(out, kSuccess);
        }
        const WordAsInt typed = readWordAsInt(*word);
        if (typed.kind == WordAsInt::Kind::notANumber) {
            tell(out, shown(*word) + " is not a node number; " + accepted);
            continue;
        }
        if (typed.kind == WordAsInt::Kind::beyondInt || !myUF.isNode(typed.value)) {
            tell(out, "node " + shown(*word) + " is out of range; " + accepted);
            continue;
        }
        const int node1 = typed.value;
        out.print("The root for  ", node1, " is ");
        // The line is flushed when the program next waits for input, so that answers to
        // queries that are already waiting go out together.
        out.print(myUF.getGroup(node1), "...\n");
    }
}

// The whole run: the count, the forest, its listing, then the queries. Returns the exit status.
int runDialogue(WordReader& in, OutputBuffer& out) {
    out.print("Union Find\n");
    out.print("How many nodes would you like? (ex 20)");
    int N = 0;
    const std::optional<std::string_view> countWord = in.next();
    if (out.failed()) return outputFailure(out);
    if (in.failed()) return inputFailure(out, in);
    // A count that is not a number leaves N at 0, as a failed formatted read would; the
    // forest is then empty and, once it is listed, the program ends, having nothing to answer.
    std::optional<std::string> countNotANumber;
    if (countWord) {
        const WordAsInt typed = readWordAsInt(*countWord);
        if (typed.kind == WordAsInt::Kind::notANumber) {
            countNotANumber = shown(*countWord);
        } else if (typed.kind == WordAsInt::Kind::beyondInt || typed.value < 0) {
            tell(out, "the node count " + shown(*countWord) +
                          " is out of range; enter a whole number from 0 to " +
                          std::to_string(INT_MAX));
            return finish(out, kFailure);
        } else {
            N = typed.value;
        }
    }

    std::optional<UnionFind> myUF = buildForest(N);
    if (!myUF) {
        const std::size_t bytes = 2 * sizeof(int) * static_cast<std::size_t>(N);
        tell(out, "cannot build " + std::to_string(N) + " nodes: they need " +
                      std::to_string(bytes) + " bytes of memory, which could not be had");
        return finish(out, kFailure);
    }
    out.print("Connecting them in random ways for testing...");
    out.endLine();
    wireAtRandom(*myUF);
    myUF->printParents();
    if (out.failed()) return outputFailure(out);

    if (countNotANumber) {
        out.print(queryPrompt(N));
        out.endLine();
        tell(out, "the node count " + *countNotANumber +
                      " is not a number, so there is no node to look up; enter a whole number "
                      "from 0 to " +
                      std::to_string(INT_MAX));
        return finish(out, kFailure);
    }
    return answerQueries(*myUF, in, out);
}

}  // namespace

int main() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    WordReader in(STDIN_FILENO, standardOutput());
    return runDialogue(in, standardOutput());
}
