// Writing the table of the find policies' costs.

#include "forest/draw/policy_table.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

namespace unionfind {

// Every cell is turned into text before anything is printed, because a column's width depends on
// its longest cell. The same widths then place the passes' names, the headings and the rows, so
// the three stay aligned. With no costs at all the headings and the note below them are still
// written.
void writePolicyTable(const std::vector<PolicyCost>& costs, int nodes, OutputBuffer& out) {
    // Each column as wide as its heading or its longest number, and two blanks between; the
    // passes' names stand over their two columns each.
    const std::vector<std::string> headings = {"find policy", "followed", "changed", "followed",
                                               "changed"};
    std::vector<std::vector<std::string>> rows;
    rows.reserve(costs.size());
    for (const PolicyCost& cost : costs) {
        rows.push_back({std::string(nameOf(cost.policy)), std::to_string(cost.first.linksFollowed),
                        std::to_string(cost.first.linksChanged),
                        std::to_string(cost.second.linksFollowed),
                        std::to_string(cost.second.linksChanged)});
    }
    std::vector<std::size_t> width(headings.size());
    std::transform(headings.begin(), headings.end(), width.begin(),
                   [](const std::string& heading) { return heading.size(); });
    for (const auto& row : rows) {
        // Each row is built with as many cells as there are headings, so i stays within width.
        for (std::size_t i = 0; i < row.size(); ++i) width[i] = std::max(width[i], row[i].size());
    }
    const auto blanks = [](std::size_t count) { return std::string(count, ' '); };
    auto writeRow = [&out, &width, &blanks](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            out.print(cells[i]);
            // width[i] is at least the size of every cell in its column, headings included, so the
            // subtraction cannot wrap round. The last cell is not padded, which keeps blanks off
            // the end of the line.
            if (i + 1 < cells.size()) out.print(blanks(width[i] - cells[i].size() + 2));
        }
        out.print('\n');
    };
    out.print(
        "every node found in ascending order, then every node again, under each find "
        "policy,\nfrom the forest as listed (",
        nodes, nodes == 1 ? " node" : " nodes", "):\n\n");
    const std::string first = "first pass";
    // The second name starts where the fourth column does. With no number wider than its heading,
    // the two columns before it take 8 + 7 + 4 = 19 characters, and the 10 of the first name leave
    // 9 blanks.
    out.print(blanks(width[0] + 2), first,
              blanks(std::max(width[1] + width[2] + 4, first.size() + 2) - first.size()),
              "second pass\n");
    writeRow(headings);
    for (const auto& row : rows) writeRow(row);
    out.print(
        "\nfollowed: the moves of the finds' walks from a node to another (a halving jump is "
        "one, and\ncompression walks up to the root, then again while it points the path at "
        "it); changed: the\nparents written with a new value. Counted by the library's "
        "UnionFind::find.\n");
    // A policy that has no row counts as 0 links, so without a row for compression the remark
    // below is left out.
    const auto firstPassOf = [&costs](FindPolicy policy) {
        const auto cost = std::find_if(costs.begin(), costs.end(), [policy](const PolicyCost& c) {
            return c.policy == policy;
        });
        return cost == costs.end() ? 0 : cost->first.linksFollowed;
    };
    if (firstPassOf(FindPolicy::compression) > firstPassOf(FindPolicy::none)) {
        out.print(
            "compression followed more links than none: on a forest this shallow, its second "
            "walk up\neach path costs more than the shortening saves.\n");
    }
}

}  // namespace unionfind
