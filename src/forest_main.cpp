// unionfind-forest: draws the forest that a run of unionfind built, from what the run wrote.

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>
#include <vector>

#include "descriptors.hpp"
#include "forest_drawing.hpp"
#include "forest_shape.hpp"
#include "messages.hpp"
#include "transcript.hpp"
#include "word_reader.hpp"

namespace unionfind {
namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = Messages::kFailureStatus;
constexpr int kMisuse = 2;
constexpr std::string_view kProgram = "unionfind-forest";

// Forests and lists of lookups up to this size are drawn whole unless --all says otherwise:
// about as many lines as a terminal's scrollback holds comfortably.
constexpr std::size_t kDrawnByDefault = 300;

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
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Example: echo 20 | unionfind | unionfind-forest\n"
    "Exit status: 0 when the forest was shown, 1 when the input was refused or could not be\n"
    "read, or the output could not be written, 2 when the command line was wrong.\n";

struct Options {
    bool all = false;
    bool ascii = false;
    bool dot = false;
    std::optional<std::string> file;  // standard input when absent or "-"
};

bool localeIsUtf8() {
    if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
    const std::string_view codeset = nl_langinfo(CODESET);
    return codeset == "UTF-8" || codeset == "utf8";
}

struct Streams {
    OutputBuffer& out;
    Messages& messages;

    int finish(int status) { return messages.finish(status); }
};

// Reads, checks and shows one transcript.
int showForest(const Options& options, Streams& streams) {
    const bool fromFile = options.file && *options.file != "-";
    const std::string name = fromFile ? *options.file : "standard input";
    int fd = STDIN_FILENO;
    if (fromFile) {
        fd = ::open(options.file->c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            streams.messages.tell("cannot open " + name + ": " + std::strerror(errno));
            return kFailure;
        }
    }
    Transcript transcript;
    WordReader in(fd, streams.out);
    std::optional<TranscriptError> error = TranscriptReader(in).read(transcript);
    if (fromFile) ::close(fd);
    if (in.failed()) {
        streams.messages.tell("cannot read " + name + ": " + std::strerror(in.error()));
        return kFailure;
    }
    if (streams.out.failed()) return streams.finish(kFailure);
    ForestShape shape;
    if (!error) error = checkAndMeasure(transcript, shape);
    if (error) {
        const std::string where =
            error->line == 0 ? name : name + ":" + std::to_string(error->line);
        streams.messages.tell(where + ": " + error->message);
        return kFailure;
    }

    const std::vector<int> lookedUp = lookedUpNodes(transcript);
    OutputBuffer& out = streams.out;
    if (options.dot) {
        writeDot(transcript.parents, lookedUp, out);
        return streams.finish(kSuccess);
    }
    const Glyphs& glyphs = options.ascii || !localeIsUtf8() ? kAscii : kBoxDrawing;
    if (options.all || transcript.parents.size() <= kDrawnByDefault) {
        if (transcript.parents.empty()) out.print("(no nodes)\n");
        drawTrees(transcript.parents, glyphs, out);
    } else {
        out.print(shape.nodes, " nodes are more than ", static_cast<int>(kDrawnByDefault),
                  " to draw; unionfind-forest --all draws them anyway\n");
    }
    if (!lookedUp.empty()) {
        out.print("\npaths from the nodes looked up to their roots:\n");
        if (options.all || lookedUp.size() <= kDrawnByDefault) {
            drawPaths(transcript.parents, lookedUp, glyphs, out);
        } else {
            out.print(static_cast<int>(lookedUp.size()), " nodes are more than ",
                      static_cast<int>(kDrawnByDefault),
                      " to list; unionfind-forest --all lists them anyway\n");
        }
    }
    out.print('\n');
    writeSummary(shape, out);
    return streams.finish(kSuccess);
}

// The options and the file named, or the status to end with at once.
std::optional<int> readCommandLine(int argc, char** argv, Options& options, Streams& streams) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "--help" || argument == "-h") {
                streams.out.print(kUsage);
                return streams.finish(kSuccess);
            } else if (argument == "--version") {
                streams.out.print("unionfind-forest " UNIONFIND_VERSION "\n");
                return streams.finish(kSuccess);
            } else if (argument == "--all") {
                options.all = true;
            } else if (argument == "--ascii") {
                options.ascii = true;
            } else if (argument == "--dot") {
                options.dot = true;
            } else {
                streams.messages.tell("unknown option " + shown(argument) +
                                      "; unionfind-forest --help lists the options");
                return kMisuse;
            }
        } else if (options.file) {
            streams.messages.tell("one transcript at a time: " + shown(argument) + " follows " +
                                  shown(*options.file));
            return kMisuse;
        } else {
            options.file = std::string(argument);
        }
    }
    return std::nullopt;
}

}  // namespace
}  // namespace unionfind

int main(int argc, char** argv) {
    unionfind::OutputBuffer out(unionfind::descriptorSink(STDOUT_FILENO));
    unionfind::Messages messages(unionfind::kProgram, out);
    unionfind::Streams streams{out, messages};
    unionfind::Options options;
    if (const std::optional<int> status =
            unionfind::readCommandLine(argc, argv, options, streams)) {
        return messages.exitStatus(*status);
    }
    return messages.exitStatus(unionfind::showForest(options, streams));
}
