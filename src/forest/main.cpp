// unionfind-forest: draws the forest that a run of unionfind built, from what the run wrote.

#include <fcntl.h>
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

#include "common/descriptors.hpp"
#include "common/exit_status.hpp"
#include "common/messages.hpp"
#include "common/quoting.hpp"
#include "common/word_reader.hpp"
#include "forest/command_line.hpp"
#include "forest/draw/dot_output.hpp"
#include "forest/draw/page/forest_page.hpp"
#include "forest/draw/summary.hpp"
#include "forest/draw/text_drawing.hpp"
#include "forest/measure/forest_shape.hpp"
#include "forest/measure/lookups.hpp"
#include "forest/measure/random_wiring.hpp"
#include "forest/read/transcript_reader.hpp"

namespace unionfind {
namespace {

// Blocks of input as large as this, the pairs of a listing being read a block at a time.
constexpr std::size_t kReadBlockSize = std::size_t{1} << 20;

// A descriptor that this program opened, and closes.
struct OpenFile {
    int fd = -1;
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// What the program is doing, and on how many nodes: what a message names should memory run out.
struct Stage {
    std::string_view doing;
    int nodes;
};

// A transcript read, checked and measured: what every output is made from.
struct CheckedForest {
    Transcript transcript;
    ForestShape shape;
    std::vector<LookedUp> lookedUp;
    int nodes() const { return shape.nodes; }
};

// Opens, reads, checks and measures the transcript named; what goes wrong is told, and the
// status to end with returned.
std::optional<ExitStatus> readForest(const Options& options, const std::string& name,
                                     RunStreams& streams, Stage& stage, CheckedForest& forest) {
    OpenFile file;
    if (options.file && *options.file != "-") {
        file.fd = ::open(options.file->c_str(), O_RDONLY | O_CLOEXEC);
        if (file.fd < 0) {
            streams.messages.tell("cannot open " + name + ": " + std::strerror(errno));
            return ExitStatus::failure;
        }
    }
    Transcript& transcript = forest.transcript;
    stage = {"while reading the listing, after", 0};
    WordReader in(file.fd >= 0 ? file.fd : STDIN_FILENO, streams.out, kReadBlockSize);
    if (in.failed()) throw std::bad_alloc();  // its block could not be had
    std::optional<TranscriptError> error;
    try {
        error = TranscriptReader(in).read(transcript);
    } catch (const std::bad_alloc&) {
        stage.nodes = static_cast<int>(transcript.parents.size());
        throw;
    }
    if (in.failed()) return streams.messages.readFailure(name, in.error());
    if (streams.out.failed()) return ExitStatus::failure;
    stage = {"while measuring the forest of", static_cast<int>(transcript.parents.size())};
    if (!error) error = checkAndMeasure(transcript, forest.shape);
    if (error) {
        const std::string where =
            error->line == 0 ? name : name + ":" + std::to_string(error->line);
        streams.messages.tell(where + ": " + error->message);
        return ExitStatus::failure;
    }
    forest.lookedUp = lookedUpNodes(transcript);
    return std::nullopt;
}

// The warning of a large digraph comes once the writing can no longer fail for memory.
ExitStatus writeDigraph(const CheckedForest& forest, RunStreams& streams, Stage& stage) {
    stage = {"while preparing the digraph of", forest.nodes()};
    const LookupMarks marks(forest.transcript.parents, forest.lookedUp);
    if (forest.transcript.parents.size() > kDrawnByDefault) {
        streams.messages.tell("the forest has " + std::to_string(forest.nodes()) +
                              " nodes, more than " + std::to_string(kDrawnByDefault) +
                              ": Graphviz may take long to lay them all out");
    }
    stage = {"while writing the digraph of", forest.nodes()};
    writeDot(forest.transcript.parents, marks, streams.out);
    return ExitStatus::success;
}

ExitStatus writePage(CheckedForest& forest, const std::string& name, bool all, RunStreams& streams,
                     Stage& stage) {
    const int N = forest.nodes();
    stage = {"while preparing the drawing of", N};
    const WiringExpectation expected = expectedOfRandomWiring(N, ForestShape::kDepthsCounted);
    const ForestPage page(name, forest.transcript, forest.shape, expected, forest.lookedUp,
                          kDrawnOnAPage, all);
    if (all && forest.transcript.parents.size() > kDrawnOnAPage) {
        const long long megabytes = (page.approximateBytes() + 500'000) / 1'000'000;
        streams.messages.tell("the page draws all " + std::to_string(N) + " nodes, more than " +
                              std::to_string(kDrawnOnAPage) + ": it takes about " +
                              std::to_string(megabytes) +
                              " MB, and a browser may be slow to open it");
    }
    stage = {"while writing the page of", N};
    page.write(streams.out);
    return ExitStatus::success;
}

// The trees, the paths of the lookups, and the summary.
ExitStatus writeText(const CheckedForest& forest, const Options& options, RunStreams& streams,
                     Stage& stage) {
    const std::vector<int>& parents = forest.transcript.parents;
    const std::vector<LookedUp>& lookedUp = forest.lookedUp;
    stage = {"while preparing the drawing of", forest.nodes()};
    const Glyphs& glyphs = options.ascii || !localeIsUtf8() ? kAscii : kBoxDrawing;
    const bool treesDrawn = options.all || parents.size() <= kDrawnByDefault;
    std::optional<TreeDrawing> trees;
    if (treesDrawn) trees.emplace(parents, forest.shape.greatestDepth, glyphs);
    const std::string summary = summaryText(
        forest.shape, expectedOfRandomWiring(forest.nodes(), ForestShape::kDepthsCounted));

    stage = {"while writing the drawing of", forest.nodes()};
    OutputBuffer& out = streams.out;
    if (treesDrawn) {
        if (parents.empty()) out.print("(no nodes)\n");
        trees->write(out);
    } else {
        out.print(forest.nodes(), " nodes are more than ", kDrawnByDefault,
                  " to draw; unionfind-forest --all draws them anyway\n");
    }
    if (!lookedUp.empty()) {
        out.print("\npaths from the nodes looked up to their roots:\n");
        if (options.all || lookedUp.size() <= kDrawnByDefault) {
            drawPaths(parents, lookedUp, options.all, glyphs, out);
        } else {
            out.print(lookedUp.size(), " nodes are more than ", kDrawnByDefault,
                      " to list; unionfind-forest --all lists them anyway\n");
        }
    }
    out.print('\n', summary);
    return ExitStatus::success;
}

// Reads, checks and shows one transcript. Everything that takes memory is had before the
// first byte goes out, so that a lack of it is told in one line, with nothing half-drawn.
ExitStatus showForest(const Options& options, RunStreams& streams, Stage& stage) {
    const std::string name =
        options.file && *options.file != "-" ? shown(*options.file) : "standard input";
    CheckedForest forest;
    if (const std::optional<ExitStatus> failed =
            readForest(options, name, streams, stage, forest)) {
        return *failed;
    }
    if (options.dot) return writeDigraph(forest, streams, stage);
    if (options.html) return writePage(forest, name, options.all, streams, stage);
    return writeText(forest, options, streams, stage);
}

}  // namespace
}  // namespace unionfind

int main(int argc, char** argv) {
    using unionfind::exitCode;
    using unionfind::kForestProgramName;
    constexpr std::string_view kNoBlocks =
        "at start: its blocks for input and output could not be had";
    std::setlocale(LC_CTYPE, "");  // the character set of the drawing and of words shown
    try {
        unionfind::OutputBuffer out(unionfind::descriptorSink(STDOUT_FILENO));
        unionfind::Messages messages(kForestProgramName, out);
        if (out.failed() || !messages.ready()) {
            return exitCode(unionfind::reportOutOfMemory(kForestProgramName, kNoBlocks));
        }
        unionfind::RunStreams streams{out, messages};
        unionfind::Options options;
        if (const std::optional<unionfind::ExitStatus> status =
                unionfind::readCommandLine(argc, argv, options, streams)) {
            return exitCode(messages.end(*status));
        }
        unionfind::Stage stage{"while reading the command line", 0};
        try {
            return exitCode(messages.end(unionfind::showForest(options, streams, stage)));
        } catch (const std::bad_alloc&) {
            return exitCode(messages.outOfMemory(stage.doing, ' ', stage.nodes, " nodes"));
        }
    } catch (const std::bad_alloc&) {
        return exitCode(unionfind::reportOutOfMemory(kForestProgramName, kNoBlocks));
    }
}
