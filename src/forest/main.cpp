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
#include <variant>
#include <vector>

#include "common/descriptors.hpp"
#include "common/exit_status.hpp"
#include "common/messages.hpp"
#include "common/quoting.hpp"
#include "common/word_reader.hpp"
#include "forest/command_line.hpp"
#include "forest/draw/dot_output.hpp"
#include "forest/draw/page/forest_page.hpp"
#include "forest/draw/policy_table.hpp"
#include "forest/draw/summary.hpp"
#include "forest/draw/text_drawing.hpp"
#include "forest/measure/forest_shape.hpp"
#include "forest/measure/lookups.hpp"
#include "forest/measure/policy_costs.hpp"
#include "forest/measure/random_wiring.hpp"
#include "forest/read/transcript_reader.hpp"

namespace unionfind {
namespace {

// Blocks of input as large as this, the pairs of a listing being read a block at a time.
constexpr std::size_t kReadBlockSize = std::size_t{1} << 20;

// A descriptor that this program opened, and closes.
struct OpenFile {
    // A negative value means that nothing was opened. Standard input is read without being stored
    // here, so it is not closed by the destructor.
    int fd = -1;
    OpenFile() = default;
    // Two copies would close the same descriptor twice, and the second close could hit a file
    // opened since under that number.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// A transcript read, checked and measured: what every output is made from.
struct CheckedForest {
    // The depths in shape and lookedUp were measured on this transcript's parents, so the
    // transcript must not change after readForest has filled the three.
    Transcript transcript;
    ForestShape shape;
    std::vector<LookedUp> lookedUp;
    int nodes() const { return shape.nodes; }
};

// Opens, reads, checks and measures the transcript named: the forest, or, once what went wrong
// is told, the status to end with.
[[nodiscard]] MadeOrEnd<CheckedForest> readForest(const Options& options, const std::string& name,
                                                  RunStreams& streams) {
    // Declared before the reader that uses its descriptor, so it is destroyed after it, on every
    // way out of the function.
    OpenFile file;
    // No file named, or a name of "-", means standard input.
    if (options.file && *options.file != "-") {
        file.fd = ::open(options.file->c_str(), O_RDONLY | O_CLOEXEC);
        if (file.fd < 0) {
            streams.messages.tell("cannot open " + name + ": " + std::strerror(errno));
            return ExitStatus::failure;
        }
    }
    Messages::Doing reading(streams.messages, "while reading the listing, after", 0);
    WordReader in(file.fd >= 0 ? file.fd : STDIN_FILENO, streams.out, kReadBlockSize);
    // Thrown rather than returned, so that main's handler tells it like any other lack of memory.
    if (in.failed()) throw std::bad_alloc();  // its block could not be had
    TranscriptReader reader(in);
    std::variant<Transcript, TranscriptError> read;
    // The note of what is being done began with a count of 0. It is brought up to the nodes read
    // so far before the exception goes on, so that the message can say how far the reading came.
    try {
        read = reader.read();
    } catch (const std::bad_alloc&) {
        reading.nodesNow(static_cast<int>(reader.nodesRead()));
        throw;
    }
    // A failed read is looked at before the reader's own verdict, since input that breaks off
    // halfway can also look like a malformed transcript, and the message should name the real
    // cause.
    if (in.failed()) return streams.messages.readFailure(name, in.error());
    // The reader was handed the output as well, so the output may have failed during the reading;
    // the run then ends with nothing told here.
    if (streams.out.failed()) return ExitStatus::failure;
    auto refuse = [&](const TranscriptError& error) {
        const std::string where = error.line == 0 ? name : name + ":" + std::to_string(error.line);
        streams.messages.tell(where + ": " + error.message);
        return ExitStatus::failure;
    };
    if (const auto* error = std::get_if<TranscriptError>(&read)) return refuse(*error);
    CheckedForest forest;
    // The transcript is moved out, not copied, as it can be large. From here on only
    // forest.transcript holds it, and the measuring below must use that one.
    forest.transcript = std::get<Transcript>(std::move(read));
    const Messages::Doing measuring(streams.messages, "while measuring the forest of",
                                    static_cast<int>(forest.transcript.parents.size()));
    const MeasuredOrError measured = checkAndMeasure(forest.transcript);
    if (const auto* error = std::get_if<TranscriptError>(&measured)) return refuse(*error);
    const auto& [shape, lookupDepths] = std::get<MeasuredForest>(measured);
    forest.shape = shape;
    // Needs the depths that the check has just measured, so it comes after the last refusal.
    forest.lookedUp = lookedUpNodes(forest.transcript, lookupDepths);
    return forest;
}

// The warning of a large digraph comes once the writing can no longer fail for memory.
[[nodiscard]] ExitStatus writeDigraph(const CheckedForest& forest, RunStreams& streams) {
    const Messages::Doing preparing(streams.messages, "while preparing the digraph of",
                                    forest.nodes());
    // Made before the warning below, because it takes memory: if that fails, the lack of memory is
    // told without a warning about a digraph that never comes.
    const LookupMarks marks(forest.transcript.parents, forest.lookedUp);
    if (forest.transcript.parents.size() > kDrawnByDefault) {
        streams.messages.tell("the forest has " + std::to_string(forest.nodes()) +
                              " nodes, more than " + std::to_string(kDrawnByDefault) +
                              ": Graphviz may take long to lay them all out");
    }
    const Messages::Doing writing(streams.messages, "while writing the digraph of", forest.nodes());
    writeDot(forest.transcript.parents, marks, streams.out);
    return ExitStatus::success;
}

// A size in megabytes, rounded to a tenth below 10 MB and to a whole one from there, so that
// the figure is within a few percent of the size.
std::string megabytesOf(long long bytes) {
    // Adding half a unit before the whole-number division rounds to the nearest: 1,234,567 bytes
    // are 12 tenths, written 1.2. 9,960,000 bytes round to 100 tenths and so go the other way,
    // giving 10 and not 10.0.
    const long long tenths = (bytes + 50'000) / 100'000;
    if (tenths >= 100) return std::to_string((bytes + 500'000) / 1'000'000);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// The page is made in full before the warning, which needs its approximate size, and before any of
// it is written. The warning comes only when all nodes are asked for and they exceed
// kDrawnOnAPage.
[[nodiscard]] ExitStatus writePage(const CheckedForest& forest, const std::string& name, bool all,
                                   RunStreams& streams) {
    const int N = forest.nodes();
    const Messages::Doing preparing(streams.messages, "while preparing the drawing of", N);
    const WiringExpectation expected = expectedOfRandomWiring(N, ForestShape::kDepthsCounted);
    const ForestPage page(name, forest.transcript, forest.shape, expected, forest.lookedUp,
                          kDrawnOnAPage, all);
    if (all && forest.transcript.parents.size() > kDrawnOnAPage) {
        streams.messages.tell("the page draws all " + std::to_string(N) + " nodes, more than " +
                              std::to_string(kDrawnOnAPage) + ": it takes about " +
                              megabytesOf(page.approximateBytes()) +
                              " MB, and a browser may be slow to open it");
    }
    const Messages::Doing writing(streams.messages, "while writing the page of", N);
    page.write(streams.out);
    return ExitStatus::success;
}

// What finding every node costs under each find policy.
[[nodiscard]] ExitStatus writePolicies(const CheckedForest& forest, RunStreams& streams) {
    // The finds are all run and counted before the table is begun, each step under its own note,
    // so that a lack of memory is told for the step it struck.
    const Messages::Doing finding(streams.messages, "while finding every node of", forest.nodes());
    const std::vector<PolicyCost> costs =
        costOfFindingEveryNode(forest.transcript.parents, forest.shape);
    const Messages::Doing writing(streams.messages, "while writing the costs of", forest.nodes());
    writePolicyTable(costs, forest.nodes(), streams.out);
    return ExitStatus::success;
}

// The trees, the paths of the lookups, and the summary.
[[nodiscard]] ExitStatus writeText(const CheckedForest& forest, const Options& options,
                                   RunStreams& streams) {
    const std::vector<int>& parents = forest.transcript.parents;
    const std::vector<LookedUp>& lookedUp = forest.lookedUp;
    const Messages::Doing preparing(streams.messages, "while preparing the drawing of",
                                    forest.nodes());
    // Both choices are constants that last for the whole program, which matters because
    // TreeDrawing keeps a reference to the glyphs. Box drawing needs a UTF-8 locale; without one
    // the drawing falls back to ASCII even if that was not asked for.
    const Glyphs& glyphs = options.ascii || !localeIsUtf8() ? kAscii : kBoxDrawing;
    const bool treesDrawn = options.all || parents.size() <= kDrawnByDefault;
    // Optional because a forest too large to draw gets no drawing, and then its child lists take
    // no memory. It is filled here, ahead of the first output, since its constructor takes all the
    // memory it needs.
    std::optional<TreeDrawing> trees;
    if (treesDrawn) trees.emplace(parents, forest.shape.greatestDepth, glyphs);
    // Printed last but made now, for the same reason.
    const std::string summary = summaryText(
        forest.shape, expectedOfRandomWiring(forest.nodes(), ForestShape::kDepthsCounted));

    const Messages::Doing writing(streams.messages, "while writing the drawing of", forest.nodes());
    OutputBuffer& out = streams.out;
    if (treesDrawn) {
        // An empty forest is within the limit, so its drawing exists, but it has no root to write;
        // this line stands in its place.
        if (parents.empty()) out.print("(no nodes)\n");
        trees->write(out);
    } else {
        out.print(forest.nodes(), " nodes are more than ", kDrawnByDefault,
                  " to draw; unionfind-forest --all draws them anyway\n");
    }
    if (!lookedUp.empty()) {
        out.print("\npaths from the nodes looked up to their roots:\n");
        // The limit is applied to the number of lookups, apart from the number of nodes, so a
        // forest too large to draw can still have its few paths listed. Asking for all lifts this
        // limit and also has each path written whole.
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
[[nodiscard]] ExitStatus showForest(const Options& options, RunStreams& streams) {
    // This name is for messages and the page only; the file is opened by the name in the options,
    // not by the form made to be shown.
    const std::string name =
        options.file && *options.file != "-" ? shown(*options.file) : "standard input";
    const MadeOrEnd<CheckedForest> read = readForest(options, name, streams);
    if (const auto* status = std::get_if<ExitStatus>(&read)) return *status;
    const CheckedForest& forest = std::get<CheckedForest>(read);
    // The first of these options that is set decides the output, and text is written when none is.
    if (options.dot) return writeDigraph(forest, streams);
    if (options.html) return writePage(forest, name, options.all, streams);
    if (options.policies) return writePolicies(forest, streams);
    return writeText(forest, options, streams);
}

}  // namespace
}  // namespace unionfind

int main(int argc, char** argv) {
    using unionfind::exitCode;
    using unionfind::kForestProgramName;
    constexpr std::string_view kNoBlocks =
        "at start: its blocks for input and output could not be had";
    // Called before the command line is read, since both the words shown in messages and
    // localeIsUtf8 later depend on it.
    std::setlocale(LC_CTYPE, "");  // the character set of the drawing and of words shown
    // Two levels of handlers: the outer one covers the time before the messages can be used, the
    // inner one the work itself.
    try {
        unionfind::OutputBuffer out(unionfind::descriptorSink(STDOUT_FILENO));
        unionfind::Messages messages(kForestProgramName, out);
        // Both may lack their memory without throwing, so they are asked. The report does not go
        // through messages, which may be the very thing that is not ready.
        if (out.failed() || !messages.ready()) {
            return exitCode(unionfind::reportOutOfMemory(kForestProgramName, kNoBlocks));
        }
        unionfind::RunStreams streams{out, messages};
        const unionfind::MadeOrEnd<unionfind::Options> options =
            unionfind::readCommandLine(argc, argv, streams);
        // A status in place of options means that the run ends here. It still passes through
        // messages.end, as every ending does once the messages are ready.
        if (const auto* status = std::get_if<unionfind::ExitStatus>(&options)) {
            return exitCode(messages.end(*status));
        }
        // Stands outside the inner try, so it is still alive when the handler runs, while the
        // notes made inside showForest are gone by then.
        const unionfind::Messages::Doing starting(messages, "while reading the command line", 0);
        try {
            return exitCode(messages.end(
                unionfind::showForest(std::get<unionfind::Options>(options), streams)));
        } catch (const std::bad_alloc&) {
            return exitCode(messages.outOfMemoryWhileDoing());
        }
    } catch (const std::bad_alloc&) {
        // The output and the messages are already destroyed when this handler runs, so only the
        // report that needs neither can be used.
        return exitCode(unionfind::reportOutOfMemory(kForestProgramName, kNoBlocks));
    }
}
