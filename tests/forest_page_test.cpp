// The page: what it escapes, which trees it draws, and that it holds one element per node
// drawn, with the parent the listing gives.

#include "forest_page.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unionfind {
namespace {

// The escaping is tried on its own and then through a whole page, because a page that wrote one
// outside string without escaping it would still pass the first half.
TEST(ForestPage, EscapesEverythingItWritesFromOutside) {
    EXPECT_EQ(htmlEscaped("<script>alert('x') & \"y\"</script>"),
              "&lt;script&gt;alert(&#39;x&#39;) &amp; &quot;y&quot;&lt;/script&gt;");
    // Bytes above 0x7f must come through unchanged: replacing them one by one would break the
    // three-byte UTF-8 arrow.
    EXPECT_EQ(htmlEscaped("plain \xe2\x86\x92 text"), "plain \xe2\x86\x92 text");

    Transcript transcript;
    transcript.parents = {1, 1};
    transcript.listingLine = 1;
    ForestShape shape;
    std::vector<Place> places;
    // This must succeed before the page is built, since it fills the shape and places that the
    // page is given.
    ASSERT_FALSE(checkAndMeasure(transcript, shape, &places));
    const WiringExpectation expected = expectedOfRandomWiring(2, ForestShape::kDepthsCounted);
    std::string html;
    {
        // The inner block ends the buffer's life before html is searched, so text still pending in
        // it has reached the string.
        OutputBuffer out(html);
        ForestPage("\"<img src=x onerror=alert(1)>\"", transcript, shape, expected, places, {}, 10,
                   false)
            .write(out);
    }
    EXPECT_EQ(html.find("<img"), std::string::npos);
    // Finding the escaped form shows that the name was written at all; without it, a page that
    // dropped the name would pass the check above.
    EXPECT_NE(html.find("&quot;&lt;img src=x onerror=alert(1)&gt;&quot;"), std::string::npos);
}

// Three trees: 3 alone, 5 with four more nodes, 7 with one more.
struct Forest {
    Transcript transcript;
    ForestShape shape;
    std::vector<Place> places;
    Forest() {
        transcript.parents = {2, 5, 5, 3, 5, 5, 7, 7};
        transcript.listingLine = 1;
        transcript.answers = {{6, 7, 2, 0}};
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and so
        // cannot be used in a constructor.
        EXPECT_FALSE(checkAndMeasure(transcript, shape, &places));
    }
};

TEST(ForestPage, DrawsTheTreesOfTheLookupsThenTheLargestThatFit) {
    const Forest forest;
    const std::vector<LookedUp> lookedUp = lookedUpNodes(forest.transcript);
    struct Case {
        std::size_t mostNodes;
        bool all;
        std::vector<int> roots;
        int treesLeftOut;
    };
    // The trees of 3, 5 and 7 hold 1, 5 and 2 nodes, and the lookup of 6 puts 7 first. With room
    // for 3, tree 7 takes 2, tree 5 does not fit in the 1 left, and tree 3 does: roots 3 and 7,
    // one left out. With room for 1, even the looked-up tree is passed over and 3 is drawn. Roots
    // are expected in ascending order, not in the order chosen.
    const std::vector<Case> cases = {
        {8, false, {3, 5, 7}, 0}, {3, false, {3, 7}, 1},   {2, false, {7}, 2},
        {1, false, {3}, 2},       {1, true, {3, 5, 7}, 0}, {7, false, {5, 7}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("at most " + std::to_string(c.mostNodes) + (c.all ? ", all" : ""));
        const DrawnTrees trees = chooseDrawnTrees(forest.transcript.parents, forest.places,
                                                  lookedUp, c.mostNodes, c.all);
        EXPECT_EQ(trees.roots, c.roots);
        EXPECT_EQ(trees.treesLeftOut, c.treesLeftOut);
    }
}

TEST(ForestPage, HoldsOneElementPerNodeDrawnWithItsParent) {
    const Forest forest;
    const WiringExpectation expected = expectedOfRandomWiring(8, ForestShape::kDepthsCounted);
    std::string html;
    {
        OutputBuffer out(html);
        ForestPage("standard input", forest.transcript, forest.shape, expected, forest.places,
                   lookedUpNodes(forest.transcript), 100, false)
            .write(out);
    }
    for (int x = 0; x < 8; ++x) {
        const std::string element =
            "data-node=\"" + std::to_string(x) + "\" data-parent=\"" +
            std::to_string(forest.transcript.parents[static_cast<std::size_t>(x)]) + "\"";
        EXPECT_NE(html.find(element), std::string::npos) << element;
        // The first and last match being the same place means the element occurs exactly once.
        EXPECT_EQ(html.find(element), html.rfind(element)) << element;
    }
    EXPECT_NE(html.find("<g class=\"n looked\" data-node=\"6\""), std::string::npos);
    EXPECT_NE(html.find("<g class=\"n root path\" data-node=\"7\""), std::string::npos);
    EXPECT_NE(html.find("data-lookup=\"6\">The root for  6 is 7...</a>"), std::string::npos);
    EXPECT_EQ(html.find("on-path\""), std::string::npos);  // nothing is lit before a question
    // The closing tag and its newline are 8 characters, so nothing may follow them.
    EXPECT_EQ(html.rfind("</html>\n"), html.size() - 8);
}

}  // namespace
}  // namespace unionfind
