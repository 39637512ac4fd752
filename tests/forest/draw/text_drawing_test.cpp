// The forest drawn as text: small forests and their drawings, in both sets of glyphs, and the
// paths of the lookups, whole and shortened.

#include "forest/draw/text_drawing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unionfind {
namespace {

// Counts the links from the node up to its root, the node that is its own parent. A longer cycle
// among the parents would never end, so the cases must be true forests.
int depthOf(const std::vector<int>& parents, int node) {
    int depth = 0;
    for (; parents[static_cast<std::size_t>(node)] != node; ++depth) {
        node = parents[static_cast<std::size_t>(node)];
    }
    return depth;
}

// TreeDrawing is told the greatest depth up front, so it is measured here first; with no nodes it
// stays 0.
std::string drawn(const std::vector<int>& parents, const Glyphs& glyphs) {
    int deepest = 0;
    for (int x = 0; x < static_cast<int>(parents.size()); ++x) {
        deepest = std::max(deepest, depthOf(parents, x));
    }
    std::string text;
    {
        // The buffer's life ends with this block, before the text is returned, so whatever it
        // still holds when destroyed is not missed.
        OutputBuffer out(text);
        TreeDrawing(parents, deepest, glyphs).write(out);
    }
    return text;
}

// What stands before a grandchild depends on whether its parent has a later sibling. In {1, 3, 3,
// 3} node 1 is followed by 2, so a bar runs down past node 0; in {2, 2, 3, 3} node 2 is the last
// child, so its children are indented by spaces alone.
TEST(TextDrawing, DrawsEachTreeUnderItsRootWithItsChildrenInOrder) {
    struct Case {
        const char* name;
        std::vector<int> parents;
        std::string boxDrawing;
        std::string ascii;
    };
    const std::vector<Case> cases = {
        {"no nodes", {}, "", ""},
        {"two roots", {0, 1}, "0\n1\n", "0\n1\n"},
        {"one child", {1, 1}, "1\n\u2514\u2500\u2500 0\n", "1\n`-- 0\n"},
        {"two children",
         {2, 2, 2},
         "2\n\u251c\u2500\u2500 0\n\u2514\u2500\u2500 1\n",
         "2\n|-- 0\n`-- 1\n"},
        {"a grandchild under the first child",
         {1, 3, 3, 3},
         "3\n\u251c\u2500\u2500 1\n\u2502   \u2514\u2500\u2500 0\n\u2514\u2500\u2500 2\n",
         "3\n|-- 1\n|   `-- 0\n`-- 2\n"},
        {"a grandchild under the last child",
         {2, 2, 3, 3},
         "3\n\u2514\u2500\u2500 2\n    \u251c\u2500\u2500 0\n    \u2514\u2500\u2500 1\n",
         "3\n`-- 2\n    |-- 0\n    `-- 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawn(c.parents, kBoxDrawing), c.boxDrawing);
        EXPECT_EQ(drawn(c.parents, kAscii), c.ascii);
    }
}

TEST(TextDrawing, DrawsEachPathWholeOrShortenedPastItsLimit) {
    std::vector<int> chain(30);
    // Each node hangs from the next and 29 is the root, so a path from x has 30 - x nodes.
    for (int x = 0; x < 30; ++x) chain[static_cast<std::size_t>(x)] = x == 29 ? x : x + 1;
    std::string firstNodes = "0";
    // A shortened path starts with 23 nodes, 0 to 22, and ends with the root, leaving 29 - 22 = 7
    // links to be told as a number.
    for (int x = 1; x <= 22; ++x) firstNodes += " -> " + std::to_string(x);
    struct Case {
        const char* name;
        std::vector<LookedUp> lookedUp;
        bool whole;
        std::string text;
    };
    // Each lookup gives its node, its root and the links between them, so 23 links make 24 nodes.
    // That is the longest path here drawn whole unasked.
    const std::vector<Case> cases = {
        {"a root", {{29, 29, 0}}, false, "29\n"},
        {"a short path", {{27, 29, 2}}, false, "27 -> 28 -> 29\n"},
        {"24 nodes, whole",
         {{6, 29, 23}},
         false,
         "6 -> 7 -> 8 -> 9 -> 10 -> 11 -> 12 -> 13 -> 14 -> 15 -> 16 -> 17 -> 18 -> 19 -> 20 -> 21 "
         "-> 22 -> 23 -> 24 -> 25 -> 26 -> 27 -> 28 -> 29\n"},
        {"30 nodes, shortened", {{0, 29, 29}}, false, firstNodes + " ... 7 links ... 29\n"},
        {"30 nodes, asked for whole",
         {{0, 29, 29}},
         true,
         firstNodes + " -> 23 -> 24 -> 25 -> 26 -> 27 -> 28 -> 29\n"},
        {"one line a lookup", {{28, 29, 1}, {29, 29, 0}}, false, "28 -> 29\n29\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        {
            OutputBuffer out(text);
            drawPaths(chain, c.lookedUp, c.whole, kAscii, out);
        }
        EXPECT_EQ(text, c.text);
    }
}

}  // namespace
}  // namespace unionfind
