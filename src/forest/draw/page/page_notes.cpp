// Writing what the page says of its drawing, and the list of lookups.

#include "forest/draw/page/page_notes.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/dialogue_text.hpp"
#include "forest/draw/page/page_text.hpp"

namespace unionfind {
namespace {

// "The path of node 7, looked up, is ...: it draws it ...", or of several nodes.
void writeLookupsLeftOut(OutputBuffer& out, const std::vector<int>& nodes, std::string_view why,
                         std::string_view how) {
    // The words around the pronoun bring their own spaces: why must start and end with one, and
    // how must start with one. The list must not be empty, as front() is read in either case.
    if (nodes.size() == 1) {
        out.print(" The path of node ", nodes.front(), ", looked up, is", why, "it", how);
    } else {
        out.print(" The paths of ", withThousands(static_cast<long long>(nodes.size())),
                  " nodes looked up (the first is ", nodes.front(), ") are", why, "them", how);
    }
}

}  // namespace

// With nothing hidden the note is one short sentence, and neither the node limit nor
// parentsCarried is mentioned. Otherwise it is built up in pieces: the counts, the trees left out,
// whether parents are carried, then the lookups whose paths are cut short.
void writeDrawnNote(OutputBuffer& out, const PageChoice& choice, const ForestShape& shape,
                    std::size_t mostNodesDrawn, bool parentsCarried) {
    out.print("<p class=\"note\" id=\"drawn\">");
    const int drawnNodes = static_cast<int>(choice.nodes.size());
    if (choice.nodesHidden == 0) {
        out.print("This page draws every tree: ", withThousands(choice.treesDrawn),
                  choice.treesDrawn == 1 ? " tree, " : " trees, ", withThousands(drawnNodes),
                  drawnNodes == 1 ? " node." : " nodes.");
    } else {
        // This sentence is left without its full stop, because the clause on trees left out may
        // still follow; the stop is printed after that clause, whether or not it was written.
        out.print("This page draws ", withThousands(drawnNodes), " of ", withThousands(shape.nodes),
                  " nodes, in ", withThousands(choice.treesDrawn), " of ",
                  withThousands(shape.trees), shape.trees == 1 ? " tree" : " trees",
                  ": the paths of the nodes looked up, whole, then the nodes around them and "
                  "the tops of the largest trees, up to ",
                  withThousands(static_cast<long long>(mostNodesDrawn)),
                  " nodes. A mark \u201c+ K\u201d stands for K nodes not drawn under the node "
                  "it hangs from");
        long long treeNodes = 0;
        // One entry may stand for many trees, so the entries are summed for their nodes only.
        for (const TreeLeftOut& t : choice.trees) treeNodes += t.nodes;
        // The count of trees comes from the forest's shape instead of choice.trees.size(), which
        // would count an entry for several trees as one.
        const int treesLeftOut = shape.trees - choice.treesDrawn;
        if (treesLeftOut > 0) {
            out.print(", or in the row of roots for a tree left out whole; it leaves out ",
                      withThousands(treesLeftOut), treesLeftOut == 1 ? " tree (" : " trees (",
                      withThousands(treeNodes), treeNodes == 1 ? " node)" : " nodes)");
        }
        out.print(". unionfind-forest --html --all draws every node.");
        out.print(parentsCarried
                      ? " It carries every node's parent all the same: the box answers for "
                        "every node, and draws its path whole, the nodes not drawn in the "
                        "place of the mark that stands for them."
                      : " Nor does it carry the parents of the nodes it leaves out, which "
                        "take more room than it has: the box answers for the nodes drawn.");
        // The two lists are tested separately, so the note may hold both sentences, one of them,
        // or neither.
        if (!choice.lookupsNotDrawn.empty()) {
            writeLookupsLeftOut(out, choice.lookupsNotDrawn,
                                " longer than the page can draw: it draws ",
                                " from the root down as far as it can.");
        }
        if (!choice.lookupsOverBudget.empty()) {
            writeLookupsLeftOut(out, choice.lookupsOverBudget,
                                " drawn only in part, or not at all: the paths of the lookups "
                                "before took the page's nodes, and it draws ",
                                " from the root down as far as they left room for.");
        }
    }
    // Closes the paragraph for both branches.
    out.print("</p>\n");
}

// A run without lookups gets neither heading nor list. Otherwise the answers are gone through
// twice: once to measure the widest line, which the list's style needs before any item is written,
// and once to write them.
void writeLookups(OutputBuffer& out, const std::vector<Transcript::Answer>& answers) {
    if (answers.empty()) return;
    // Columns as wide as the longest answer listed and its number, so that each answer
    // keeps to one line of its own.
    std::size_t longest = 0;
    // Stops at the same limit as the loop that writes, so an answer that is not listed cannot
    // widen the columns. Node 7 with root 22 counts 1 + 2 = 3 digits.
    for (std::size_t i = 0; i < answers.size() && i < kLookupsListed; ++i) {
        longest = std::max(longest, std::to_string(answers[i].node).size() +
                                        std::to_string(answers[i].root).size());
    }
    // The fixed phrases are the same in every item, so they are added once, after the largest
    // count of digits is known.
    longest += kAnswerOpening.size() + kAnswerMiddle.size() + kAnswerClosing.size();
    constexpr std::size_t kNumberAndGap = 8;  // "1000. " in the list's margin, and a gap
    out.print("<h2>The lookups of the run</h2>\n<ol id=\"lookups\" style=\"columns:",
              longest + kNumberAndGap, "ch\">\n");
    // Once the output has failed, the remaining items are skipped, since nothing more can reach
    // the reader.
    for (std::size_t i = 0; i < answers.size() && i < kLookupsListed && !out.failed(); ++i) {
        out.print("<li><a href=\"#answer\" data-lookup=\"", answers[i].node, "\">", kAnswerOpening,
                  answers[i].node, kAnswerMiddle, answers[i].root, kAnswerClosing, "</a></li>\n");
    }
    out.print("</ol>\n");
    // The test also keeps the unsigned subtraction below from wrapping round: 1,200 answers leave
    // 200 unlisted, while 1,000 or fewer print no line.
    if (answers.size() > kLookupsListed) {
        out.print("<p class=\"note\">and ", answers.size() - kLookupsListed,
                  " more lookups, not listed here.</p>\n");
    }
}

}  // namespace unionfind
