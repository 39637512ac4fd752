// The forest as a Graphviz digraph: small forests, with and without lookups, written out whole.

#include "forest/draw/dot_output.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unionfind {
namespace {

// The whole text is compared, so a change in the order, spacing or colour of any statement fails
// its case.
TEST(DotOutput, WritesRootsOnTopAndTheLookedUpPathsSetApart) {
    const std::string opening =
        "digraph forest {\n    rankdir=BT;\n    node [shape=circle, fontname=\"Helvetica\"];\n";
    // The body is what stands between the shared opening and the closing brace; with no nodes it
    // is empty, without even a rank line.
    struct Case {
        const char* name;
        std::vector<int> parents;
        std::vector<LookedUp> lookedUp;
        std::string body;
    };
    // A lookup gives node, root and depth: {0, 2, 2} climbs from 0 through 1 to 2, so 0 takes the
    // stronger fill, 1 and 2 the paler, and both edges are bold, while 3, off the path, appears
    // only in its plain edge.
    const std::vector<Case> cases = {
        {"no nodes", {}, {}, ""},
        {"one root", {0}, {}, "    0 [shape=doublecircle];\n    { rank=max; 0; }\n"},
        {"a plain edge",
         {1, 1},
         {},
         "    1 [shape=doublecircle];\n    0 -> 1;\n    { rank=max; 1; }\n"},
        {"a lookup's path",
         {1, 2, 2, 2},
         {{0, 2, 2}},
         "    0 [style=filled, fillcolor=\"#6baed6\"];\n"
         "    1 [style=filled, fillcolor=\"#deebf7\"];\n"
         "    2 [shape=doublecircle, style=filled, fillcolor=\"#deebf7\"];\n"
         "    0 -> 1 [color=\"#2171b5\", penwidth=2];\n"
         "    1 -> 2 [color=\"#2171b5\", penwidth=2];\n"
         "    3 -> 2;\n"
         "    { rank=max; 2; }\n"},
        {"a root looked up",
         {0, 1},
         {{1, 1, 0}},
         "    0 [shape=doublecircle];\n"
         "    1 [shape=doublecircle, style=filled, fillcolor=\"#6baed6\"];\n"
         "    { rank=max; 0; 1; }\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        {
            // The inner block ends the buffer's life before text is read below.
            OutputBuffer out(text);
            writeDot(c.parents, LookupMarks(c.parents, c.lookedUp), out);
        }
        EXPECT_EQ(text, opening + c.body + "}\n");
    }
}

}  // namespace
}  // namespace unionfind
