// Reading unionfind-forest's command line, and its usage text.

#include "forest/command_line.hpp"

#include <string>
#include <vector>

#include "common/quoting.hpp"

namespace unionfind {

// Turns the argument list into Options, or into the status the program is to end with at once, and
// holds the help text. readCommandLine goes through the arguments a single time, left to right, so
// the first help request, version request or mistake it meets ends the reading, whatever stands
// after it. What the user asked to see goes to streams.out, complaints to streams.messages. The
// usage text takes its limits from the constants in the header, so changing one of those changes
// the help with it.
std::string usageText() {
    const std::string drawn = std::to_string(kDrawnByDefault);
    return "Usage: unionfind-forest [OPTION]... [FILE]\n"
           "Draws the forest that a run of unionfind built, from what the run wrote to standard\n"
           "output: its parent listing and its answers. Reads FILE, or standard input when FILE "
           "is\nabsent or -.\n"
           "\n"
           "  --all      draw every tree and every path, however many (by default forests of up\n"
           "             to " +
           drawn + " nodes, and up to " + drawn +
           " looked-up nodes, are drawn)\n"
           "  --ascii    draw with plain ASCII (the default where the locale is not UTF-8)\n"
           "  --dot      write the forest as a Graphviz digraph instead (dot -Tsvg draws it)\n"
           "  --html     write one self-contained web page instead, which draws the forest (the\n"
           "             paths of the lookups, then what shows most of its shape, up to " +
           std::to_string(kDrawnOnAPage) +
           " nodes,\n"
           "             counting the rest; all of it with --all), answers lookups as unionfind\n"
           "             does, and plots the depths\n"
           "  --policies write instead what finding every node once, then once more, costs\n"
           "             under each find policy of the library: links followed and changed\n"
           "  -h, --help show this text and exit\n"
           "  --version  show the version and exit\n"
           "\n"
           "Example: echo 20 | unionfind | unionfind-forest\n"
           "Exit status: 0 when the forest was shown, 1 when the input was refused or could not "
           "be\nread, or the output could not be written, 2 when the command line was wrong.\n";
}

MadeOrEnd<Options> readCommandLine(int argc, char** argv, RunStreams& streams) {
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The size test comes first: it keeps an empty argument from being indexed, and it lets a
        // lone "-" through to the file branch below.
        if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            if (argument == "--") {
                // After this the rest are file names even with a dash in front: "-- --all" names a
                // file called --all.
                optionsEnded = true;
            } else if (argument == "--help" || argument == "-h") {
                streams.out.print(usageText());
                return ExitStatus::success;
            } else if (argument == "--version") {
                streams.out.print("unionfind-forest " UNIONFIND_VERSION "\n");
                return ExitStatus::success;
            } else if (argument == "--all") {
                options.all = true;
            } else if (argument == "--ascii") {
                options.ascii = true;
            } else if (argument == "--dot") {
                options.dot = true;
            } else if (argument == "--html") {
                options.html = true;
            } else if (argument == "--policies") {
                options.policies = true;
            } else {
                streams.messages.tell("unknown option " + shown(argument) +
                                      "; unionfind-forest --help lists the options");
                return ExitStatus::misuse;
            }
        } else if (options.file) {
            // A second name is refused even when it equals the first, and "-" counts as a name.
            streams.messages.tell("one transcript at a time: " + shown(argument) + " follows " +
                                  shown(*options.file));
            return ExitStatus::misuse;
        } else {
            options.file = std::string(argument);
        }
    }
    // Compared only after the loop, so --help still answers after --dot --html. The flags are
    // bools, so --dot given twice counts once; --all and --ascii go with any output.
    std::vector<std::string> outputs;
    if (options.dot) outputs.emplace_back("--dot");
    if (options.html) outputs.emplace_back("--html");
    if (options.policies) outputs.emplace_back("--policies");
    if (outputs.size() > 1) {
        // Here two or three outputs were asked for, and the sentence differs: "--dot and --html
        // are two different outputs", but "--dot, --html and --policies are different outputs".
        const std::string both =
            outputs.size() == 2 ? outputs[0] + " and " + outputs[1] + " are two"
                                : outputs[0] + ", " + outputs[1] + " and " + outputs[2] + " are";
        streams.messages.tell(both + " different outputs: give one of them");
        return ExitStatus::misuse;
    }
    return options;
}

}  // namespace unionfind
