// unionfind-forest: draws the forest that a run of unionfind built, from what the run wrote.

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>
#include <utility>
#include <vector>

#include "descriptors.hpp"
#include "forest_drawing.hpp"
#include "forest_page.hpp"
#include "forest_shape.hpp"
#include "messages.hpp"
#include "random_wiring.hpp"
#include "transcript.hpp"
#include "word_reader.hpp"

namespace unionfind {
namespace {

constexpr std::string_view kProgram = "unionfind-forest";

// Forests and lists of lookups up to this size are drawn whole unless --all says otherwise:
// about as many lines as a terminal's scrollback holds comfortably.
constexpr std::size_t kDrawnByDefault = 300;

// A page draws trees of up to this many nodes in all unless --all says otherwise: a browser
// lays out and pans ten thousand nodes without a pause.
constexpr std::size_t kDrawnOnAPage = 10000;

// Blocks of input as large as this, the pairs of a listing being read a block at a time.
constexpr std::size_t kReadBlockSize = std::size_t{1} << 20;

// The limits of 300 and 10000 are written out in this text, not taken from kDrawnByDefault and
// kDrawnOnAPage, so a change to either constant has to be made here as well.
constexpr std::string_view kUsage =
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
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Example: echo 20 | unionfind | unionfind-forest\n"
    "Exit status: 0 when the forest was shown, 1 when the input was refused or could not be\n"
    "read, or the output could not be written, 2 when the command line was wrong.\n";

// Filled by readCommandLine. Once that returns no status, dot and html are not both set. ascii
// matters only to the text drawing, since the other two outputs return before the glyphs are
// chosen.
struct Options {
    bool all = false;
    bool ascii = false;
    bool dot = false;
    bool html = false;
    std::optional<std::string> file;  // standard input when absent or "-"
};

// Adopts the environment's character type for the whole process first, because a C program starts
// in the "C" locale and nl_langinfo would describe that one. If the environment names a locale
// that cannot be set, the answer is false and the drawing falls back to ASCII.
bool localeIsUtf8() {
    if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
    const std::string_view codeset = nl_langinfo(CODESET);
    return codeset == "UTF-8" || codeset == "utf8";
}

// Borrows both objects from main, which owns them and keeps them alive while showForest and
// readCommandLine run.
struct Streams {
    OutputBuffer& out;
    Messages& messages;

    int finish(int status) { return messages.finish(status); }
};

// A descriptor that this program opened, and closes.
struct OpenFile {
    // -1 stands for nothing to close. Standard input is never stored here, so it is left open.
    int fd = -1;
    OpenFile() = default;
    // A copy would close the same descriptor a second time, perhaps after the number had been
    // given to another file.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// What the program is doing, and on how many nodes: what a message names should memory run out.
struct Stage {
    // A view, so it must refer to text that outlives the stage; string literals do. The text runs
    // on into the count, as in "while measuring the forest of 5000 nodes".
    std::string_view doing;
    int nodes;
};

// Reads, checks and shows one transcript. Everything that takes memory is had before the
// first byte goes out, so that a lack of it is told in one line, with nothing half-drawn.
int showForest(const Options& options, Streams& streams, Stage& stage) {
    // A lone "-" reaches this point as a file name, because readCommandLine takes it for an
    // operand and not an option.
    const bool fromFile = options.file && *options.file != "-";
    const std::string name = fromFile ? shown(*options.file) : "standard input";
    OpenFile file;
    if (fromFile) {
        file.fd = ::open(options.file->c_str(), O_RDONLY | O_CLOEXEC);
        if (file.fd < 0) {
            streams.messages.tell("cannot open " + name + ": " + std::strerror(errno));
            return kFailure;
        }
    }
    Transcript transcript;
    // Set before the reader asks for its block, so that a failure there is already told as one of
    // reading, after 0 nodes.
    stage = {"while reading the listing, after", 0};
    WordReader in(fromFile ? file.fd : STDIN_FILENO, streams.out, kReadBlockSize);
    // Before anything has been read, a failure can be turned into bad_alloc, which main reports
    // together with the current stage.
    if (in.failed()) throw std::bad_alloc();  // its block could not be had
    std::optional<TranscriptError> error;
    try {
        error = TranscriptReader(in).read(transcript);
    } catch (const std::bad_alloc&) {
        // The transcript is declared outside the try block, so the parents gathered so far can
        // still be counted here, before the exception goes on to main.
        stage.nodes = static_cast<int>(transcript.parents.size());
        throw;
    }
    // Looked at before error, so that a read that broke off is reported as such and not as a
    // complaint about the text it cut short.
    if (in.failed()) {
        streams.messages.tell("cannot read " + name + ": " + std::strerror(in.error()));
        return kFailure;
    }
    // The reader was handed the output too, so the output may have failed by now; there is then no
    // point in measuring.
    if (streams.out.failed()) return streams.finish(kFailure);
    const int N = static_cast<int>(transcript.parents.size());
    stage = {"while measuring the forest of", N};
    ForestShape shape;
    std::vector<Place> places;
    // Runs only when the reader found nothing wrong, so the report below serves both kinds of
    // error and tells the earlier one. The places are asked for only with --html, as the page
    // alone uses them.
    if (!error) error = checkAndMeasure(transcript, shape, options.html ? &places : nullptr);
    if (error) {
        const std::string where =
            error->line == 0 ? name : name + ":" + std::to_string(error->line);
        streams.messages.tell(where + ": " + error->message);
        return kFailure;
    }

    stage = {"while preparing the drawing of", N};
    const std::vector<LookedUp> lookedUp = lookedUpNodes(transcript);
    OutputBuffer& out = streams.out;
    // Exactly 300 nodes are still drawn; 301 are past the threshold.
    const bool pastThreshold = transcript.parents.size() > kDrawnByDefault;
    // The threshold brings only a warning here: the digraph is written in full whatever its size,
    // and no summary follows it.
    if (options.dot) {
        if (pastThreshold) {
            streams.messages.tell("the forest has " + std::to_string(N) + " nodes, more than " +
                                  std::to_string(kDrawnByDefault) +
                                  ": Graphviz may take long to lay them all out");
        }
        writeDot(transcript.parents, lookedUp, out);
        return streams.finish(kSuccess);
    }
    if (options.html) {
        // The page keeps references to transcript, shape and expected, so expected is a named
        // local that lives until the page has been written. The places are moved in because
        // nothing here needs them afterwards.
        const WiringExpectation expected = expectedOfRandomWiring(N, ForestShape::kDepthsCounted);
        const ForestPage page(name, transcript, shape, expected, std::move(places), lookedUp,
                              kDrawnOnAPage, options.all);
        if (options.all && transcript.parents.size() > kDrawnOnAPage) {
            const long long megabytes = (page.approximateBytes() + 500'000) / 1'000'000;
            streams.messages.tell("the page draws all " + std::to_string(N) + " nodes, more than " +
                                  std::to_string(kDrawnOnAPage) + ": it takes about " +
                                  std::to_string(megabytes) +
                                  " MB, and a browser may be slow to open it");
        }
        stage = {"while writing the page of", N};
        page.write(out);
        return streams.finish(kSuccess);
    }
    // The locale is consulted only when --ascii was not given.
    const Glyphs& glyphs = options.ascii || !localeIsUtf8() ? kAscii : kBoxDrawing;
    const bool treesDrawn = options.all || !pastThreshold;
    // Made only when the trees will be drawn, and ahead of the first print, so that its memory is
    // had in time. The use of trees below depends on the same flag.
    std::optional<TreeDrawing> trees;
    if (treesDrawn) trees.emplace(transcript.parents, shape.greatestDepth, glyphs);
    // Printed last but composed here, since building strings takes memory and output has not
    // begun.
    const std::string summary =
        summaryText(shape, expectedOfRandomWiring(N, ForestShape::kDepthsCounted));

    stage = {"while writing the drawing of", N};
    if (treesDrawn) {
        // An empty forest is below the threshold, so it takes this branch, and trees holds a value
        // even then.
        if (transcript.parents.empty()) out.print("(no nodes)\n");
        trees->write(out);
    } else {
        out.print(shape.nodes, " nodes are more than ", static_cast<int>(kDrawnByDefault),
                  " to draw; unionfind-forest --all draws them anyway\n");
    }
    if (!lookedUp.empty()) {
        out.print("\npaths from the nodes looked up to their roots:\n");
        // The lookups are measured against the limit on their own. A forest of 5000 nodes with 3
        // looked up has its trees withheld but its paths drawn.
        if (options.all || lookedUp.size() <= kDrawnByDefault) {
            drawPaths(transcript.parents, lookedUp, options.all, glyphs, out);
        } else {
            out.print(static_cast<int>(lookedUp.size()), " nodes are more than ",
                      static_cast<int>(kDrawnByDefault),
                      " to list; unionfind-forest --all lists them anyway\n");
        }
    }
    out.print('\n', summary);
    return streams.finish(kSuccess);
}

// The options and the file named, or the status to end with at once.
std::optional<int> readCommandLine(int argc, char** argv, Options& options, Streams& streams) {
    // Set by "--", after which an argument that begins with a dash is taken as the file's name.
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The size test lets "-" through as the name for standard input, and keeps an empty
        // argument from being indexed.
        if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "--help" || argument == "-h") {
                // Acts at once, so arguments after --help are not looked at, while a mistake
                // before it has already ended the loop.
                streams.out.print(kUsage);
                return streams.finish(kSuccess);
            } else if (argument == "--version") {
                // The macro has to expand to a string literal, as it is joined with its neighbours
                // when compiled.
                streams.out.print("unionfind-forest " UNIONFIND_VERSION "\n");
                return streams.finish(kSuccess);
            } else if (argument == "--all") {
                options.all = true;
            } else if (argument == "--ascii") {
                options.ascii = true;
            } else if (argument == "--dot") {
                options.dot = true;
            } else if (argument == "--html") {
                options.html = true;
            } else {
                streams.messages.tell("unknown option " + shown(argument) +
                                      "; unionfind-forest --help lists the options");
                return kMisuse;
            }
        } else if (options.file) {
            // "-" counts as a file as well, so "- run.txt" is refused just as two names are.
            streams.messages.tell("one transcript at a time: " + shown(argument) + " follows " +
                                  shown(*options.file));
            return kMisuse;
        } else {
            options.file = std::string(argument);
        }
    }
    // Checked after the loop, so the order of the two options does not matter, and --help or
    // --version given with both still wins.
    if (options.dot && options.html) {
        streams.messages.tell("--dot and --html are two different outputs: give one of them");
        return kMisuse;
    }
    // No status means that the options are complete and showForest should run.
    return std::nullopt;
}

}  // namespace
}  // namespace unionfind

int main(int argc, char** argv) {
    using unionfind::kProgram;
    try {
        // Declared ahead of messages and streams, which are given it, so that it is destroyed
        // after them.
        unionfind::OutputBuffer out(unionfind::descriptorSink(STDOUT_FILENO));
        unionfind::Messages messages(kProgram, out);
        // Both blocks are checked before any use. The report goes through a free function because
        // messages itself may be what is not ready.
        if (out.failed() || !messages.ready()) {
            return unionfind::reportOutOfMemory(
                kProgram, "at start: its blocks for input and output could not be had");
        }
        unionfind::Streams streams{out, messages};
        unionfind::Options options;
        if (const std::optional<int> status =
                unionfind::readCommandLine(argc, argv, options, streams)) {
            return messages.exitStatus(*status);
        }
        // Lives outside the inner try block, so that the handler can read the stage showForest had
        // reached when memory ran out.
        unionfind::Stage stage{"while reading the command line", 0};
        try {
            return messages.exitStatus(unionfind::showForest(options, streams, stage));
        } catch (const std::bad_alloc&) {
            return messages.outOfMemory(stage.doing, ' ', stage.nodes, " nodes");
        }
    } catch (const std::bad_alloc&) {
        // Reached when memory runs out before there is a stage to name: while the streams are made
        // or the command line is read.
        return unionfind::reportOutOfMemory(
            kProgram, "at start: its blocks for input and output could not be had");
    }
}
