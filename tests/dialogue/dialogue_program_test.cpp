// The program as a user meets it: the real binary, its input through a pipe or a terminal,
// and everything it writes compared with what the dialogue must be.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "end_to_end.hpp"

namespace {

const std::string kProgram = UNIONFIND_BINARY;

ProgramRun runOptions(const std::string& input, unsigned seed = kSeed) {
    ProgramRun options;
    options.input = input;
    options.environment = fixedClock(seed);
    return options;
}

ProgramResult run(const std::string& input, unsigned seed = kSeed) {
    return runProgram(kProgram, runOptions(input, seed));
}

// What the dialogue must write, built from the same generator the program seeds.
struct Model {
    int N;
    std::vector<int> parents;

    Model(int n, unsigned seed)
        : Model(
              n, [seed] { return std::srand(seed); }, [] { return std::rand(); }) {}

    // Wired by another generator: seeded, then drawn from, once a node.
    template <typename Seed, typename Draw>
    Model(int n, Seed seed, Draw draw) : N(n) {
        seed();
        for (int i = 0; i < N - 1; ++i) parents.push_back(i + draw() % (N - i));
        if (N > 0) parents.push_back(N - 1);
    }

    int parent(int node) const { return parents.at(static_cast<std::size_t>(node)); }

    static std::string countPrompt() {
        return "Union Find\nHow many nodes would you like? (ex 20)";
    }

    std::string startUp() const {
        std::string text = countPrompt() + "UnionFind constructor: Creating " + std::to_string(N) +
                           " nodes \n" + "Connecting them in random ways for testing...\n" +
                           "printParents(node#:parent#): ";
        for (int x = 0; x < N; ++x) {
            text += std::to_string(x) + ":" + std::to_string(parent(x)) + ", ";
        }
        return text + "\n";
    }

    std::string prompt() const { return ::prompt(N - 1); }

    int root(int node) const {
        while (parent(node) != node) node = parent(node);
        return node;
    }

    std::string answer(int node) const {
        return prompt() + "The root for  " + std::to_string(node) + " is " +
               std::to_string(root(node)) + "...\n";
    }

    // A prompt that is refused or gets no answer.
    std::string unanswered() const { return prompt(); }
    std::string ending() const { return prompt() + "\n"; }
};

TEST(Dialogue, WholeRunMatchesTheWiringOfTheSeededGenerator) {
    for (const int n : {1, 2, 3, 20, 1000}) {
        for (const unsigned seed : {kSeed, 12345u}) {
            SCOPED_TRACE("N = " + std::to_string(n) + ", seed " + std::to_string(seed));
            const Model model(n, seed);
            std::string input = std::to_string(n) + "\n";
            std::string expected = model.startUp();
            for (int node = 0; node < n; ++node) {
                input += std::to_string(node) + "\n";
                expected += model.answer(node);
            }
            const ProgramResult result = run(input, seed);
            EXPECT_EQ(result.out, expected + model.ending());
            EXPECT_EQ(result.err, "");
            EXPECT_EQ(result.exitStatus, 0);
        }
    }
}

// The fast paths (block output, numbers by table, block input) at a size where every digit
// count and many output blocks occur.
TEST(Dialogue, MillionsOfNodesAreListedAndAnsweredExactlyAsTheModelSays) {
    constexpr int kNodes = 3'000'000;
    const Model model(kNodes, kSeed);
    std::string input = std::to_string(kNodes) + "\n";
    std::string expected = model.startUp();
    for (const int node : {0, 9, 10, 99999, 100000, kNodes / 2, kNodes - 2, kNodes - 1}) {
        input += std::to_string(node) + "\n";
        expected += model.answer(node);
    }
    const ProgramResult result = run(input);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.out == expected + model.ending())
        << "the output differs first at byte "
        << std::mismatch(result.out.begin(), result.out.end(), expected.begin(), expected.end())
                   .first -
               result.out.begin();
}

// Read off the program's own output, with the real clock: whatever the second, every node
// has a parent at or above it, the last node is a root, and every answer is a listed root at
// or above the node asked about.
TEST(Dialogue, WiringAndAnswersKeepTheirRulesWhateverTheSeed) {
    for (const int n : {2, 7, 5000}) {
        SCOPED_TRACE("N = " + std::to_string(n));
        std::string input = std::to_string(n) + "\n";
        for (int node = 0; node < n; ++node) input += std::to_string(node) + "\n";
        ProgramRun options;
        options.input = input;
        const ProgramResult result = runProgram(kProgram, options);
        ASSERT_EQ(result.exitStatus, 0);

        const std::optional<std::vector<int>> parents = listedParents(result.out);
        ASSERT_TRUE(parents && parents->size() == static_cast<std::size_t>(n)) << result.out;
        for (int x = 0; x < n; ++x) {
            EXPECT_GE((*parents)[static_cast<std::size_t>(x)], x);
            EXPECT_LT((*parents)[static_cast<std::size_t>(x)], n);
        }
        EXPECT_EQ(parents->back(), n - 1);

        std::size_t at = result.out.find('\n', result.out.find("printParents("));
        for (int node = 0; node < n; ++node) {
            const std::string answer = "The root for  " + std::to_string(node) + " is ";
            at = result.out.find(answer, at);
            ASSERT_NE(at, std::string::npos) << "node " << node;
            at += answer.size();
            const int root = std::stoi(result.out.substr(at));
            EXPECT_GE(root, node);
            EXPECT_EQ((*parents)[static_cast<std::size_t>(root)], root);
        }
    }
}

struct InputCase {
    const char* name;
    std::string input;
    std::string expectedOut;
    int expectedStatus;
    std::string expectedErr;
    std::string stdinPath;  // standard input from here instead of the input
};

std::vector<InputCase> inputCases() {
    const Model three(3, kSeed);
    const Model empty(0, kSeed);
    const std::string countOnly = Model::countPrompt();
    const std::string notANode = "; enter a node from 0 to 2\n";
    const std::string countNotANumber =
        " is not a number, so there is no node to look up (a count is a whole number from 0 to "
        "2147483647)\n";
    const std::string countOutOfRange =
        " is out of range: a count is a whole number from 0 to 2147483647\n";
    return {
        {"count with a plus sign",
         "+3\n2\n",
         three.startUp() + three.answer(2) + three.ending(),
         0,
         "",
         {}},
        {"count zero: every query refused",
         "0\n0\n",
         empty.startUp() + empty.unanswered() + empty.ending(),
         0,
         "unionfind: node \"0\" is out of range; there are no nodes to look up\n",
         {}},
        {"count not a number",
         "abc\n1\n",
         empty.startUp() + empty.ending(),
         1,
         "unionfind: the node count \"abc\"" + countNotANumber,
         {}},
        {"count with letters after digits",
         "12abc\n",
         empty.startUp() + empty.ending(),
         1,
         "unionfind: the node count \"12abc\"" + countNotANumber,
         {}},
        {"negative count",
         "-5\n",
         countOnly,
         1,
         "unionfind: the node count \"-5\"" + countOutOfRange,
         {}},
        {"count just beyond 32 bits",
         "2147483648\n",
         countOnly,
         1,
         "unionfind: the node count \"2147483648\"" + countOutOfRange,
         {}},
        {"count far beyond 32 bits",
         "-99999999999999999999\n",
         countOnly,
         1,
         "unionfind: the node count \"-99999999999999999999\"" + countOutOfRange,
         {}},
        {"no input at all", "", empty.startUp() + empty.ending(), 0, "", {}},
        {"only white space", " \t\r\n\v\f", empty.startUp() + empty.ending(), 0, "", {}},
        {"queries out of range are asked again",
         "3\n3 -1 2147483648 -2147483649 1\n",
         three.startUp() + three.unanswered() + three.unanswered() + three.unanswered() +
             three.unanswered() + three.answer(1) + three.ending(),
         0,
         "unionfind: node \"3\" is out of range" + notANode +
             "unionfind: node \"-1\" is out of range" + notANode +
             "unionfind: node \"2147483648\" is out of range" + notANode +
             "unionfind: node \"-2147483649\" is out of range" + notANode,
         {}},
        {"queries that are no numbers are skipped",
         "3 x 1.5 0x10 --3 +-1 +1 \xff\x1b[2J",
         three.startUp() + three.unanswered() + three.unanswered() + three.unanswered() +
             three.unanswered() + three.unanswered() + three.answer(1) + three.unanswered() +
             three.ending(),
         0,
         "unionfind: \"x\" is not a node number" + notANode +
             "unionfind: \"1.5\" is not a node number" + notANode +
             "unionfind: \"0x10\" is not a node number" + notANode +
             "unionfind: \"--3\" is not a node number" + notANode +
             "unionfind: \"+-1\" is not a node number" + notANode +
             "unionfind: \"\\xff\\x1b[2J\" is not a node number" + notANode,
         {}},
        {"words split by any white space",
         "3\t0\r\n\v2\f1",
         three.startUp() + three.answer(0) + three.answer(2) + three.answer(1) + three.ending(),
         0,
         "",
         {}},
        {"leading zeros",
         "0003 -0 002",
         three.startUp() + three.answer(0) + three.answer(2) + three.ending(),
         0,
         "",
         {}},
        {"standard input that cannot be read", "", countOnly, 1,
         "unionfind: cannot read standard input: Is a directory\n", "/"},
        {"an endless word is shown shortened",
         "3 " + std::string(100000, '7') + " 0",
         three.startUp() + three.unanswered() + three.answer(0) + three.ending(),
         0,
         "unionfind: \"7777777777777777777777777777777777777777...\" is not a node number" +
             notANode,
         {}},
    };
}

// unionfind reads no arguments: with any given, the dialogue is byte for byte the one without,
// its status the same.
TEST(Dialogue, ArgumentsAreNotRead) {
    const ProgramResult plain = run("5\n3\n");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"--version"}, {"-x", "file"}, {"7"}}) {
        SCOPED_TRACE(arguments.front());
        ProgramRun options = runOptions("5\n3\n");
        options.arguments = arguments;
        const ProgramResult given = runProgram(kProgram, options);
        EXPECT_EQ(given.out, plain.out);
        EXPECT_EQ(given.err, plain.err);
        EXPECT_EQ(given.exitStatus, plain.exitStatus);
    }
}

TEST(Dialogue, InputRules) {
    for (const InputCase& c : inputCases()) {
        SCOPED_TRACE(c.name);
        ProgramRun options = runOptions(c.input);
        options.stdinPath = c.stdinPath;
        const ProgramResult result = runProgram(kProgram, options);
        EXPECT_EQ(result.out, c.expectedOut);
        EXPECT_EQ(result.exitStatus, c.expectedStatus);
        EXPECT_EQ(result.err, c.expectedErr);
    }
}

// Queries already waiting are answered together, and exactly as one at a time: each after its
// prompt, a refusal in its place with standard error merged into standard output, whatever
// the number waiting, and wherever a block of input ends, inside a query or beside one.
TEST(Dialogue, QueriesWaitingTogetherAreAnsweredAsOneAtATime) {
    const Model model(50, kSeed);
    const auto refusal = [](const std::string& word, bool number) {
        return "unionfind: " + std::string(number ? "node " : "") + "\"" + word + "\"" +
               (number ? " is out of range" : " is not a node number") +
               "; enter a node from 0 to 49\n";
    };
    // What one query at a time writes for these words, the input given or not given after.
    const auto oneAtATime = [&](const std::vector<std::string>& words) {
        std::string text = model.startUp();
        for (const std::string& word : words) {
            const bool number = word.find_first_not_of("-0123456789") == std::string::npos;
            if (number && std::stoll(word) >= 0 && std::stoll(word) < model.N) {
                text += model.answer(std::stoi(word));
            } else {
                text += model.unanswered() + refusal(word, number);
            }
        }
        return text + model.ending();
    };
    struct Case {
        std::string name;
        std::string input;  // the count's line, then the words, spaced as given
        std::vector<std::string> words;
    };
    std::vector<Case> cases;
    // Every node, the lowest, which lie deepest, first: walks of many lengths side by side.
    std::vector<std::string> deep;
    deep.reserve(50);
    for (int node = 0; node < 50; ++node) deep.push_back(std::to_string(node));
    for (std::size_t waiting = 1; waiting <= 17; ++waiting) {
        // That many good queries, a refusal, that many again, and a query out of range.
        std::vector<std::string> words(deep.begin(), deep.begin() + static_cast<long>(waiting));
        words.emplace_back("x");
        words.insert(words.end(), deep.end() - static_cast<long>(waiting), deep.end());
        words.emplace_back("50");
        cases.push_back({std::to_string(waiting) + " waiting", "", words});
    }
    cases.push_back({"refusals between good queries",
                     "",
                     {"3", "-1", "7", "x", "x", "49", "2147483648", "0", "1", "0x1", "2"}});
    // A block of input is 65,536 bytes: its end at the start of the sixth of sixteen waiting
    // queries, inside it, right after it, and after the space that follows it.
    for (std::size_t cut = 0; cut <= 3; ++cut) {
        std::vector<std::string> words;
        words.reserve(16);
        for (int i = 0; i < 16; ++i) words.push_back(std::to_string(10 + i * 2));
        std::string input = "50\n" + std::string(65'536 - 3 - 5 * 3 - cut, ' ');
        for (const std::string& word : words) input += word + " ";
        cases.push_back({"a block ending " + std::to_string(cut) + " bytes into a query",
                         input + "x 13\n", words});
        cases.back().words.insert(cases.back().words.end(), {"x", "13"});
    }
    for (const Case& c : cases) {
        std::string input = c.input;
        if (input.empty()) {
            input = "50\n";
            for (const std::string& word : c.words) input += word + " ";
            input += "\n";
        }
        // From a pipe, and from a file, which is read in whole blocks where they fall.
        const InputFile file(input);
        for (const bool fromFile : {false, true}) {
            SCOPED_TRACE(c.name + (fromFile ? ", from a file" : ", from a pipe"));
            ProgramRun options = runOptions(input, kSeed);
            if (fromFile) options.stdinPath = file.path;
            options.errorsMerged = true;
            const ProgramResult result = runProgram(kProgram, options);
            EXPECT_EQ(result.out, oneAtATime(c.words));
            EXPECT_EQ(result.exitStatus, 0);
        }
    }
}

// unionfind reads no locale: every byte past ASCII is shown escaped, whatever the environment
// says the terminal's character set is.
TEST(Dialogue, ShowsEveryByteBeyondAsciiEscapedWhateverTheLocale) {
    for (const char* locale : {"C.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        ProgramRun options = runOptions("1 n\xc3\xa9");
        options.environment.emplace_back("LC_ALL", locale);
        const ProgramResult result = runProgram(kProgram, options);
        EXPECT_EQ(result.err,
                  "unionfind: \"n\\xc3\\xa9\" is not a node number; enter a node from 0 to 0\n");
        EXPECT_EQ(result.exitStatus, 0);
    }
}

TEST(Dialogue, CountTooLargeForMemoryIsRefusedBeforeBuilding) {
    ProgramRun options;
    options.input = "2000000000\n";
    options.environment = fixedClock();
    if (!UNIONFIND_SANITIZED) options.addressSpaceLimit = rlim_t{2} << 30;
    const ProgramResult result = runProgram(kProgram, options);
    EXPECT_EQ(result.out, Model::countPrompt());
    EXPECT_NE(result.err.find("cannot build 2000000000 nodes: they need 16000000000 bytes"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.exitStatus, 1);
}

TEST(Dialogue, OutputThatCannotBeWrittenIsAFailure) {
    ProgramRun full;
    full.input = "5\n1\n";
    full.environment = fixedClock();
    full.stdoutPath = "/dev/full";
    ProgramRun closed = full;
    closed.stdoutPath.clear();
    closed.stdoutClosed = true;
    for (const ProgramRun& options : {full, closed}) {
        const ProgramResult result = runProgram(kProgram, options);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_NE(result.err.find("cannot write standard output"), std::string::npos) << result.err;
    }
}

// The reader leaves in the middle of a listing far longer than any pipe holds: the program
// must stop there, by the usual SIGPIPE, rather than format the rest for nobody.
TEST(Dialogue, EndsWhenTheReaderOfItsOutputGoesAway) {
    ProgramSession session(kProgram, ProgramSession::Console::pipes, fixedClock());
    session.send("20000000\n");
    ASSERT_TRUE(session.waitFor("printParents(node#:parent#): 0:"))
        << session.seen().substr(0, 200);
    session.stopReading();
    const ProgramResult result = session.wait();
    EXPECT_EQ(result.signal, SIGPIPE);
}

// A descriptor that a parent left non-blocking says "not ready" rather than waiting; the
// program must wait for it, losing nothing, whether the input or the reader is late.
TEST(Dialogue, NonBlockingStreamsWhoseOtherEndIsLateLoseNothing) {
    constexpr int kNodes = 100'000;
    const Model model(kNodes, kSeed);
    for (const bool readerIsLate : {false, true}) {
        SCOPED_TRACE(readerIsLate ? "the reader of the output is late" : "the input is late");
        ProgramRun options;
        options.input = std::to_string(kNodes) + "\n7\n";
        options.environment = fixedClock();
        options.nonBlocking = true;
        if (readerIsLate) {
            options.readerLateBy = std::chrono::milliseconds(300);
        } else {
            options.inputAfter = Model::countPrompt();  // read from a stream not ready yet
        }
        const ProgramResult result = runProgram(kProgram, options);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_TRUE(result.out == model.startUp() + model.answer(7) + model.ending())
            << result.out.size() << " bytes written";
    }
}

TEST(Dialogue, AMessageThatCannotBeWrittenMakesTheRunFail) {
    const Model five(5, kSeed);
    ProgramRun options;
    options.input = "5 x 3";
    options.environment = fixedClock();
    options.stderrPath = "/dev/full";
    const ProgramResult result = runProgram(kProgram, options);
    EXPECT_EQ(result.out, five.startUp() + five.unanswered() + five.answer(3) + five.ending());
    EXPECT_EQ(result.exitStatus, 1);
}

// With nowhere to write, the program says so at once instead of waiting for input first.
TEST(Dialogue, OutputThatFailsEndsTheRunBeforeItWaitsForInput) {
    ProgramRun options;
    options.environment = fixedClock();
    options.stdoutPath = "/dev/full";
    options.inputNeverComes = true;
    const ProgramResult result = runProgram(kProgram, options);
    EXPECT_EQ(result.err, "unionfind: cannot write standard output: No space left on device\n");
    EXPECT_EQ(result.exitStatus, 1);
}

// Past this count the wiring and the listing are made on every core the program may run on.
constexpr int kWiredInParallel = 300000;

// With a rand() other than the C library's in front of it, the program wires with that rand(),
// on one core, whatever the count.
TEST(Dialogue, WiresWithTheRandItIsGivenWhateverItIs) {
    unsigned long next = 1;
    const Model model(
        kWiredInParallel, [&next] { next = kSeed; },
        [&next] {
            next = next * 1103515245 + 12345;
            return static_cast<int>((next / 65536) % 32768);
        });
    Environment environment = fixedClock();
    environment[0].second += std::string(":") + OTHER_RAND_LIBRARY;  // LD_PRELOAD
    ProgramRun options;
    options.input = std::to_string(kWiredInParallel) + "\n";
    options.environment = environment;
    const ProgramResult result = runProgram(kProgram, options);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.out == model.startUp() + model.ending()) << result.out.substr(0, 300);
}

// A run of kWiredInParallel nodes under the stand-in clock, with a library preloaded beside it
// that the variable given steers, on the first cpus cores (0 for all of them).
ProgramResult wiredInParallelWith(const char* library, const char* variable,
                                  const std::string& value, int cpus) {
    Environment environment = fixedClock();
    environment[0].second += std::string(":") + library;  // LD_PRELOAD
    environment.emplace_back(variable, value);
    ProgramRun options;
    options.input = std::to_string(kWiredInParallel) + "\n";
    options.environment = environment;
    options.cpus = cpus;
    return runProgram(kProgram, options);
}

// Where a thread cannot be made, the start-up falls back and writes the very listing one core
// writes: on 2, 3 and every core, the first, a middle and the last creation failing.
TEST(Dialogue, AThreadThatCannotBeMadeChangesNothingOfTheListing) {
    if (UNIONFIND_SANITIZED) {
        GTEST_SKIP() << "the sanitizers' own pthread_create stands in front of a preloaded one";
    }
    const Model model(kWiredInParallel, kSeed);
    const std::string expected = model.startUp() + model.ending();
    const auto run = [](int cpus, const std::string& failing) {
        return wiredInParallelWith(FAILING_THREAD_LIBRARY, "UNIONFIND_TEST_FAILING_THREAD", failing,
                                   cpus);
    };
    const int all = static_cast<int>(std::thread::hardware_concurrency());
    for (const int cpus : {2, 3, all}) {
        SCOPED_TRACE(std::to_string(cpus) + " cores");
        const ProgramResult counted = run(cpus, "count");
        ASSERT_EQ(counted.exitStatus, 0);
        EXPECT_TRUE(counted.out == expected);
        const std::string told = "threads created: ";
        ASSERT_EQ(counted.err.rfind(told, 0), 0u) << counted.err;
        const int threads = std::stoi(counted.err.substr(told.size()));
        ASSERT_GE(threads, cpus - 1) << "the start-up made fewer threads than it has cores";
        for (const int failing : {0, threads / 2, threads - 1}) {
            SCOPED_TRACE("creation " + std::to_string(failing) + " of " + std::to_string(threads));
            const ProgramResult result = run(cpus, std::to_string(failing));
            EXPECT_EQ(result.exitStatus, 0);
            EXPECT_EQ(result.err, "");
            EXPECT_TRUE(result.out == expected) << result.out.substr(0, 200);
        }
    }
}

// Where a block of memory cannot be had, on 2, 3 and every core, the run says so in one line
// and ends with status 1, or falls back and writes the very listing one core writes: each
// large allocation failing in turn, the parts' blocks of every thread among them.
TEST(Dialogue, ABlockThatCannotBeHadIsToldOrChangesNothingOfTheListing) {
    if (UNIONFIND_SANITIZED) GTEST_SKIP() << "the sanitizers' allocator cannot be replaced";
    const Model model(kWiredInParallel, kSeed);
    const std::string expected = model.startUp() + model.ending();
    const int all = static_cast<int>(std::thread::hardware_concurrency());
    for (const int cpus : {2, 3, all}) {
        int fellBack = 0;
        for (int turn = 0; turn < 2 * cpus + 16; ++turn) {
            SCOPED_TRACE(std::to_string(cpus) + " cores, allocation " + std::to_string(turn) +
                         " failing");
            const ProgramResult result =
                wiredInParallelWith(FAILING_ALLOCATION_LIBRARY, "UNIONFIND_TEST_FAILING_ALLOCATION",
                                    std::to_string(turn), cpus);
            if (result.exitStatus == 0) {
                EXPECT_EQ(result.err, "");
                EXPECT_TRUE(result.out == expected) << result.out.substr(0, 200);
                ++fellBack;
                continue;
            }
            EXPECT_EQ(result.exitStatus, 1);
            EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
            EXPECT_NE(result.err.find("memory"), std::string::npos) << result.err;
            EXPECT_TRUE(expected.compare(0, result.out.size(), result.out) == 0);
        }
        EXPECT_GT(fellBack, cpus) << "no allocation of the parts failed";
    }
}

// With a rand() that only looks like the C library's, every core wires as one core does: one
// whose srand does nothing, so that any draw spent before the wiring would show, and one that
// draws as glibc's for the first 64 draws after each srand and then differs.
TEST(Dialogue, EveryCoreWiresAsOneCoreDoesWithARandThatOnlyLooksLikeTheCLibrarys) {
    for (const char* generator : {"deaf", "glibc-for-64"}) {
        SCOPED_TRACE(generator);
        std::string listings[2];
        for (const int cpus : {1, 0}) {  // one core, then all of them
            const ProgramResult result = wiredInParallelWith(
                OTHER_RAND_LIBRARY, "UNIONFIND_TEST_OTHER_RAND", generator, cpus);
            EXPECT_EQ(result.exitStatus, 0);
            listings[cpus == 1 ? 0 : 1] = result.out;
        }
        EXPECT_GT(listings[0].size(), static_cast<std::size_t>(kWiredInParallel));
        EXPECT_TRUE(listings[0] == listings[1]) << listings[1].substr(0, 300);
    }
}

// A write that fails partway through a listing made on every core ends the run as it does on
// one: one message, status 1, and what went out a start of the listing.
TEST(Dialogue, AWriteThatFailsPartwayThroughALargeListingIsTold) {
    constexpr int kNodes = 3'000'000;
    constexpr rlim_t kFileSize = 1 << 20;
    const Model model(kNodes, kSeed);
    const std::string file = testing::TempDir() + "unionfind-listing-" + std::to_string(getpid());
    std::fclose(std::fopen(file.c_str(), "w"));
    ProgramRun options;
    options.input = std::to_string(kNodes) + "\n";
    options.environment = fixedClock();
    options.stdoutPath = file;
    options.fileSizeLimit = kFileSize;
    const ProgramResult result = runProgram(kProgram, options);
    std::ifstream written(file, std::ios::binary);
    const std::string out((std::istreambuf_iterator<char>(written)),
                          std::istreambuf_iterator<char>());
    std::remove(file.c_str());
    EXPECT_EQ(result.err, "unionfind: cannot write standard output: File too large\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(out.size(), kFileSize);
    EXPECT_TRUE(model.startUp().compare(0, out.size(), out) == 0);
}

// The wiring line is out before the wiring begins, not held back with the listing: the first
// draw waits at a gate that the test opens only once it has seen the line (or given up); on
// one core and on every core, where the program first checks the generator's draws.
TEST(Dialogue, SaysItIsWiringBeforeTheWiringBegins) {
    for (const int nodes : {5, kWiredInParallel}) {
        SCOPED_TRACE(std::to_string(nodes) + " nodes");
        const std::string gate =
            testing::TempDir() + "unionfind-wiring-gate-" + std::to_string(getpid());
        ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
        Environment environment = fixedClock();
        environment[0].second +=
            std::string(":") + WIRING_GATE_LIBRARY;  // LD_PRELOAD, beside the clock
        environment.emplace_back("UNIONFIND_TEST_WIRING_GATE", gate);
        const Model model(nodes, kSeed);
        ProgramSession session(kProgram, ProgramSession::Console::pipes, environment);
        session.send(std::to_string(nodes) + "\n");
        const bool toldFirst = session.waitFor("Connecting them in random ways for testing...\n");
        const int opened = open(gate.c_str(), O_WRONLY);  // lets the wiring go on
        if (opened >= 0) close(opened);
        unlink(gate.c_str());
        EXPECT_TRUE(toldFirst) << session.seen();
        session.endInput();
        const ProgramResult result = session.wait();
        EXPECT_TRUE(result.out == model.startUp() + model.ending());
        EXPECT_EQ(result.exitStatus, 0);
    }
}

// On a terminal, a refusal comes after the answers typed before it on the same line.
TEST(Dialogue, ARefusalFollowsTheAnswersBeforeItOnScreen) {
    const Model three(3, kSeed);
    ProgramSession session(kProgram, ProgramSession::Console::terminal, fixedClock());
    ASSERT_TRUE(session.waitFor("How many nodes would you like? (ex 20)"));
    session.send("3\n");
    ASSERT_TRUE(session.waitFor(three.prompt())) << session.seen();
    session.send("0 x\n");
    ASSERT_TRUE(session.waitFor("unionfind: \"x\" is not a node number")) << session.seen();
    const std::string answerThenRefusal = "0 x\r\nThe root for  0 is " +
                                          std::to_string(three.root(0)) + "...\r\n" +
                                          three.prompt() + "unionfind: \"x\"";
    EXPECT_NE(session.seen().find(answerThenRefusal), std::string::npos) << session.seen();
}

// A terminal that goes away mid-dialogue is input that failed, not input that ended.
TEST(Dialogue, ATerminalThatHangsUpIsAFailureToRead) {
    const Model three(3, kSeed);
    ProgramSession session(kProgram, ProgramSession::Console::terminalInput, fixedClock());
    ASSERT_TRUE(session.waitFor(Model::countPrompt()));
    session.send("3\n");
    ASSERT_TRUE(session.waitFor(three.prompt())) << session.seen();
    session.hangUp();
    ASSERT_TRUE(session.endsWithin(std::chrono::seconds(10))) << session.seen();
    const ProgramResult result = session.wait();
    EXPECT_EQ(result.out, three.startUp() + three.ending() +
                              "unionfind: cannot read standard input: Input/output error\n");
    EXPECT_EQ(result.exitStatus, 1);
}

// At a terminal, Ctrl-D on an empty line ends the input once and for all.
TEST(Dialogue, OneCtrlDAtATerminalEndsTheInput) {
    const Model empty(0, kSeed);
    const Model twenty(20, kSeed);
    struct Case {
        const char* name;
        std::vector<std::string> typed;  // each sent once the previous prompt is on screen
        std::string lastSeen;
    };
    const std::vector<Case> cases = {
        {"at the count prompt", {"\x04"}, empty.prompt() + "\r\n"},
        {"after a query typed without a newline",
         {"20\n", "12\x04\x04"},
         "The root for  12 is " + std::to_string(twenty.root(12)) + "...\r\n" + twenty.prompt() +
             "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSession session(kProgram, ProgramSession::Console::terminal, fixedClock());
        ASSERT_TRUE(session.waitFor("How many nodes would you like? (ex 20)"));
        for (std::size_t i = 0; i < c.typed.size(); ++i) {
            if (i > 0) {
                ASSERT_TRUE(session.waitFor(twenty.prompt())) << session.seen();
            }
            session.send(c.typed[i]);
        }
        ASSERT_TRUE(session.waitFor(c.lastSeen)) << session.seen();
        ASSERT_TRUE(session.endsWithin(std::chrono::seconds(10)))
            << "still waiting for input after:\n"
            << session.seen();
        EXPECT_EQ(session.wait().exitStatus, 0);
    }
}

class PromptVisibility : public testing::TestWithParam<ProgramSession::Console> {};

// Each prompt must be on screen while the program waits: the test answers only once it has
// seen the prompt, so a prompt left in a buffer would stall the dialogue here.
TEST_P(PromptVisibility, EachPromptIsShownBeforeTheProgramWaits) {
    ProgramSession session(kProgram, GetParam(), fixedClock());
    const Model model(4, kSeed);
    ASSERT_TRUE(session.waitFor("How many nodes would you like? (ex 20)")) << session.seen();
    session.send("4\n");
    ASSERT_TRUE(session.waitFor(model.prompt())) << session.seen();
    session.send("1\n");
    ASSERT_TRUE(session.waitFor("The root for  1 is " + std::to_string(model.root(1)) + "..."))
        << session.seen();
    ASSERT_TRUE(session.waitFor(model.prompt())) << session.seen();
    session.send("9\n");
    ASSERT_TRUE(session.waitFor(model.prompt())) << session.seen();
    session.endInput();
    const ProgramResult result = session.wait();
    EXPECT_EQ(result.exitStatus, 0);
    if (GetParam() == ProgramSession::Console::terminal) {
        // On one screen, the refusal comes after the prompt that was refused.
        EXPECT_NE(result.out.find("9\r\nunionfind: node \"9\" is out of range"), std::string::npos)
            << result.out;
    }
}

INSTANTIATE_TEST_SUITE_P(PipesAndTerminal, PromptVisibility,
                         testing::Values(ProgramSession::Console::pipes,
                                         ProgramSession::Console::terminal),
                         [](const testing::TestParamInfo<ProgramSession::Console>& console) {
                             return console.param == ProgramSession::Console::pipes ? "Pipes"
                                                                                    : "Terminal";
                         });

}  // namespace
