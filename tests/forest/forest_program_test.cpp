// unionfind-forest as a user meets it: transcripts fed to the real binary, and the real
// pipeline from unionfind, with everything it writes compared with what it must be.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "end_to_end.hpp"

namespace {

const std::string kForest = UNIONFIND_FOREST_BINARY;
const std::string kProgram = UNIONFIND_BINARY;

const std::vector<std::pair<std::string, std::string>> kUtf8 = {{"LC_ALL", "C.UTF-8"}};

ProgramResult runForest(
    const std::string& input, const std::vector<std::string>& arguments = {},
    const std::vector<std::pair<std::string, std::string>>& environment = kUtf8) {
    ProgramRun options;
    options.input = input;
    options.arguments = arguments;
    options.environment = environment;
    return runProgram(kForest, options);
}

std::string listing(const std::string& pairs) {
    return "printParents(node#:parent#): " + pairs + "\n";
}

// A run of unionfind as a pipe saves it: each answer follows the prompts it answers.
std::string sixNodes(const std::string& lineEnd = "\n") {
    return "Union Find" + lineEnd +
           "How many nodes would you like? (ex 20)UnionFind constructor: " + "Creating 6 nodes " +
           lineEnd + "Connecting them in random ways for testing..." + lineEnd +
           "printParents(node#:parent#): 0:2, 1:5, 2:5, 3:3, 4:5, 5:5, " + lineEnd + prompt(5) +
           "The root for  0 is 5..." + lineEnd + prompt(5) + prompt(5) + "The root for  3 is 3..." +
           lineEnd + prompt(5) + "The root for  0 is 5..." + lineEnd + prompt(5) + lineEnd;
}

// The same run on a terminal, saved by `script`: the typing is echoed, lines end in \r\n, and
// the refusals of standard error stand among the lines.
std::string sixNodesAtATerminal() {
    return "Union Find\r\nHow many nodes would you like? (ex 20)6\r\nUnionFind constructor: "
           "Creating 6 nodes \r\nConnecting them in random ways for testing...\r\n"
           "printParents(node#:parent#): 0:2, 1:5, 2:5, 3:3, 4:5, 5:5, \r\n" +
           prompt(5) + "0\r\nThe root for  0 is 5...\r\n" + prompt(5) + "9\r\n" +
           "unionfind: node \"9\" is out of range; enter a node from 0 to 5\r\n" + prompt(5) +
           "3\r\nThe root for  3 is 3...\r\n" + prompt(5) + "\r\n";
}

const std::string kSixSummary =
    "nodes         6\n"
    "trees         2         expected 2.45\n"
    "largest tree  5 nodes, root 5\n"
    "deepest node  0, at depth 2\n"
    "mean depth    0.83      expected 0.86\n"
    "\n"
    "where this run falls among all the wirings of 6 nodes, each as likely:\n"
    "trees           2: mean 2.45, sd 0.98; chance of fewer 0.167, as many 0.381, more 0.453\n"
    "largest tree    5 nodes: chance of 5 or fewer 0.833\n"
    "node 0's tree   5 nodes: chance of 5 or fewer 0.833\n"
    "one-node trees  1: chance of 1 or fewer 0.735\n"
    "furthest out: a run with node 0 in a tree of 5 nodes or more happens about 1 time in 3\n"
    "chances computed to within 1e-12, then given to 3 significant digits\n"
    "\n"
    "depth   nodes       expected\n"
    "0       2           2.45\n"
    "1       3           2.26\n"
    "2       1           1.02\n"
    "3       0           0.24\n"
    "4       0           0.03\n"
    "expected: the average over unionfind's random wiring of 6 nodes, where node i's parent\n"
    "is drawn uniformly from i..5; computed exactly, then rounded to the hundredth\n";

// The same run at a terminal where "0" was typed and then Ctrl-D twice: the answer follows
// the typed word on its line, with no space between.
std::string sixNodesTypedWithoutNewline() {
    return "printParents(node#:parent#): 0:2, 1:5, 2:5, 3:3, 4:5, 5:5, \r\n" + prompt(5) +
           "0The root for  0 is 5...\r\n" + prompt(5) + "3\r\nThe root for  3 is 3...\r\n" +
           prompt(5) + "\r\n";
}

const std::string kSixDrawn =
    "3\n"
    "5\n"
    "├── 1\n"
    "├── 2\n"
    "│   └── 0\n"
    "└── 4\n"
    "\n"
    "paths from the nodes looked up to their roots:\n"
    "0 → 2 → 5\n"
    "3\n"
    "\n" +
    kSixSummary;

const std::string kSixInAscii =
    "3\n"
    "5\n"
    "|-- 1\n"
    "|-- 2\n"
    "|   `-- 0\n"
    "`-- 4\n"
    "\n"
    "paths from the nodes looked up to their roots:\n"
    "0 -> 2 -> 5\n"
    "3\n"
    "\n" +
    kSixSummary;

const std::string kTwoSummary =
    "nodes         2\ntrees         1         expected 1.50\nlargest tree  2 nodes, root 1\n"
    "deepest node  0, at depth 1\nmean depth    0.50      expected 0.25\n\n"
    "where this run falls among all the wirings of 2 nodes, each as likely:\n"
    "trees           1: mean 1.50, sd 0.50; chance of fewer 0, as many 0.5, more 0.5\n"
    "largest tree    2 nodes: chance of 2 or fewer 1\n"
    "node 0's tree   2 nodes: chance of 2 or fewer 1\n"
    "one-node trees  0: chance of 0 or fewer 0.5\n"
    "furthest out: a run with 1 tree or fewer happens about 1 time in 2\n"
    "chances computed to within 1e-12, then given to 3 significant digits\n\n"
    "depth   nodes       expected\n0       1           1.50\n1       1           0.50\n"
    "expected: the average over unionfind's random wiring of 2 nodes, where node i's parent\n"
    "is drawn uniformly from i..1; computed exactly, then rounded to the hundredth\n";

struct DrawingCase {
    const char* name;
    std::string input;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string expectedOut;
};

TEST(Forest, DrawsTheTreesThePathsAndTheSummary) {
    const std::string sixFile = ::testing::TempDir() + "six.txt";  // a transcript in a file
    const std::vector<DrawingCase> cases = {
        {"through a pipe, in a UTF-8 locale", sixNodes(), {}, kUtf8, kSixDrawn},
        {"saved at a terminal", sixNodesAtATerminal(), {}, kUtf8, kSixDrawn},
        {"lines ending in \\r\\n", sixNodes("\r\n"), {}, kUtf8, kSixDrawn},
        {"an answer right after the typed word",
         sixNodesTypedWithoutNewline(),
         {},
         kUtf8,
         kSixDrawn},
        {"asked for ASCII", sixNodes(), {"--ascii"}, kUtf8, kSixInAscii},
        {"in a locale that is not UTF-8", sixNodes(), {}, {{"LC_ALL", "C"}}, kSixInAscii},
        {"with no lookups", listing("0:1, 1:1, "), {}, kUtf8, "1\n└── 0\n\n" + kTwoSummary},
        {"one node",
         listing("0:0, ") + prompt(0) + "The root for  0 is 0...\n",
         {},
         kUtf8,
         "0\n\npaths from the nodes looked up to their roots:\n0\n\nnodes         1\n"
         "trees         1         expected 1.00\nlargest tree  1 node, root 0\n"
         "deepest node  0, at depth 0\nmean depth    0.00      expected 0.00\n\n"
         "where this run falls among all the wirings of 1 node, each as likely:\n"
         "trees           1: mean 1.00, sd 0.00; chance of fewer 0, as many 1, more 0\n"
         "largest tree    1 node: chance of 1 or fewer 1\n"
         "node 0's tree   1 node: chance of 1 or fewer 1\n"
         "one-node trees  1: chance of 1 or fewer 1\n"
         "furthest out: none; every figure is at the middle of its law\n"
         "chances computed to within 1e-12, then given to 3 significant digits\n\n"
         "depth   nodes       expected\n0       1           1.00\n"
         "expected: the average over unionfind's random wiring of 1 node, where node i's parent\n"
         "is drawn uniformly from i..0; computed exactly, then rounded to the hundredth\n"},
        {"no nodes",
         "Union Find\n" + listing("") + prompt(-1) + "\n",
         {},
         kUtf8,
         "(no nodes)\n\nnodes         0\ntrees         0\n"},
        {"numbers by the dialogue's rules",
         listing("+0:+01, 001:1, "),
         {},
         kUtf8,
         "1\n└── 0\n\n" + kTwoSummary},
        {"parents below their nodes, which unionfind never wires",
         listing("0:0, 1:0, 2:1, "),
         {},
         kUtf8,
         "0\n└── 1\n    └── 2\n\nnodes         3\ntrees         1\n"
         "largest tree  3 nodes, root 0\ndeepest node  2, at depth 2\nmean depth    1.00\n\n"
         "depth   nodes\n0       1\n1       1\n2       1\n"
         "node 1's parent lies below it, and unionfind's random wiring never puts a parent below\n"
         "its node, so its expectations and laws say nothing of this forest\n"},
        // Its last word differs, so it is no constructor's line and counts nothing.
        {"a constructor's line of some other things is passed over",
         "UnionFind constructor: Creating 3 things \n" + listing("0:1, 1:1, "),
         {},
         kUtf8,
         "1\n└── 0\n\n" + kTwoSummary},
        {"a constructor line broken after \"constructor:\" is passed over",
         "UnionFind constructor:\nCreating 3 nodes \n" + listing("0:1, 1:1, "),
         {},
         kUtf8,
         "1\n└── 0\n\n" + kTwoSummary},
        {"read from the file named", "", {sixFile}, kUtf8, kSixDrawn},
    };
    {
        std::FILE* file = std::fopen(sixFile.c_str(), "w");
        ASSERT_NE(file, nullptr);
        const std::string six = sixNodes();
        std::fwrite(six.data(), 1, six.size(), file);
        std::fclose(file);
    }
    for (const DrawingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramResult result = runForest(c.input, c.arguments, c.environment);
        EXPECT_EQ(result.out, c.expectedOut);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exitStatus, 0);
    }
    // Started with no standard input at all, the file it opens is descriptor 0.
    ProgramRun closedInput;
    closedInput.arguments = {sixFile};
    closedInput.environment = kUtf8;
    closedInput.stdinClosed = true;
    const ProgramResult result = runProgram(kForest, closedInput);
    EXPECT_EQ(result.out, kSixDrawn);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    std::remove(sixFile.c_str());
}

struct RefusalCase {
    const char* name;
    std::string input;
    std::string expectedErr;
};

TEST(Forest, RefusesATranscriptThatShowsNoForestNamingWhatAndWhere) {
    const std::string at = "unionfind-forest: standard input:";
    const std::vector<RefusalCase> cases = {
        {"no listing", "Union Find\nHow many nodes would you like? (ex 20)",
         "unionfind-forest: standard input: no parent listing: no line starts with "
         "\"printParents(node#:parent#): \"\n"},
        {"pairs out of order", "x\n" + listing("0:0, 2:2, 1:1, "),
         at + "2: the listing gives node 2 where node 1 was due\n"},
        {"a parent outside the forest", listing("0:1, 1:2, "),
         at + "1: node 1's parent 2 lies outside 0..1\n"},
        {"a negative parent", listing("0:-1, "), at + "1: node 0's parent -1 lies outside 0..0\n"},
        {"cut off in a pair", "printParents(node#:parent#): 0:1, 1:",
         at + "1: the listing is cut off in the pair of node 1\n"},
        {"cut off between pairs", "printParents(node#:parent#): 0:1, 1:1, ",
         at + "1: the listing is cut off after 2 nodes: its line does not end\n"},
        {"not a pair", listing("0:1, 1;1, "),
         at + "1: \"1;1,\" is not a pair \"node:parent,\" (node 1)\n"},
        {"a number beyond 32 bits", listing("0:2147483648, "),
         at + "1: \"2147483648\" is beyond a signed 32-bit int (node 0)\n"},
        {"a cycle", listing("0:1, 1:2, 2:0, 3:3, "),
         at + "1: the links form a cycle through node 2, which unionfind never writes\n"},
        {"an answer the listing contradicts",
         listing("0:1, 1:1, 2:2, ") + prompt(2) + "The root for  0 is 2...\n",
         at + "2: the run answered root 2 for node 0, but the listing (line 1) leads to root 1\n"},
        {"an answer for a node not listed",
         listing("0:0, ") + prompt(0) + "The root for  4 is 4...\n",
         at + "2: the run answered root 4 for node 4, a node the listing does not have (its nodes "
              "are 0..0)\n"},
        {"an answer cut off", listing("0:0, ") + prompt(0) + "The root for  0 is",
         at + "2: an answer that is not \"The root for  NODE is ROOT...\", or is cut off\n"},
        {"an answer beyond 32 bits", listing("0:0, ") + "The root for  0 is 99999999999...\n",
         at + "2: \"99999999999\" is beyond a signed 32-bit int\n"},
        {"an answer broken after \"The root for\"", listing("0:0, ") + "The root for\n0 is 0...\n",
         at + "2: an answer that is not \"The root for  NODE is ROOT...\", or is cut off\n"},
        {"an answer cut off after \"The root for \"", listing("0:0, ") + "The root for ",
         at + "2: an answer that is not \"The root for  NODE is ROOT...\", or is cut off\n"},
        {"a pair longer than a word can be", listing("0:" + std::string(4094, '0') + ",JUNK, "),
         at + "1: the pair of node 0 \"0:00000000000000000000000000000000000000...\" is longer "
              "than 4096 characters, which unionfind never writes\n"},
        {"a root longer than a word can be",
         listing("0:0, ") + "The root for  0 is " + std::string(4094, '0') + "...JUNK\n",
         at + "2: an answer's root \"0000000000000000000000000000000000000000...\" is longer "
              "than 4096 characters, which unionfind never writes\n"},
        {"text after an answer on its line", listing("0:0, ") + "The root for  0 is 0... 0\n",
         at + "2: an answer that is not \"The root for  NODE is ROOT...\", or is cut off\n"},
        {"a pair one byte longer than a word can be", listing("0:" + std::string(4094, '0') + ", "),
         at + "1: the pair of node 0 \"0:00000000000000000000000000000000000000...\" is longer "
              "than 4096 characters, which unionfind never writes\n"},
        {"an answer's node one byte longer than a word can be",
         listing("0:0, ") + "The root for  " + std::string(4097, '0') + " is 0...\n",
         at + "2: an answer's node \"0000000000000000000000000000000000000000...\" is longer "
              "than 4096 characters, which unionfind never writes\n"},
        {"a listing shorter than the run's count",
         "How many nodes would you like? (ex 20)UnionFind constructor: Creating 3 nodes \n" +
             listing("0:0, 1:1, "),
         at + "2: the run created 3 nodes, but the listing lists 2\n"},
        {"a run's count after a listing that disagrees with it",
         listing("0:0, 1:1, ") + "UnionFind constructor: Creating 3 nodes \n",
         at + "2: the run created 3 nodes, but the listing (line 1) lists 2\n"},
        {"two listings", listing("0:0, ") + listing("0:0, "),
         at + "2: a second parent listing (the first is on line 1): give the transcript of one "
              "run\n"},
    };
    // Each output refuses alike: the page and the digraph as the text drawing does.
    for (const std::vector<std::string>& output :
         std::vector<std::vector<std::string>>{{}, {"--html"}, {"--dot"}}) {
        for (const RefusalCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (output.empty() ? "" : ", " + output.front()));
            const ProgramResult result = runForest(c.input, output);
            EXPECT_EQ(result.err, c.expectedErr);
            EXPECT_EQ(result.out, "");  // nothing half-drawn
            EXPECT_EQ(result.exitStatus, 1);
        }
    }
}

// What the reader takes at its limits reads as the plain transcript does: words of the longest
// length exactly, and white space of any kind after an answer on its line.
TEST(Forest, TakesWordsOfTheLongestLengthAndWhiteSpaceAfterAnAnswer) {
    const std::string plain = listing("0:1, 1:1, ") + "The root for  0 is 1...\n";
    const std::string atTheLimits = listing("0:" + std::string(4092, '0') + "1, 1:1, ") +
                                    "The root for  " + std::string(4096, '0') + " is " +
                                    std::string(4092, '0') + "1... \t \r\n";
    for (const std::vector<std::string>& output :
         std::vector<std::vector<std::string>>{{}, {"--dot"}}) {
        SCOPED_TRACE(output.empty() ? "text" : output.front());
        const ProgramResult expected = runForest(plain, output);
        const ProgramResult result = runForest(atTheLimits, output);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, expected.out);
        EXPECT_EQ(result.exitStatus, 0);
    }
}

TEST(Forest, FollowsTheConventionsOfTheCommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        int expectedStatus;
        std::string expectedErr;
    };
    const std::vector<Case> cases = {
        {{"--bogus"},
         2,
         "unionfind-forest: unknown option \"--bogus\"; unionfind-forest --help lists the "
         "options\n"},
        {{"a.txt", "b.txt"},
         2,
         "unionfind-forest: one transcript at a time: \"b.txt\" follows \"a.txt\"\n"},
        {{"no-such-file.txt"},
         1,
         "unionfind-forest: cannot open \"no-such-file.txt\": No such file or directory\n"},
        {{"/"}, 1, "unionfind-forest: cannot read \"/\": Is a directory\n"},
        {{"--dot", "--html"},
         2,
         "unionfind-forest: --dot and --html are two different outputs: give one of them\n"},
        {{"--policies", "--html"},
         2,
         "unionfind-forest: --html and --policies are two different outputs: give one of them\n"},
        {{"--html", "--policies", "--dot"},
         2,
         "unionfind-forest: --dot, --html and --policies are different outputs: give one of "
         "them\n"},
        {{""}, 1, "unionfind-forest: cannot open \"\": No such file or directory\n"},
        {{"bad\nname\x1b[2J"},
         1,
         "unionfind-forest: cannot open \"bad\\x0aname\\x1b[2J\": No such file or directory\n"},
        // In a UTF-8 locale a printable character is shown as typed.
        {{"n\xc3\xb6-such-file.txt"},
         1,
         "unionfind-forest: cannot open \"n\xc3\xb6-such-file.txt\": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const ProgramResult result = runForest(listing("0:0, "), c.arguments);
        EXPECT_EQ(result.err, c.expectedErr);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.exitStatus, c.expectedStatus);
    }
    // And escaped where the locale's character set is ASCII.
    const ProgramResult inAscii = runForest(listing("0:0, "), {"n\xc3\xb6.txt"}, {{"LC_ALL", "C"}});
    EXPECT_EQ(inAscii.err,
              "unionfind-forest: cannot open \"n\\xc3\\xb6.txt\": No such file or directory\n");
    const ProgramResult help = runForest("", {"--help"});
    EXPECT_EQ(
        help.out,
        "Usage: unionfind-forest [OPTION]... [FILE]\n"
        "Draws the forest that a run of unionfind built, from what the run wrote to standard\n"
        "output: its parent listing and its answers. Reads FILE, or standard input when FILE is\n"
        "absent or -.\n"
        "\n"
        "  --all      draw every tree and every path, however many (by default forests of up\n"
        "             to 300 nodes, and up to 300 looked-up nodes, are drawn)\n"
        "  --ascii    draw with plain ASCII (the default where the locale is not UTF-8)\n"
        "  --dot      write the forest as a Graphviz digraph instead (dot -Tsvg draws it)\n"
        "  --html     write one self-contained web page instead, which draws the forest (the\n"
        "             paths of the lookups, then what shows most of its shape, up to 10000 nodes,\n"
        "             counting the rest; all of it with --all), answers lookups as unionfind\n"
        "             does, and plots the depths\n"
        "  --policies write instead what finding every node once, then once more, costs\n"
        "             under each find policy of the library: links followed and changed\n"
        "  -h, --help show this text and exit\n"
        "  --version  show the version and exit\n"
        "\n"
        "Example: echo 20 | unionfind | unionfind-forest\n"
        "Exit status: 0 when the forest was shown, 1 when the input was refused or could not be\n"
        "read, or the output could not be written, 2 when the command line was wrong.\n");
    EXPECT_EQ(help.exitStatus, 0);
    // "-" names standard input, alone or after "--".
    for (const std::vector<std::string>& dashes :
         std::vector<std::vector<std::string>>{{"-"}, {"--", "-"}}) {
        SCOPED_TRACE(dashes.front());
        const ProgramResult result = runForest(listing("0:1, 1:1, "), dashes);
        EXPECT_EQ(result.out.substr(0, result.out.find("\nnodes ")), "1\n\u2514\u2500\u2500 0\n");
        EXPECT_EQ(result.exitStatus, 0) << result.err;
    }
    const ProgramResult version = runForest("", {"--version"});
    EXPECT_EQ(version.out, "unionfind-forest 1.0.0\n");
    EXPECT_EQ(version.exitStatus, 0);
}

// The lines of a file of the checkout.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    EXPECT_FALSE(lines.empty()) << path << " was not read";
    return lines;
}

// The manual page and the shell's completion offer exactly the options of the usage text, and
// "--", which ends them; the page's synopsis is the usage line.
TEST(Forest, TheManualPageAndTheCompletionKeepToTheUsageText) {
    const ProgramResult help = runForest("", {"--help"});
    std::set<std::string> usage = {"--"};
    const std::regex option("(^|[ ,])(--?[a-z]+)");
    std::istringstream text(help.out);
    std::string usageLine;
    std::getline(text, usageLine);
    for (std::string line; std::getline(text, line);) {
        if (line.rfind("  -", 0) != 0) continue;
        const std::string names = line.substr(0, line.find("  ", 2));
        for (auto m = std::sregex_iterator(names.begin(), names.end(), option);
             m != std::sregex_iterator(); ++m) {
            usage.insert((*m)[2].str());
        }
    }
    ASSERT_EQ(usage.size(), 9u) << help.out;

    // In roff, a minus is "\-"; an option is named on the line after each .TP of OPTIONS.
    const std::vector<std::string> page = linesOf(MAN_PAGE_FILE);
    std::set<std::string> documented;
    std::string synopsis;
    std::string section;
    const std::regex roffOption("\\\\-(\\\\-)?([a-z]*)");
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (page[i].rfind(".SH ", 0) == 0) section = page[i].substr(4);
        if (section == "SYNOPSIS" && page[i].rfind(".SH", 0) != 0) {
            // .B and .I set their words as they are; .RI and its kind run them together.
            const bool alternating = page[i].size() > 3 && page[i][3] == ' ';
            std::string words = std::regex_replace(page[i], std::regex("^\\.[A-Z]+ |\\\\&"), "");
            words = std::regex_replace(words, std::regex("\\\\-"), "-");
            if (alternating) words = std::regex_replace(words, std::regex(" "), "");
            synopsis += (synopsis.empty() ? "" : " ") + words;
        }
        if (section == "OPTIONS" && page[i] == ".TP" && i + 1 < page.size()) {
            for (auto m = std::sregex_iterator(page[i + 1].begin(), page[i + 1].end(), roffOption);
                 m != std::sregex_iterator(); ++m) {
                documented.insert(((*m)[1].matched ? "--" : "-") + (*m)[2].str());
            }
        }
    }
    EXPECT_EQ(documented, usage);
    EXPECT_EQ("Usage: " + synopsis, usageLine);

    std::set<std::string> completed;
    for (const std::string& line : linesOf(COMPLETION_FILE)) {
        const std::size_t at = line.find("local options=\"");
        if (at == std::string::npos) continue;
        std::istringstream words(line.substr(at + 15, line.rfind('"') - at - 15));
        for (std::string word; words >> word;) completed.insert(word);
    }
    EXPECT_EQ(completed, usage);
}

TEST(Forest, WritesTheDigraphOfAnEmptyForest) {
    const ProgramResult result = runForest(listing(""), {"--dot"});
    EXPECT_EQ(
        result.out,
        "digraph forest {\n    rankdir=BT;\n    node [shape=circle, fontname=\"Helvetica\"];\n}\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
}

// The summary of n separate roots, with the expectations of n nodes written out.
std::string separateRootsSummary(int n, const std::string& trees, const std::string& meanDepth,
                                 const std::string& sd, const std::string& nodeZeroChance,
                                 const std::vector<std::string>& atDepth) {
    const std::string N = std::to_string(n);
    std::string text =
        "nodes         " + N + "\ntrees         " + N + std::string(10 - N.size(), ' ') +
        "expected " + trees + "\nlargest tree  1 node, root 0\n" +
        "deepest node  0, at depth 0\nmean depth    0.00      expected " + meanDepth +
        "\n\nwhere this run falls among all the wirings of " + N +
        " nodes, each as likely:\ntrees           " + N + ": mean " + trees + ", sd " + sd +
        "; chance of fewer 1, as many < 1e-12, more 0\n"
        "largest tree    1 node: chance of 1 or fewer < 1e-12\n"
        "node 0's tree   1 node: chance of 1 or fewer " +
        nodeZeroChance + "\none-node trees  " + N + ": chance of " + N +
        " or fewer 1\nfurthest out: a run with " + N +
        " trees or more happens less than 1 time in a trillion\n"
        "chances computed to within 1e-12, then given to 3 significant digits\n"
        "\ndepth   nodes       expected\n";
    for (std::size_t d = 0; d < atDepth.size(); ++d) {
        const std::string depth = std::to_string(d);
        const std::string nodes = d == 0 ? N : "0";
        text.append(depth).append(8 - depth.size(), ' ').append(nodes);
        text.append(12 - nodes.size(), ' ').append(atDepth[d]).append("\n");
    }
    return text + "expected: the average over unionfind's random wiring of " + N +
           " nodes, where node i's parent\nis drawn uniformly from i.." + std::to_string(n - 1) +
           "; computed " + (n <= 25 ? "exactly" : "to within about 1e-12") +
           ", then rounded to the hundredth\n";
}

// Past 300 nodes, or 300 lookups, the drawing is left to --all; the summary is not.
TEST(Forest, DrawsALargeForestOnlyWhenAskedTo) {
    const std::string summary300 =
        separateRootsSummary(300, "6.28", "4.30", "2.15", "0.00333",
                             {"6.28", "18.92", "36.58", "51.30", "55.85", "49.28", "36.32", "22.86",
                              "12.51", "6.03", "2.59", "1.00", "0.35", "0.11", "0.03", "0.01"});
    const std::string summary301 =
        separateRootsSummary(301, "6.29", "4.31", "2.16", "0.00332",
                             {"6.29", "18.94", "36.64", "51.42", "56.02", "49.46", "36.48", "22.98",
                              "12.58", "6.07", "2.61", "1.01", "0.35", "0.11", "0.03", "0.01"});
    auto run = [](int nodes, int lookedUp, const std::vector<std::string>& arguments) {
        std::string pairs;
        std::string lookups;
        for (int x = 0; x < nodes; ++x) {
            pairs += std::to_string(x) + ":" + std::to_string(x) + ", ";
            if (x < lookedUp) {
                lookups += prompt(nodes - 1) + "The root for  " + std::to_string(x) + " is " +
                           std::to_string(x) + "...\n";
            }
        }
        return runForest(listing(pairs) + lookups, arguments);
    };
    auto eachNode = [](int nodes) {
        std::string lines;
        for (int x = 0; x < nodes; ++x) lines += std::to_string(x) + "\n";
        return lines;
    };
    const std::string paths = "\npaths from the nodes looked up to their roots:\n";
    const std::string notDrawn =
        "301 nodes are more than 300 to draw; unionfind-forest --all draws them anyway\n";
    const std::string notListed =
        "301 nodes are more than 300 to list; unionfind-forest --all lists them anyway\n";
    struct Case {
        int nodes;
        int lookedUp;
        std::vector<std::string> arguments;
        std::string out;
    };
    const std::vector<Case> cases = {
        {300, 300, {}, eachNode(300) + paths + eachNode(300) + "\n" + summary300},
        {301, 300, {}, notDrawn + paths + eachNode(300) + "\n" + summary301},
        {301, 301, {}, notDrawn + paths + notListed + "\n" + summary301},
        {301, 301, {"--all"}, eachNode(301) + paths + eachNode(301) + "\n" + summary301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nodes) + " nodes, " + std::to_string(c.lookedUp) +
                     " looked up" + (c.arguments.empty() ? "" : ", --all"));
        const ProgramResult result = run(c.nodes, c.lookedUp, c.arguments);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exitStatus, 0);
    }
}

// The mean depth is the depths' sum over the count, rounded to the hundredth from that exact
// ratio, halves up: 57 / 200 is 0.285, which a double holds as 0.28499999...
TEST(Forest, RoundsTheMeanDepthFromItsExactRatio) {
    struct Case {
        int nodes;
        int atDepthOne;  // the first nodes, each under the last node
        std::string shown;
    };
    const std::vector<Case> cases = {
        {200, 57, "0.29"}, {8, 1, "0.13"}, {3, 1, "0.33"}, {400, 2, "0.01"}, {400, 1, "0.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.atDepthOne) + " of " + std::to_string(c.nodes));
        std::string pairs;
        for (int x = 0; x < c.nodes; ++x) {
            pairs +=
                std::to_string(x) + ":" + std::to_string(x < c.atDepthOne ? c.nodes - 1 : x) + ", ";
        }
        const ProgramResult result = runForest(listing(pairs));
        EXPECT_NE(result.out.find("\nmean depth    " + c.shown + " "), std::string::npos)
            << result.out.substr(result.out.find("nodes  "));
        EXPECT_EQ(result.exitStatus, 0);
    }
}

// A picture that may be slow to open is written all the same, with one line saying so, and
// only past its threshold.
TEST(Forest, WarnsOfSlowPicturesOnlyPastTheirThresholds) {
    auto separateRoots = [](int nodes) {
        std::string pairs;
        for (int x = 0; x < nodes; ++x) pairs += std::to_string(x) + ":" + std::to_string(x) + ", ";
        return listing(pairs);
    };
    struct Case {
        int nodes;
        std::vector<std::string> arguments;
        std::string opening;
        std::string err;
    };
    const std::vector<Case> cases = {
        {300, {"--dot"}, "digraph forest {\n", ""},
        {301,
         {"--dot"},
         "digraph forest {\n",
         "unionfind-forest: the forest has 301 nodes, more than 300: Graphviz may take long to "
         "lay them all out\n"},
        {10000, {"--html", "--all"}, "<!doctype html>\n", ""},
        {10001, {"--html"}, "<!doctype html>\n", ""},
        {10001,
         {"--html", "--all"},
         "<!doctype html>\n",
         "unionfind-forest: the page draws all 10001 nodes, more than 10000: it takes about "
         "{MB} MB, and a browser may be slow to open it\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nodes) + " nodes, " + c.arguments.front() +
                     (c.arguments.size() > 1 ? " " + c.arguments.back() : ""));
        const ProgramResult result = runForest(separateRoots(c.nodes), c.arguments);
        // The size said is the page's own, in tenths of a megabyte.
        std::string err = c.err;
        if (const std::size_t at = err.find("{MB}"); at != std::string::npos) {
            const long long tenths = (static_cast<long long>(result.out.size()) + 50'000) / 100'000;
            err.replace(at, 4, std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
        }
        EXPECT_EQ(result.err, err);
        EXPECT_EQ(result.out.rfind(c.opening, 0), 0u);
        EXPECT_EQ(result.exitStatus, 0);
    }
}

// What finding every node costs under each find policy, for a chain 0 -> 1 -> 2 -> 3 -> 4 and
// 5 under 4, counted by hand from the policies' definitions.
TEST(Forest, TellsWhatFindingEveryNodeCostsUnderEachFindPolicy) {
    const ProgramResult result = runForest(
        listing("0:1, 1:2, 2:3, 3:4, 4:4, 5:4, ") + "The root for  0 is 4...\n", {"--policies"});
    EXPECT_EQ(result.out,
              "every node found in ascending order, then every node again, under each find "
              "policy,\nfrom the forest as listed (6 nodes):\n\n"
              "             first pass         second pass\n"
              "find policy  followed  changed  followed  changed\n"
              "none         11        0        11        0\n"
              "compression  16        3        10        0\n"
              "halving      6         3        5         1\n"
              "splitting    9         4        6         1\n"
              "\nfollowed: the moves of the finds' walks from a node to another (a halving jump "
              "is one, and\ncompression walks up to the root, then again while it points the "
              "path at it); changed: the\nparents written with a new value. Counted by the "
              "library's UnionFind::find.\n"
              "compression followed more links than none: on a forest this shallow, its second "
              "walk up\neach path costs more than the shortening saves.\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
    // A chain of ten: compression's second walk pays for itself at once, and no note says
    // otherwise.
    const ProgramResult chain =
        runForest(listing("0:1, 1:2, 2:3, 3:4, 4:5, 5:6, 6:7, 7:8, 8:9, 9:9, "), {"--policies"});
    EXPECT_NE(chain.out.find("\nnone         45 "), std::string::npos) << chain.out;
    EXPECT_EQ(chain.out.find("compression followed more"), std::string::npos) << chain.out;
    const ProgramResult refused = runForest(listing("0:1, 1:0, "), {"--policies"});
    EXPECT_EQ(refused.err,
              "unionfind-forest: standard input:1: the links form a cycle through node 1, which "
              "unionfind never writes\n");
    EXPECT_EQ(refused.out, "");
}

// The size a page drawn whole says it takes is within 10% of what it writes, for real runs.
TEST(Forest, SaysHowLargeAPageDrawnWholeIsWithinATenth) {
    for (const int nodes : {20000, 100000}) {
        SCOPED_TRACE(std::to_string(nodes) + " nodes");
        ProgramRun run;
        run.input = std::to_string(nodes) + "\n0\n" + std::to_string(nodes / 2) + "\n";
        run.environment = fixedClock();
        const ProgramResult result = runForest(runProgram(kProgram, run).out, {"--html", "--all"});
        const std::string about = "it takes about ";
        const std::size_t at = result.err.find(about);
        ASSERT_NE(at, std::string::npos) << result.err;
        const double said = std::stod(result.err.substr(at + about.size())) * 1e6;
        const auto written = static_cast<double>(result.out.size());
        EXPECT_NEAR(said / written, 1.0, 0.1) << said << " bytes said, " << written << " written";
    }
}

// A listing of one chain, node i under node i + 1, and lookups of its first nodes.
std::string chain(int nodes, int lookups) {
    std::string pairs;
    for (int x = 0; x < nodes; ++x) {
        pairs += std::to_string(x) + ":" + std::to_string(x == nodes - 1 ? x : x + 1) + ", ";
    }
    std::string text = listing(pairs);
    for (int x = 0; x < lookups; ++x) {
        text += "The root for  " + std::to_string(x) + " is " + std::to_string(nodes - 1) + "...\n";
    }
    return text;
}

// A chain as long as a stack could never hold a call per link.
TEST(Forest, MeasuresAChainOfAMillionLinksWithoutRecursion) {
    constexpr int kNodes = 1'000'000;
    const std::string input = chain(kNodes, 1);
    const ProgramResult result = runForest(input);
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("deepest node  0, at depth 999999\n"), std::string::npos);
    EXPECT_NE(result.out.find("largest tree  1000000 nodes, root 999999\n"), std::string::npos);
    EXPECT_NE(result.out.find("\n64+     999936      0.00\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.exitStatus, 0);
    const ProgramResult dot = runForest(input, {"--dot"});
    EXPECT_EQ(dot.exitStatus, 0);
    EXPECT_NE(dot.out.find("    999998 -> 999999 [color=\"#2171b5\", penwidth=2];\n"),
              std::string::npos);
}

// A chain deeper than the depths counted one by one: the whole summary, every row of it, and
// its drawing, whose rows past 64 levels say their depth instead of standing behind an
// indentation as long as the chain.
TEST(Forest, SummarisesAndDrawsAChainDeeperThanTheDepthsCountedOneByOne) {
    const std::vector<std::string> expectedAtDepth = {
        "4.83", "10.86", "15.27", "15.21", "11.49", "6.89", "3.38", "1.39", "0.49", "0.15", "0.04",
        "0.01", "0.00",  "0.00",  "0.00",  "0.00",  "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
        "0.00", "0.00",  "0.00",  "0.00",  "0.00",  "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
        "0.00", "0.00",  "0.00",  "0.00",  "0.00",  "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
        "0.00", "0.00",  "0.00",  "0.00",  "0.00",  "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
        "0.00", "0.00",  "0.00",  "0.00",  "0.00",  "0.00", "0.00", "0.00", "0.00"};
    std::string rows;
    for (std::size_t d = 0; d < expectedAtDepth.size(); ++d) {
        const std::string depth = std::to_string(d);
        rows +=
            depth + std::string(8 - depth.size(), ' ') + "1           " + expectedAtDepth[d] + "\n";
    }
    const ProgramResult result = runForest(chain(70, 0), {"--all"}, {{"LC_ALL", "C"}});
    std::string drawing = "69\n";
    for (int d = 1; d < 70; ++d) {
        drawing += (d <= 64 ? std::string(4 * static_cast<std::size_t>(d - 1), ' ')
                            : "depth " + std::to_string(d) + " ") +
                   "`-- " + std::to_string(69 - d) + "\n";
    }
    EXPECT_EQ(result.out, drawing +
                              "\nnodes         70\n"
                              "trees         1         expected 4.83\n"
                              "largest tree  70 nodes, root 69\n"
                              "deepest node  0, at depth 69\n"
                              "mean depth    34.50     expected 2.90\n"
                              "\nwhere this run falls among all the wirings of 70 nodes, each as "
                              "likely:\n"
                              "trees           1: mean 4.83, sd 1.79; chance of fewer 0, as many "
                              "0.0143, more 0.986\n"
                              "largest tree    70 nodes: chance of 70 or fewer 1\n"
                              "node 0's tree   70 nodes: chance of 70 or fewer 1\n"
                              "one-node trees  0: chance of 0 or fewer 0.368\n"
                              "furthest out: a run with a largest tree of 70 nodes or more "
                              "happens about 1 time in 70\n"
                              "chances computed to within 1e-12, then given to 3 significant "
                              "digits\n"
                              "\ndepth   nodes       expected\n" +
                              rows +
                              "64+     6           0.00\n"
                              "expected: the average over unionfind's random wiring of 70 nodes, "
                              "where node i's parent\n"
                              "is drawn uniformly from i..69; computed to within about 1e-12, "
                              "then rounded to the hundredth\n");
    EXPECT_EQ(result.exitStatus, 0);

    // Twenty thousand levels: the deep rows are as short as the shallow ones, none lost.
    const ProgramResult deep = runForest(chain(20'000, 0), {"--all"}, {{"LC_ALL", "C"}});
    std::string deepDrawing = "19999\n";
    for (int d = 1; d < 20'000; ++d) {
        deepDrawing += (d <= 64 ? std::string(4 * static_cast<std::size_t>(d - 1), ' ')
                                : "depth " + std::to_string(d) + " ") +
                       "`-- " + std::to_string(19'999 - d) + "\n";
    }
    EXPECT_EQ(deep.out.substr(0, deep.out.find("\nnodes ")), deepDrawing);
}

// What the default mode writes is bounded by what it reads: a long path is shown by its first
// nodes, the count of the links left out, and its root; --all shows it whole.
TEST(Forest, ShortensLongPathsUnlessAskedForThemWhole) {
    const std::string input = chain(1'000'000, 300);
    const ProgramResult result = runForest(input, {}, {{"LC_ALL", "C"}});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_LT(result.out.size(), input.size() / 10);
    EXPECT_NE(
        result.out.find("\n0 -> 1 -> 2 -> 3 -> 4 -> 5 -> 6 -> 7 -> 8 -> 9 -> 10 -> 11 -> 12 -> "
                        "13 -> 14 -> 15 -> 16 -> 17 -> 18 -> 19 -> 20 -> 21 -> 22 ... 999977 "
                        "links ... 999999\n"),
        std::string::npos);
    // 24 nodes are shown whole; of 25, the one before the root is left out.
    const ProgramResult shortChain = runForest(chain(25, 2), {}, {{"LC_ALL", "C"}});
    EXPECT_NE(
        shortChain.out.find("\n1 -> 2 -> 3 -> 4 -> 5 -> 6 -> 7 -> 8 -> 9 -> 10 -> 11 -> 12 -> "
                            "13 -> 14 -> 15 -> 16 -> 17 -> 18 -> 19 -> 20 -> 21 -> 22 -> 23 "
                            "-> 24\n"),
        std::string::npos)
        << shortChain.out;
    EXPECT_NE(shortChain.out.find("\n0 -> 1 -> 2 -> 3 -> 4 -> 5 -> 6 -> 7 -> 8 -> 9 -> 10 -> 11 -> "
                                  "12 -> 13 -> 14 -> 15 -> 16 -> 17 -> 18 -> 19 -> 20 -> 21 -> 22 "
                                  "... 2 links ... 24\n"),
              std::string::npos);
    const ProgramResult whole = runForest(chain(30, 1), {"--all"}, {{"LC_ALL", "C"}});
    EXPECT_NE(whole.out.find("-> 27 -> 28 -> 29\n"), std::string::npos) << whole.out;
}

// Once standard output fails, nothing more is worked out for it: ten thousand whole paths of a
// million links each would take minutes, and the run is over at once.
TEST(Forest, StopsAtTheFirstWriteThatFails) {
    ProgramRun options;
    options.input = chain(1'000'000, 10'000);
    options.arguments = {"--all"};
    options.stdoutPath = "/dev/full";
    const ProgramResult result = runProgram(kForest, options);
    EXPECT_EQ(result.err,
              "unionfind-forest: cannot write standard output: No space left on device\n");
    EXPECT_EQ(result.exitStatus, 1);
}

// A run that memory may run short for, and what it says when it does not.
struct MemoryCase {
    const char* name;
    std::string program;
    std::string (*input)();  // made when the case runs: the listings are large
    std::vector<std::string> arguments;
    int nodes;            // what a message past the reading names
    std::string warns;    // on standard error of a run that does its work
    bool limited = true;  // tried under address-space limits too (the others: slow there)
};

std::string threeMillionSingleNodes() {
    std::string listed = listing("");
    listed.pop_back();
    for (int x = 0; x < 3'000'000; ++x)
        listed += std::to_string(x) + ":" + std::to_string(x) + ", ";
    return listed + "\n";
}

std::string millionNodeChain() {
    return chain(1'000'000, 1);
}

const std::vector<MemoryCase>& memoryCases() {
    static const std::vector<MemoryCase> cases = {
        {"the forest of 3,000,000 nodes", kForest, threeMillionSingleNodes, {}, 3'000'000, ""},
        {"a chain of 1,000,000 drawn whole", kForest, millionNodeChain, {"--all"}, 1'000'000, ""},
        {"the page of a chain of 1,000,000",
         kForest,
         millionNodeChain,
         {"--html"},
         1'000'000,
         "",
         false},
        {"the digraph of a chain of 1,000,000",
         kForest,
         millionNodeChain,
         {"--dot"},
         1'000'000,
         "unionfind-forest: the forest has 1000000 nodes, more than 300: Graphviz may take long "
         "to lay them all out\n",
         false},
        {"unionfind with 100 nodes", kProgram, [] { return std::string("100\n5\n"); }, {}, 100, ""},
        {"unionfind with 3,000,000 nodes",
         kProgram,
         [] { return std::string("3000000\n"); },
         {},
         3'000'000,
         ""},
    };
    return cases;
}

// The cases by index, each a test of its own, as each runs its programs a hundred times.
std::vector<std::size_t> memoryCaseIndices(bool limitedOnly) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < memoryCases().size(); ++i) {
        if (memoryCases()[i].limited || !limitedOnly) indices.push_back(i);
    }
    return indices;
}

std::string memoryCaseName(const ::testing::TestParamInfo<std::size_t>& info) {
    std::string name;
    for (const char ch : std::string(memoryCases()[info.param].name)) {
        if (std::isalnum(static_cast<unsigned char>(ch)) != 0) {
            name += ch;
        } else if (ch == ' ') {
            name += '_';
        }
    }
    return name;
}

class MemoryLack : public ::testing::TestWithParam<std::size_t> {};
class MemoryLackUnderALimit : public ::testing::TestWithParam<std::size_t> {};

INSTANTIATE_TEST_SUITE_P(Forest, MemoryLack, ::testing::ValuesIn(memoryCaseIndices(false)),
                         memoryCaseName);
INSTANTIATE_TEST_SUITE_P(Forest, MemoryLackUnderALimit,
                         ::testing::ValuesIn(memoryCaseIndices(true)), memoryCaseName);

// A run that memory ran short for ends with status 1 and one line saying so; unionfind-forest
// names the step it was at and, once the listing is read, the forest's own count of nodes, and
// writes nothing on standard output.
void expectTheLackTold(const MemoryCase& c, const ProgramResult& result) {
    ASSERT_EQ(result.exitStatus, 1) << result.err;
    const bool oneLine = !result.err.empty() && result.err.find('\n') == result.err.size() - 1;
    EXPECT_TRUE(oneLine) << result.err;
    const bool saysMemory = result.err.find(": out of memory ") != std::string::npos ||
                            result.err.find("which could not be had") != std::string::npos;
    EXPECT_TRUE(saysMemory) << result.err;
    if (c.program != kForest) {
        static const std::regex dialogueMessage(
            "unionfind: (out of memory (at start: its blocks for input and output \\(64 KiB "
            "each\\) could not be had|while answering: a prompt, a message or a word could not "
            "be held)|cannot build ([0-9]+) nodes: they need ([0-9]+) bytes of memory, which "
            "could not be had)\n");
        std::smatch named;
        ASSERT_TRUE(std::regex_match(result.err, named, dialogueMessage)) << result.err;
        if (named[3].matched) {
            EXPECT_EQ(named[3].str(), std::to_string(c.nodes));
            EXPECT_EQ(named[4].str(), std::to_string(8LL * c.nodes));
        }
        return;
    }
    EXPECT_EQ(result.out, "");  // nothing half-drawn
    static const std::regex forestMessage(
        "unionfind-forest: out of memory (at start: its blocks for input and output could not be "
        "had|while reading the listing, after [0-9]+ nodes|while (measuring the forest|preparing "
        "the drawing|writing the drawing|writing the page|preparing the digraph|writing the "
        "digraph) of ([0-9]+) nodes)\n");
    std::smatch named;
    ASSERT_TRUE(std::regex_match(result.err, named, forestMessage)) << result.err;
    if (named[3].matched) {
        EXPECT_EQ(named[3].str(), std::to_string(c.nodes)) << result.err;
    }
}

// However little memory there is, neither program aborts: each either does its work or says in
// one line what it could not have. (Under the sanitizers, whose allocators reserve far more
// address space than any of these limits, this cannot be tried.)
TEST_P(MemoryLackUnderALimit, BothProgramsSayWhatMemoryTheyLackInsteadOfAborting) {
    if (UNIONFIND_SANITIZED) GTEST_SKIP() << "address-space limits and sanitizers do not mix";
    const MemoryCase& c = memoryCases()[GetParam()];
    const std::string input = c.input();
    auto runWithin = [&c, &input](rlim_t kib) {
        ProgramRun options;
        options.input = input;
        options.arguments = c.arguments;
        options.environment = fixedClock();
        options.addressSpaceLimit = kib * 1024;
        return runProgram(c.program, options);
    };
    constexpr int kLoads = 127;  // the status of a program too large even to be loaded
    // The least memory in which the program is loaded, to 4 KiB, and then a band above it
    // in steps small enough to meet each of its small allocations failing in turn; then the
    // least in which it does its work, and limits spread up to it, which meet the large
    // allocations of each stage of the work failing.
    rlim_t tooLittle = 1024;
    rlim_t enough = 1 << 20;
    while (enough - tooLittle > 4) {
        const rlim_t middle = (tooLittle + enough) / 2;
        (runWithin(middle).exitStatus == kLoads ? tooLittle : enough) = middle;
    }
    rlim_t refused = enough;
    rlim_t works = rlim_t{1} << 22;
    while (works - refused > 64) {
        const rlim_t middle = (refused + works) / 2;
        (runWithin(middle).exitStatus == 0 ? works : refused) = middle;
    }
    std::vector<rlim_t> limits;
    for (rlim_t limit = enough; limit < enough + 400; limit += 8) limits.push_back(limit);
    for (int step = 1; step < 32; ++step) {
        limits.push_back(enough + (works - enough) * static_cast<rlim_t>(step) / 32);
    }
    int refusals = 0;
    for (const rlim_t limit : limits) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(limit) + " KiB");
        const ProgramResult result = runWithin(limit);
        ASSERT_EQ(result.signal, 0) << result.err;
        if (result.exitStatus == kLoads) continue;  // the loader's own margins vary
        if (result.exitStatus == 0) {
            EXPECT_EQ(result.err, c.warns);
            continue;
        }
        expectTheLackTold(c, result);
        ++refusals;
    }
    EXPECT_GT(refusals, 0) << c.name << ": loaded in " << enough << " KiB and never refused";
}

// Each large allocation of a run failing in turn, wherever it stands: the lack is told in one
// line, and only then, after any warning that promised output. (The sanitizers bring an
// allocator of their own, which the failing one cannot stand in for.)
TEST_P(MemoryLack, EachLargeAllocationThatFailsIsTold) {
    if (UNIONFIND_SANITIZED) GTEST_SKIP() << "the sanitizers' allocator cannot be replaced";
    const MemoryCase& c = memoryCases()[GetParam()];
    const std::string input = c.input();
    // Past the run's last large allocation, every run works; an allocation that the C++
    // library makes for itself at start may fail with no harm done.
    int worked = 0;  // in a row
    for (int turn = 0; turn < 120 && worked < 3; ++turn) {
        SCOPED_TRACE(std::string(c.name) + ", allocation " + std::to_string(turn) + " failing");
        ProgramRun options;
        options.input = input;
        options.arguments = c.arguments;
        options.environment = fixedClock();
        options.environment[0].second += std::string(":") + FAILING_ALLOCATION_LIBRARY;
        options.environment.emplace_back("UNIONFIND_TEST_FAILING_ALLOCATION", std::to_string(turn));
        const ProgramResult result = runProgram(c.program, options);
        ASSERT_EQ(result.signal, 0) << result.err;
        worked = result.exitStatus == 0 ? worked + 1 : 0;
        if (result.exitStatus == 0) {
            EXPECT_EQ(result.err, c.warns);
        } else {
            expectTheLackTold(c, result);
        }
    }
    EXPECT_EQ(worked, 3) << c.name << " never did its work";
}

TEST(Forest, WritesADigraphWithRootsAndLookedUpPathsSetApart) {
    const ProgramResult result = runForest(sixNodes(), {"--dot"});
    EXPECT_EQ(result.out,
              "digraph forest {\n"
              "    rankdir=BT;\n"
              "    node [shape=circle, fontname=\"Helvetica\"];\n"
              "    0 [style=filled, fillcolor=\"#6baed6\"];\n"
              "    2 [style=filled, fillcolor=\"#deebf7\"];\n"
              "    3 [shape=doublecircle, style=filled, fillcolor=\"#6baed6\"];\n"
              "    5 [shape=doublecircle, style=filled, fillcolor=\"#deebf7\"];\n"
              "    0 -> 2 [color=\"#2171b5\", penwidth=2];\n"
              "    1 -> 5;\n"
              "    2 -> 5 [color=\"#2171b5\", penwidth=2];\n"
              "    4 -> 5;\n"
              "    { rank=max; 3; 5; }\n"
              "}\n");
    EXPECT_EQ(result.exitStatus, 0);
}

// The real pipeline: every node is drawn once, and each path follows the listed parents to
// the root that the run answered.
// A transcript in a file is read and measured on every core the program may run on, and what
// it writes is byte for byte what it writes held to one core: the summary of a run large
// enough to be read in parts, and the refusal of the same run with a fault where a part
// begins or ends.
TEST(Forest, ReadsALargeFileOnEveryCoreAsOnOne) {
    constexpr int kNodes = 300'000;
    ProgramRun run;
    run.input = std::to_string(kNodes) + "\n7\n299999\n123456\n";
    run.environment = fixedClock();
    const ProgramResult transcript = runProgram(kProgram, run);
    ASSERT_EQ(transcript.exitStatus, 0);
    const std::string& text = transcript.out;
    // Where the program's parts begin: the listing's bytes cut evenly, one part a core.
    cpu_set_t mask;
    CPU_ZERO(&mask);
    ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    const auto cores = static_cast<std::size_t>(CPU_COUNT(&mask));
    const std::string header = "printParents(node#:parent#):";
    const std::size_t from = text.find(header) + header.size();
    const std::size_t partStart = from + (text.size() - from) / std::max<std::size_t>(cores, 2);
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> options;
    };
    std::vector<Case> cases = {{"as unionfind wrote it", text, {}},
                               {"its page", text, {"--html"}},
                               {"its policies", text, {"--policies"}}};
    for (std::size_t at = partStart - 2; at <= partStart + 2; ++at) {
        const std::string where = " at byte " + std::to_string(at);
        cases.push_back({"a letter" + where, std::string(text).replace(at, 1, "x"), {}});
        cases.push_back({"cut off" + where, text.substr(0, at), {}});
    }
    cases.push_back(
        {"a wrong answer", std::string(text).replace(text.rfind("is ") + 3, 1, "1"), {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InputFile file(c.text);
        ProgramRun onEveryCore;
        onEveryCore.arguments = c.options;
        onEveryCore.arguments.push_back(file.path);
        ProgramRun onOneCore = onEveryCore;
        onOneCore.cpus = 1;
        const ProgramResult every = runProgram(kForest, onEveryCore);
        const ProgramResult one = runProgram(kForest, onOneCore);
        EXPECT_EQ(every.exitStatus, one.exitStatus);
        EXPECT_EQ(every.err, one.err);
        EXPECT_TRUE(every.out == one.out);
        if (c.text == text) {
            EXPECT_EQ(every.exitStatus, 0) << every.err;
            EXPECT_NE(every.out.find("300000"), std::string::npos);
        } else {
            EXPECT_EQ(every.exitStatus, 1);
        }
    }
}

// A run that announces far more nodes than its listing holds is read in parts with room made
// ready for the nodes the listing can hold, not for the count announced: refused as before,
// far short of the 8 GiB the count would take.
TEST(Forest, AnnouncedCountMakesReadyNoMoreThanTheListingCanHold) {
    std::string text =
        "UnionFind constructor: Creating 2147483647 nodes \nprintParents(node#:parent#): ";
    for (int x = 0; x < 300'000; ++x) text += std::to_string(x) + ":" + std::to_string(x) + ", ";
    text += "\n";
    const InputFile file(text);
    ProgramRun options;
    options.arguments = {file.path};
    const ProgramResult result = runProgram(kForest, options);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("the run created 2147483647 nodes, but the listing lists 300000"),
              std::string::npos)
        << result.err;
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    // 8 GiB were made ready before. AddressSanitizer's shadow of the room reserved for the
    // count takes 1 GiB of its own, so the bound is 2 GiB.
    constexpr long kMostKiB = 2048L * 1024;
    EXPECT_LT(children.ru_maxrss, kMostKiB);
}

TEST(Forest, DrawsWhatUnionfindWroteThroughAPipe) {
    constexpr int kNodes = 40;
    ProgramRun run;
    run.input = std::to_string(kNodes) + "\n";
    for (int node = 0; node < kNodes; ++node) run.input += std::to_string(node) + "\n";
    run.environment = fixedClock();
    const ProgramResult transcript = runProgram(kProgram, run);
    ASSERT_EQ(transcript.exitStatus, 0);
    const std::vector<int> parents = listedParents(transcript.out).value();
    ASSERT_EQ(parents.size(), static_cast<std::size_t>(kNodes));
    std::vector<int> answered;
    for (std::size_t at = 0; (at = transcript.out.find("is ", at)) != std::string::npos; at += 3) {
        answered.push_back(std::stoi(transcript.out.substr(at + 3)));
    }
    ASSERT_EQ(answered.size(), static_cast<std::size_t>(kNodes));

    const ProgramResult drawn = runForest(transcript.out, {}, {{"LC_ALL", "C"}});
    ASSERT_EQ(drawn.exitStatus, 0) << drawn.err;
    std::istringstream lines(drawn.out);
    std::vector<int> timesDrawn(kNodes, 0);
    std::string line;
    while (std::getline(lines, line) && !line.empty()) {
        ++timesDrawn.at(
            static_cast<std::size_t>(std::stoi(line.substr(line.find_first_of("0123456789")))));
    }
    EXPECT_EQ(timesDrawn, std::vector<int>(kNodes, 1));
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "paths from the nodes looked up to their roots:");
    for (int node = 0; node < kNodes; ++node) {
        ASSERT_TRUE(std::getline(lines, line));
        std::vector<int> path;
        std::istringstream steps(line);
        for (std::string step; steps >> step;) {
            if (step != "->") path.push_back(std::stoi(step));
        }
        EXPECT_EQ(path.front(), node) << line;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            EXPECT_EQ(path[i + 1], parents.at(static_cast<std::size_t>(path[i]))) << line;
        }
        EXPECT_EQ(path.back(), answered[static_cast<std::size_t>(node)]) << line;
    }
    EXPECT_TRUE(std::getline(lines, line) && line.empty());
    EXPECT_TRUE(std::getline(lines, line) && line == "nodes         40") << line;
}

}  // namespace
