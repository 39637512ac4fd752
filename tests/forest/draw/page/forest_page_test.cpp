// The page: what it escapes, which trees it draws, and that it carries each node drawn with
// the parent the listing gives, for its script to draw.

#include "forest/draw/page/forest_page.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "forest/draw/page/page_drawing.hpp"
#include "forest/draw/page/page_text.hpp"
#include "forest/draw/text_drawing.hpp"
#include "packed_numbers.hpp"
#include "page_assets.hpp"
#include "plain_forest.hpp"

namespace unionfind {
namespace {

// Every slot of the page's markup has its writer, and every writer its slot, once.
TEST(ForestPage, FillsEverySlotOfItsMarkupAndNoOther) {
    std::set<std::string_view> inMarkup;
    const std::string_view markup = kPageTemplate;
    for (std::size_t at = markup.find("{{"); at != std::string_view::npos;
         at = markup.find("{{", at + 2)) {
        const std::size_t close = markup.find("}}", at);
        ASSERT_NE(close, std::string_view::npos);
        inMarkup.insert(markup.substr(at + 2, close - at - 2));
    }
    const std::vector<std::string_view> written = ForestPage::slotNames();
    const std::set<std::string_view> writers(written.begin(), written.end());
    EXPECT_EQ(writers.size(), written.size());
    EXPECT_EQ(inMarkup, writers);
}

TEST(ForestPage, EscapesEverythingItWritesFromOutside) {
    EXPECT_EQ(htmlEscaped("<script>alert('x') & \"y\"</script>"),
              "&lt;script&gt;alert(&#39;x&#39;) &amp; &quot;y&quot;&lt;/script&gt;");
    EXPECT_EQ(htmlEscaped("plain \xe2\x86\x92 text"), "plain \xe2\x86\x92 text");

    Transcript transcript;
    transcript.parents = {1, 1};
    transcript.listingLine = 1;
    const auto shape = std::get<MeasuredForest>(checkAndMeasure(transcript)).shape;
    const WiringExpectation expected = expectedOfRandomWiring(2, ForestShape::kDepthsCounted);
    std::string html;
    {
        OutputBuffer out(html);
        ForestPage("\"<img src=x onerror=alert(1)>\"", transcript, shape, expected, {}, 10, false)
            .write(out);
    }
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_NE(html.find("&quot;&lt;img src=x onerror=alert(1)&gt;&quot;"), std::string::npos);
}

// Three trees: 3 alone, 5 with four more nodes, 7 with one more.
struct Forest {
    Transcript transcript;
    ForestShape shape;
    Forest() {
        transcript.parents = {2, 5, 5, 3, 5, 5, 7, 7};
        transcript.listingLine = 1;
        transcript.answers = {{6, 7, 2}};
        const auto measured = std::get<MeasuredForest>(checkAndMeasure(transcript));
        shape = measured.shape;
        lookedUp = lookedUpNodes(transcript, measured.lookupDepths);
    }
    std::vector<LookedUp> lookedUp;
};

// The lookups of nodes, each with its root and depth, as a run's answers give them.
std::vector<LookedUp> lookupsOf(const std::vector<int>& parents, const std::vector<int>& nodes) {
    std::vector<LookedUp> lookups;
    for (const int node : nodes) {
        int depth = 0;
        int x = node;
        for (; parents[static_cast<std::size_t>(x)] != x;
             x = parents[static_cast<std::size_t>(x)]) {
            ++depth;
        }
        lookups.push_back({node, x, depth});
    }
    return lookups;
}

// The page of a transcript, checked and measured, with the budget given and its lookups.
std::string pageOf(const Transcript& transcript, std::size_t budget) {
    const auto [shape, lookupDepths] = std::get<MeasuredForest>(checkAndMeasure(transcript));
    std::string html;
    OutputBuffer out(html);
    ForestPage("standard input", transcript, shape,
               expectedOfRandomWiring(shape.nodes, ForestShape::kDepthsCounted),
               lookedUpNodes(transcript, lookupDepths), budget, false)
        .write(out);
    EXPECT_TRUE(out.flush());
    return html;
}

// What a page carries of its drawing, read back from #drawn-nodes.
struct DrawnNodes {
    std::vector<int> nodes;
    std::vector<int> parents;  // by index, the parent's node; empty when the page carries them
    std::vector<long long> hidden;
    std::vector<int> kinds;  // 0, 1 on a lookup's path, 2 looked up
    std::vector<std::pair<int, long long>> trees;
};

// The numbers packed in the text of the page's element that opens with opening.
std::vector<long long> packedNumbersIn(const std::string& html, const std::string& opening) {
    const std::size_t at = html.find(opening);
    EXPECT_NE(at, std::string::npos) << opening;
    const std::size_t from = html.find('>', at) + 1;
    const PackedNumbers read =
        readPackedNumbers(std::string_view(html).substr(from, html.find("</script>", from) - from));
    EXPECT_FALSE(read.tooLong) << "a number of more than 50 bits";
    return read.numbers;
}

DrawnNodes drawnNodesOf(const std::string& html) {
    const std::string opening = "<script type=\"text/plain\" id=\"drawn-nodes\" data-parents=\"";
    const bool listed = html.compare(html.find(opening) + opening.size(), 7, "listed\"") == 0;
    const std::vector<long long> numbers = packedNumbersIn(html, opening);
    std::size_t next = 0;
    auto take = [&] { return next < numbers.size() ? numbers[next++] : -1; };
    DrawnNodes drawn;
    const long long count = take();
    const long long trees = take();
    long long node = -1;
    std::vector<long long> parentIndex;
    for (long long i = 0; i < count; ++i) {
        node += take() + 1;
        drawn.nodes.push_back(static_cast<int>(node));
        if (listed) {
            const long long step = take();
            parentIndex.push_back(i + (step % 2 == 0 ? step / 2 : -(step + 1) / 2));
        }
        const long long value = take();
        drawn.kinds.push_back(static_cast<int>(value % 3));
        drawn.hidden.push_back(value / 3);
    }
    for (const long long i : parentIndex)
        drawn.parents.push_back(drawn.nodes.at(static_cast<std::size_t>(i)));
    for (long long t = 0; t < trees; ++t) {
        const long long root = take() - 1;
        drawn.trees.emplace_back(static_cast<int>(root), take());
    }
    EXPECT_EQ(next, numbers.size()) << "every number read";
    return drawn;
}

// Checks what every choice must be: within the budget unless all is asked for, closed
// upwards, and with every node either drawn or counted once, under the right node.
void expectWholeAndCounted(const std::vector<int>& parents, const PageChoice& choice) {
    const int N = static_cast<int>(parents.size());
    std::vector<bool> drawn(parents.size(), false);
    for (const int x : choice.nodes) drawn[static_cast<std::size_t>(x)] = true;
    for (const int x : choice.nodes)
        EXPECT_TRUE(drawn[static_cast<std::size_t>(parents[static_cast<std::size_t>(x)])]) << x;
    // Every node not drawn is counted by the mark of its nearest drawn ancestor, or by its
    // tree's mark.
    std::map<int, long long> underDrawn;
    std::map<int, long long> inTree;
    for (int x = 0; x < N; ++x) {
        if (drawn[static_cast<std::size_t>(x)]) continue;
        int y = x;
        while (!drawn[static_cast<std::size_t>(y)] && parents[static_cast<std::size_t>(y)] != y) {
            y = parents[static_cast<std::size_t>(y)];
        }
        ++(drawn[static_cast<std::size_t>(y)] ? underDrawn[y] : inTree[y]);
    }
    long long counted = static_cast<long long>(choice.nodes.size());
    for (std::size_t i = 0; i < choice.nodes.size(); ++i) {
        EXPECT_EQ(choice.hidden[i], underDrawn[choice.nodes[i]]) << choice.nodes[i];
        counted += choice.hidden[i];
    }
    for (const TreeLeftOut& t : choice.trees) {
        if (t.root >= 0) {
            EXPECT_EQ(t.nodes, inTree[t.root]) << t.root;
        }
        counted += t.nodes;
    }
    EXPECT_EQ(counted, N);
    EXPECT_EQ(choice.nodesHidden, N - static_cast<long long>(choice.nodes.size()));
}

TEST(PageChoice, DrawsTheLookupsPathsFirstAndCountsWhatItLeavesOut) {
    std::vector<int> chain(500);
    for (int x = 0; x < 500; ++x) chain[static_cast<std::size_t>(x)] = x == 499 ? x : x + 1;
    std::vector<int> bigAndSmall(300);  // a tree of 200 under 199, then 100 single roots
    for (int x = 0; x < 300; ++x) bigAndSmall[static_cast<std::size_t>(x)] = x < 199 ? 199 : x;
    std::vector<int> downwards(500);  // a chain with each node under the one before
    for (int x = 0; x < 500; ++x) downwards[static_cast<std::size_t>(x)] = x == 0 ? 0 : x - 1;
    std::vector<int> belowButFirst = downwards;  // node 0 under 1, the root; the rest downwards
    belowButFirst[0] = 1;
    belowButFirst[1] = 1;
    std::vector<int> chains(60);  // six chains of ten, each node under the next
    for (int x = 0; x < 60; ++x) chains[static_cast<std::size_t>(x)] = x % 10 == 9 ? x : x + 1;
    struct Case {
        const char* name;
        std::vector<int> parents;
        std::vector<int> lookedUp;
        std::size_t budget;
        std::vector<int> lookupsNotDrawn;
        std::vector<int> lookupsOverBudget;
    };
    const std::vector<Case> cases = {
        {"an empty forest", {}, {}, 10, {}, {}},
        {"one tree larger than the budget holding every lookup",
         randomWiring(5000, 3),
         {0, 17, 4000},
         100,
         {},
         {}},
        {"lookups in several large trees",
         randomWiring(5000, 5),
         {0, 1, 2, 3, 4, 4999},
         60,
         {},
         {}},
        {"no lookups", randomWiring(5000, 7), {}, 100, {}, {}},
        {"a chain longer than the budget", chain, {0, 400, 1, 450}, 100, {0, 1}, {}},
        {"many trees left out", bigAndSmall, {5}, 20, {}, {}},
        {"parents below their nodes", downwards, {40, 499}, 100, {499}, {}},
        {"parents below their nodes but the first's", belowButFirst, {0, 499}, 100, {499}, {}},
        // The first three paths take the budget: the fourth is drawn in part, the rest not at
        // all, though each is shorter than the budget.
        {"paths that the lookups before took the budget from",
         chains,
         {0, 10, 20, 31, 40, 50},
         35,
         {},
         {31, 40, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transcript transcript;
        transcript.parents = c.parents;
        ASSERT_TRUE(std::holds_alternative<MeasuredForest>(checkAndMeasure(transcript)));
        const PageChoice choice =
            choosePageDrawing(c.parents, subtreeSizes(c.parents).size,
                              lookupsOf(c.parents, c.lookedUp), c.budget, false);
        EXPECT_LE(choice.nodes.size(), c.budget);
        EXPECT_EQ(choice.lookupsNotDrawn, c.lookupsNotDrawn);
        EXPECT_EQ(choice.lookupsOverBudget, c.lookupsOverBudget);
        expectWholeAndCounted(c.parents, choice);
        auto among = [](const std::vector<int>& nodes, int node) {
            return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
        };
        for (const int node : c.lookedUp) {
            if (among(c.lookupsNotDrawn, node) || among(c.lookupsOverBudget, node)) continue;
            EXPECT_TRUE(std::binary_search(choice.nodes.begin(), choice.nodes.end(), node)) << node;
        }
        if (c.parents.size() > c.budget) {
            EXPECT_EQ(choice.nodes.size(), c.budget);  // the budget is used up
        }
        const PageChoice all = choosePageDrawing(c.parents, subtreeSizes(c.parents).size,
                                                 lookupsOf(c.parents, c.lookedUp), c.budget, true);
        EXPECT_EQ(all.nodes.size(), c.parents.size());
        EXPECT_EQ(all.nodesHidden, 0);
    }
}

TEST(PageChoice, ShowsTheTopsOfTheLargestTreesAndCombinesTheSmallestLeftOut) {
    std::vector<int> parents;  // 150 single roots, then a tree of 50 under 199
    parents.reserve(200);
    for (int x = 0; x < 200; ++x) parents.push_back(x < 150 || x == 199 ? x : 199);
    Transcript transcript;
    transcript.parents = parents;
    ASSERT_TRUE(std::holds_alternative<MeasuredForest>(checkAndMeasure(transcript)));
    const PageChoice choice = choosePageDrawing(parents, subtreeSizes(parents).size, {}, 3, false);
    // The largest tree's root first, then the next largest (all of size 1, lowest first).
    EXPECT_EQ(choice.nodes, (std::vector<int>{0, 1, 199}));
    EXPECT_EQ(choice.hidden, (std::vector<long long>{0, 0, 49}));
    ASSERT_EQ(choice.trees.size(), kTreeMarks + 1);
    EXPECT_EQ(choice.trees.front().root, 2);
    EXPECT_EQ(choice.trees.back().root, -1);
    EXPECT_EQ(choice.trees.back().nodes, 148 - static_cast<long long>(kTreeMarks));
}

// The breadth first finds each node's generation in a pass and gathers the generations the
// budget reaches, and a generation too large to hold in a pass of its own; it lists each
// node's children where the generations reach too deep. Whichever way, the choice is the one
// that child lists alone make.
TEST(PageChoice, ChoosesAlikeByGenerationsAndByChildLists) {
    std::vector<int> star(30'000, 29'999);  // far more children than a pass gathers at once
    std::vector<int> broom(3000);           // a handle of 1,000 nodes over a brush of 2,000
    for (int x = 0; x < 3000; ++x) broom[static_cast<std::size_t>(x)] = x < 2000 ? 2000 : x + 1;
    broom[2999] = 2999;
    std::vector<int> shortBroom(2100);  // a handle of 100 nodes over a brush of 2,000
    for (int x = 0; x < 2100; ++x) {
        shortBroom[static_cast<std::size_t>(x)] = x < 2000 ? 2000 : std::min(x + 1, 2099);
    }
    // A looked-up node 6000 over 6,000 leaves, under 6001 under the root 6002, whose other
    // child 6003 is drawn in the same generation as the first few leaves.
    std::vector<int> crowdedPath(6004, 6000);
    crowdedPath[6000] = 6001;
    crowdedPath[6001] = 6002;
    crowdedPath[6002] = 6002;
    crowdedPath[6003] = 6002;
    std::vector<int> upsideDown(5000);  // the run's wiring, each node's parent below it
    const std::vector<int> wired = randomWiring(5000, 11);
    for (int x = 0; x < 5000; ++x) {
        upsideDown[static_cast<std::size_t>(x)] = 4999 - wired[static_cast<std::size_t>(4999 - x)];
    }
    // The tree of 0 is the larger, its children 3 and 5 to 8 each below it; the tree of 9 holds
    // 1, 2 and 4, each above. With four nodes the roots and 3 and 5 are drawn.
    const std::vector<int> aboveAndBelow = {0, 9, 9, 0, 9, 0, 0, 0, 0, 9};
    // The root 40's children are the nodes one past a multiple of four, 1 to 37, and the rest
    // hang under 1: what each generation holds is counted in parts by the node's place among
    // four, and here all of the second generation falls in one part.
    std::vector<int> oneCountedPart(41, 1);
    for (int x = 1; x < 40; x += 4) oneCountedPart[static_cast<std::size_t>(x)] = 40;
    oneCountedPart[40] = 40;
    // Under the root 80'007: 0, whose five children 1 to 5 hold 10,000 leaves each, then 6,
    // over 30,000 leaves. The third generation is too large to hold, and the budget that 0's
    // children leave is one node, which 6's first leaf takes.
    std::vector<int> twoCrowds(80'008);
    for (int x = 0; x < 80'008; ++x) {
        twoCrowds[static_cast<std::size_t>(x)] = x == 0 || x == 6 ? 80'007
                                                 : x <= 5         ? 0
                                                 : x < 50'007     ? 1 + (x - 7) % 5
                                                 : x < 80'007     ? 6
                                                                  : x;
    }
    struct Case {
        const char* name;
        std::vector<int> parents;
        std::vector<int> lookedUp;
        std::size_t budget;
    };
    const std::vector<Case> cases = {
        {"the run's wiring", randomWiring(20'000, 9), {3, 19'000, 7}, 1000},
        {"parents above and below", aboveAndBelow, {}, 4},
        {"a generation counted in one part", oneCountedPart, {}, 5},
        {"two crowds, the budget running out between them", twoCrowds, {}, 9},
        {"the run's wiring, no lookups", randomWiring(20'000, 13), {}, 3000},
        {"a star", star, {5}, 10},
        {"a star drawn past the root's children", star, {}, 29'000},
        {"a broom", broom, {0}, 1500},
        {"a broom whose budget ends in its brush, a hundred generations down", shortBroom, {}, 150},
        {"a path over a crowd", crowdedPath, {6000}, 10},
        {"parents below their nodes", upsideDown, {4000, 10}, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> sizes = subtreeSizes(c.parents).size;
        const std::vector<LookedUp> lookups = lookupsOf(c.parents, c.lookedUp);
        const PageChoice byLists = choosePageDrawing(c.parents, sizes, lookups, c.budget, false,
                                                     BreadthFirst::byChildLists);
        const PageChoice byGenerations = choosePageDrawing(c.parents, sizes, lookups, c.budget,
                                                           false, BreadthFirst::byGenerations);
        EXPECT_EQ(byGenerations.nodes, byLists.nodes);
        EXPECT_EQ(byGenerations.hidden, byLists.hidden);
        EXPECT_EQ(byGenerations.treesDrawn, byLists.treesDrawn);
        EXPECT_EQ(byGenerations.nodesHidden, byLists.nodesHidden);
        EXPECT_EQ(byGenerations.lookupsNotDrawn, byLists.lookupsNotDrawn);
        EXPECT_EQ(byGenerations.trees.size(), byLists.trees.size());
        expectWholeAndCounted(c.parents, byLists);
    }
}

// Among siblings the largest subtree comes first, wherever it stands among them: here the last
// child of the root, 10199, holds 10,000 nodes, and its 200 siblings before it one each.
TEST(PageChoice, DrawsTheLargestSubtreeFirstAmongSiblings) {
    constexpr int kNodes = 10'201;
    std::vector<int> parents(kNodes);
    for (int x = 0; x < kNodes; ++x) {
        parents[static_cast<std::size_t>(x)] = x < 200 || x == 10'199 ? 10'200
                                               : x < 10'199           ? 10'199
                                                                      : x;
    }
    Transcript transcript;
    transcript.parents = parents;
    ASSERT_TRUE(std::holds_alternative<MeasuredForest>(checkAndMeasure(transcript)));
    const PageChoice choice = choosePageDrawing(parents, subtreeSizes(parents).size, {}, 50, false);
    EXPECT_TRUE(std::binary_search(choice.nodes.begin(), choice.nodes.end(), 10'199));
    expectWholeAndCounted(parents, choice);
}

// A page that cannot draw a lookup's whole path says so, and its marks give their counts with
// the thousands set apart.
TEST(ForestPage, SaysWhatItLeavesOutOfALongPath) {
    struct Case {
        int nodes;
        long long hidden;  // under the lowest node drawn, 100 below the root
    };
    for (const Case& c :
         {Case{5000, 4900}, Case{600, 500}, Case{100'100, 100'000}, Case{1'000'100, 1'000'000}}) {
        SCOPED_TRACE(c.nodes);
        Transcript transcript;
        for (int x = 0; x < c.nodes; ++x)
            transcript.parents.push_back(x == c.nodes - 1 ? x : x + 1);
        transcript.listingLine = 1;
        transcript.answers = {{0, c.nodes - 1, 2}};
        const std::string html = pageOf(transcript, 100);
        EXPECT_NE(html.find("The path of node 0, looked up, is longer than the page can draw: it "
                            "draws it from the root down as far as it can."),
                  std::string::npos);
        const DrawnNodes drawn = drawnNodesOf(html);
        ASSERT_EQ(drawn.nodes.size(), 100U);
        EXPECT_EQ(drawn.nodes.front(), c.nodes - 100);  // the lowest drawn, over the rest
        EXPECT_EQ(drawn.hidden.front(), c.hidden);
        EXPECT_EQ(std::count(drawn.hidden.begin(), drawn.hidden.end(), 0), 99);
    }
}

TEST(ForestPage, CarriesEachNodeDrawnWithItsParentAndKind) {
    const Forest forest;
    const WiringExpectation expected = expectedOfRandomWiring(8, ForestShape::kDepthsCounted);
    std::string html;
    {
        OutputBuffer out(html);
        ForestPage("standard input", forest.transcript, forest.shape, expected, forest.lookedUp,
                   100, false)
            .write(out);
    }
    const DrawnNodes drawn = drawnNodesOf(html);
    EXPECT_EQ(drawn.nodes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(drawn.parents.empty()) << "the page carries every parent";
    EXPECT_EQ(drawn.kinds, (std::vector<int>{0, 0, 0, 0, 0, 0, 2, 1}));
    EXPECT_EQ(drawn.hidden, std::vector<long long>(8, 0));
    EXPECT_TRUE(drawn.trees.empty());
    EXPECT_NE(html.find("data-parents=\"carried\""), std::string::npos);
    EXPECT_NE(html.find("data-largest-root=\"5\""), std::string::npos);
    // The styles stand in their element, and the script whole in its own, not in the comment
    // round its slot.
    EXPECT_NE(html.find("<style>\n      /* The styles of the page"), std::string::npos);
    EXPECT_NE(html.find("<script type=\"module\">\n      // The page's script, joined from"),
              std::string::npos);
    EXPECT_NE(html.find("data-lookup=\"6\">The root for  6 is 7...</a>"), std::string::npos);
    EXPECT_EQ(html.find("on-path\""), std::string::npos);  // nothing is lit before a question

    EXPECT_EQ(html.rfind("</html>\n"), html.size() - 8);
    // It fetches nothing, from anywhere.
    EXPECT_NE(html.find("http-equiv=\"Content-Security-Policy\""), std::string::npos);
    EXPECT_NE(html.find("content=\"default-src 'none'; style-src 'unsafe-inline'; script-src "
                        "'unsafe-inline'\""),
              std::string::npos);
    EXPECT_NE(html.find("This page draws every tree: 3 trees, 8 nodes."), std::string::npos);
    EXPECT_NE(html.find("<title>depth 0: 3 nodes, expected 2.72</title>"), std::string::npos);
    // Every attribute stands apart from the next: a closing quote is followed by white space,
    // the end of the tag, or its closing slash.
    const std::regex runTogether("<[^<>]*=\"[^\"<>]*\"[^\\s/>][^<>]*>");
    const std::string tags = html.substr(0, html.find("<script>"));
    std::smatch found;
    EXPECT_FALSE(std::regex_search(tags, found, runTogether)) << found.str();
}

// Each lookup left out is said to be left out for its own reason: a path longer than the page
// can draw, or a budget the lookups before it took.
TEST(ForestPage, SaysWhyEachLookupLeftOutIsLeftOut) {
    Transcript transcript;  // 300 chains of 100 nodes, a lookup at the foot of each
    for (int x = 0; x < 30'000; ++x) transcript.parents.push_back(x % 100 == 99 ? x : x + 1);
    transcript.listingLine = 1;
    for (int foot = 0; foot < 30'000; foot += 100) {
        transcript.answers.push_back({foot, foot + 99, 2});
    }
    const std::string html = pageOf(transcript, 10'000);
    EXPECT_EQ(html.find("longer than the page can draw"), std::string::npos);
    EXPECT_NE(html.find("The paths of 200 nodes looked up (the first is 10000) are drawn only in "
                        "part, or not at all: the paths of the lookups before took the page's "
                        "nodes, and it draws them from the root down as far as they left room "
                        "for."),
              std::string::npos);
}

// The page of a forest of separate roots, with the budget given.
std::string pageOfRoots(int nodes, std::size_t budget) {
    Transcript transcript;
    for (int x = 0; x < nodes; ++x) transcript.parents.push_back(x);
    transcript.listingLine = 1;
    return pageOf(transcript, budget);
}

// Without scripts the page shows the forest as text, the very text unionfind-forest draws of
// the nodes the page draws, cut after the last whole line within its budget.
TEST(ForestPage, ShowsTheTreesAsTextCutAtALine) {
    for (const int nodes : {8, 3000, 60'000}) {
        SCOPED_TRACE(nodes);
        Transcript transcript;  // a root over chains of 3
        for (int x = 0; x < nodes; ++x)
            transcript.parents.push_back(x == nodes - 1 ? x : x % 3 == 2 ? nodes - 1 : x + 1);
        transcript.listingLine = 1;
        const std::string html = pageOf(transcript, 100'000);
        const std::string opening = "<pre class=\"text-drawing\">";
        const std::size_t from = html.find(opening) + opening.size();
        const std::string shown = html.substr(from, html.find("</pre", from) - from);
        std::string drawn;
        {
            OutputBuffer out(drawn);
            TreeDrawing(transcript.parents, 2, kBoxDrawing).write(out);
        }
        if (drawn.size() <= ForestPage::kTextDrawingBudget) {
            EXPECT_EQ(shown, drawn);
            continue;
        }
        const std::string cut = "\u22ef\n";
        ASSERT_GT(shown.size(), cut.size());
        EXPECT_EQ(shown.substr(shown.size() - cut.size()), cut);
        const std::string whole = shown.substr(0, shown.size() - cut.size());
        EXPECT_EQ(drawn.compare(0, whole.size(), whole), 0);
        EXPECT_EQ(whole.back(), '\n');
        EXPECT_LE(whole.size(), ForestPage::kTextDrawingBudget);
        EXPECT_GT(whole.size() + 40, ForestPage::kTextDrawingBudget);
    }
}

// A page that draws part of the forest shows that part as text, each node by its own number:
// the root over the ten of its children the drawing draws, in ascending order.
TEST(ForestPage, ShowsThePartItDrawsAsTextByTheNodesNumbers) {
    Transcript transcript;  // a root over chains of 3, the root's children 2, 5, 8 ...
    const int nodes = 3000;
    for (int x = 0; x < nodes; ++x)
        transcript.parents.push_back(x == nodes - 1 ? x : x % 3 == 2 ? nodes - 1 : x + 1);
    transcript.listingLine = 1;
    const std::string html = pageOf(transcript, 11);
    const std::string opening = "<pre class=\"text-drawing\">";
    const std::size_t from = html.find(opening) + opening.size();
    const std::string shown = html.substr(from, html.find("</pre", from) - from);
    const DrawnNodes drawn = drawnNodesOf(html);
    ASSERT_EQ(drawn.nodes.size(), 11U);
    std::string expected = "2999\n";
    for (std::size_t i = 0; i + 1 < drawn.nodes.size(); ++i) {
        expected += (i + 2 < drawn.nodes.size() ? "\u251c\u2500\u2500 " : "\u2514\u2500\u2500 ") +
                    std::to_string(drawn.nodes[i]) + "\n";
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(drawn.nodes.front() % 3, 2);
}

// Trees left out whole are counted, each by its root, the rest in one mark, and the note
// counts them.
TEST(ForestPage, CountsTheTreesLeftOut) {
    const std::string html = pageOfRoots(200, 1);  // root 0 drawn, 199 trees left out
    EXPECT_NE(html.find("it leaves out 199 trees (199 nodes). unionfind-forest --html --all draws "
                        "every node."),
              std::string::npos);
    const DrawnNodes drawn = drawnNodesOf(html);
    EXPECT_EQ(drawn.nodes, std::vector<int>{0});
    ASSERT_EQ(drawn.trees.size(), kTreeMarks + 1);
    EXPECT_EQ(drawn.trees.front(), (std::pair<int, long long>{1, 1}));
    EXPECT_EQ(drawn.trees.back(), (std::pair<int, long long>{-1, 99}));  // roots 101 to 199

    // Node 0 alone, the rest one tree: the tree left out is named by its root, 0.
    Transcript transcript;
    for (int x = 0; x < 200; ++x) transcript.parents.push_back(x == 0 ? 0 : 199);
    transcript.listingLine = 1;
    const std::string twoTrees = pageOf(transcript, 1);
    EXPECT_EQ(drawnNodesOf(twoTrees).trees, (std::vector<std::pair<int, long long>>{{0, 1}}));
    EXPECT_NE(twoTrees.find("it leaves out 1 tree (1 node)."), std::string::npos);
}

// A page that does not carry every parent lists those of the nodes it draws, and the kinds
// set the lookups' paths apart: looking up node 0 of a star too large for its parents.
TEST(ForestPage, ListsTheParentsOfWhatItDrawsWhereItCarriesNoOthers) {
    Transcript transcript;
    const int N = 1'300'000;
    for (int x = 0; x < N; ++x) transcript.parents.push_back(x < 10 ? x + 1 : N - 1);
    transcript.listingLine = 1;
    transcript.answers = {{0, N - 1, 11}};
    const std::string html = pageOf(transcript, 100);
    const DrawnNodes drawn = drawnNodesOf(html);
    ASSERT_EQ(drawn.parents.size(), drawn.nodes.size());
    for (std::size_t i = 0; i < drawn.nodes.size(); ++i) {
        const int node = drawn.nodes[i];
        EXPECT_EQ(drawn.parents[i], transcript.parents[static_cast<std::size_t>(node)]) << node;
        EXPECT_EQ(drawn.kinds[i], node == 0 ? 2 : node <= 10 || node == N - 1 ? 1 : 0) << node;
    }
    EXPECT_EQ(drawn.nodes.front(), 0);
}

// A parent listed below its node, as in a forest that unionfind's wiring did not make, is
// found as well: a chain down from 0 to 10 under a star, too large for its parents to fit.
TEST(ForestPage, ListsParentsBelowTheirNodesToo) {
    Transcript transcript;
    const int N = 1'300'000;
    for (int x = 0; x < N; ++x) transcript.parents.push_back(x <= 10 ? std::max(x - 1, 0) : 0);
    transcript.listingLine = 1;
    transcript.answers = {{10, 0, 11}};
    const DrawnNodes drawn = drawnNodesOf(pageOf(transcript, 100));
    ASSERT_EQ(drawn.parents.size(), drawn.nodes.size());
    for (std::size_t i = 0; i < drawn.nodes.size(); ++i) {
        const int node = drawn.nodes[i];
        EXPECT_EQ(drawn.parents[i], transcript.parents[static_cast<std::size_t>(node)]) << node;
    }
    EXPECT_EQ(drawn.kinds.at(10), 2);
}

// The plot of the depths: each bar stands on the axis as high as its share of the tallest,
// with its expectation's dot and its label centred on it.
TEST(ForestPage, PlotsEachDepthWithItsDotAndLabelOverItsBar) {
    const Forest forest;  // depths 0, 1, 2: 3, 3 and 2 nodes
    const std::string html = pageOf(forest.transcript, 100);
    const std::regex bar(
        "<rect class=\"bar\" data-depth=\"([0-9]+)\" data-measured=\"([0-9]+)\"[^>]* "
        "x=\"([0-9]+)\" "
        "y=\"([0-9]+)\" width=\"([0-9]+)\" "
        "height=\"([0-9]+)\"><title>[^<]*</title></rect>\n<circle "
        "class=\"dot\" cx=\"([0-9]+)\"[^>]*>\n(<text x=\"([0-9]+)\"[^>]*>([0-9]+)</text>)?");
    std::smatch axis;
    ASSERT_TRUE(
        std::regex_search(html, axis, std::regex("<line class=\"axis\"[^>]* y1=\"([0-9]+)\"")));
    const int baseline = std::stoi(axis[1].str());
    std::vector<int> heights;
    std::vector<int> measured;
    for (auto b = std::sregex_iterator(html.begin(), html.end(), bar); b != std::sregex_iterator();
         ++b) {
        const int x = std::stoi((*b)[3].str());
        const int width = std::stoi((*b)[5].str());
        EXPECT_EQ(std::stoi((*b)[4].str()) + std::stoi((*b)[6].str()), baseline);
        EXPECT_EQ(std::stoi((*b)[7].str()) * 2, 2 * x + width) << "the dot of depth " << (*b)[1];
        ASSERT_TRUE((*b)[8].matched) << "depth " << (*b)[1] << " has no label";
        EXPECT_EQ(std::stoi((*b)[9].str()) * 2, 2 * x + width) << "the label of " << (*b)[1];
        EXPECT_EQ((*b)[10].str(), (*b)[1].str());
        heights.push_back(std::stoi((*b)[6].str()));
        measured.push_back(std::stoi((*b)[2].str()));
    }
    // 3, 4 and 1 nodes at depths 0 to 2, the tallest bar the full height; deeper depths
    // are shown as they are expected to hold nodes, and hold none.
    ASSERT_GT(heights.size(), 3u);
    EXPECT_EQ(measured[0], 3);
    EXPECT_EQ(measured[1], 4);
    for (std::size_t d = 0; d < heights.size(); ++d) {
        EXPECT_NEAR(heights[d], heights[1] * measured[d] / 4.0, 1) << "depth " << d;
    }
    EXPECT_NE(html.find(">Drag or arrows to move; wheel, + and &minus; to zoom; 0 to fit.</span"),
              std::string::npos);
}

// Where the roots' row holds the most nodes, as in a forest of one-node trees, the plot's
// scale takes it in: its bar the plot's full height, and none standing above the plot.
TEST(ForestPage, PlotsTheRootsRowWithinThePlotWhereItHoldsTheMost) {
    Transcript transcript;
    transcript.listingLine = 1;
    transcript.parents = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9};  // 0 under 1, the rest alone
    const std::string html = pageOf(transcript, 100);
    const std::regex bar(
        "<rect class=\"bar\" data-depth=\"([0-9]+)\"[^>]* y=\"(-?[0-9]+)\" "
        "width=\"[0-9]+\" height=\"(-?[0-9]+)\"");
    std::vector<std::pair<int, int>> bars;  // by depth: its top and its height
    for (auto b = std::sregex_iterator(html.begin(), html.end(), bar); b != std::sregex_iterator();
         ++b) {
        bars.emplace_back(std::stoi((*b)[2].str()), std::stoi((*b)[3].str()));
    }
    ASSERT_GE(bars.size(), 2u);
    for (const auto& [top, height] : bars) {
        EXPECT_GE(top, bars[0].first);
        EXPECT_LE(height, bars[0].second);
    }
    EXPECT_GE(bars[0].first, 0);
    EXPECT_NEAR(bars[1].second * 9, bars[0].second, 9);  // 9 roots, 1 node at depth 1
}

// Numbers with a comma between each three digits, as the script writes them too: the table
// both sides' tests read.
TEST(PageText, WritesThousandsAsTheTableSays) {
    std::ifstream table(THOUSANDS_FILE);
    std::string line;
    int rows = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        EXPECT_EQ(withThousands(std::stoll(line.substr(0, tab))), line.substr(tab + 1));
        ++rows;
    }
    EXPECT_GT(rows, 10) << "the table " << THOUSANDS_FILE << " was not read";
}

TEST(ForestPage, SaysOneNodeAndManyNodesAsTheyAre) {
    Transcript transcript;
    transcript.parents = {0};
    transcript.listingLine = 1;
    const std::string html = pageOf(transcript, 10);
    EXPECT_NE(html.find("This page draws every tree: 1 tree, 1 node."), std::string::npos);
    EXPECT_NE(html.find("<h1>The forest of a unionfind run: 1 node, 1 tree</h1>"),
              std::string::npos);
    EXPECT_NE(html.find("<title>The forest of a unionfind run: 1 node</title>"), std::string::npos);
    EXPECT_NE(html.find("<title>depth 0: 1 node, expected 1.00</title>"), std::string::npos);

    // Counts in the page's prose have commas between thousands, as its marks and tips do.
    Transcript roots;
    for (int x = 0; x < 1200; ++x) roots.parents.push_back(x);
    roots.listingLine = 1;
    const std::string rootsHtml = pageOf(roots, 10'000);
    EXPECT_NE(rootsHtml.find("<h1>The forest of a unionfind run: 1,200 nodes, 1,200 trees</h1>"),
              std::string::npos);
    EXPECT_NE(rootsHtml.find("<title>The forest of a unionfind run: 1,200 nodes</title>"),
              std::string::npos);
    EXPECT_NE(rootsHtml.find("This page draws every tree: 1,200 trees, 1,200 nodes."),
              std::string::npos);
}

// The page sets a forest the wiring can make against the wiring's laws beside its summary,
// with the plot's line of expectations; one with a parent below its node against neither,
// saying why, in the summary and under the plot alike.
TEST(ForestPage, SetsOnlyAForestTheWiringCanMakeAgainstItsLaws) {
    Transcript wired;
    wired.parents = {2, 5, 5, 3, 5, 5};
    wired.listingLine = 1;
    const std::string html = pageOf(wired, 100);
    EXPECT_NE(html.find("where this run falls among all the wirings of 6 nodes, each as likely:\n"
                        "trees           2: mean 2.45, sd 0.98; chance of fewer 0.167"),
              std::string::npos);
    EXPECT_NE(html.find("<path class=\"expected\""), std::string::npos);
    EXPECT_NE(html.find("Line: how many the random wiring gives on average."), std::string::npos);

    Transcript below;
    below.parents = {0, 0, 1, 3};
    below.listingLine = 1;
    const std::string belowHtml = pageOf(below, 100);
    const std::string why =
        "node 1&#39;s parent lies below it, and unionfind&#39;s random wiring never puts a parent "
        "below\nits node, so its expectations and laws say nothing of this forest";
    EXPECT_NE(belowHtml.find("No line: " + why + ".</p>"), std::string::npos);
    EXPECT_NE(belowHtml.find(why + "\n</pre>"), std::string::npos);
    const std::size_t summary = belowHtml.find("<pre id=\"summary\">");
    const std::string summaryText =
        belowHtml.substr(summary, belowHtml.find("</pre>", summary) - summary);
    EXPECT_EQ(summaryText.find("expected"), std::string::npos) << summaryText;
    for (const char* left : {"where this run falls", "class=\"expected\"", "class=\"dot\""}) {
        EXPECT_EQ(belowHtml.find(left), std::string::npos) << left;
    }
}

// Deep forests take the most bytes a bar of the overview (each bar's depth is long), and the
// page holds to its bytes for them too, under its cap of bars, carrying every parent.
TEST(ForestPage, StaysWithinItsBytesHoweverDeepTheForest) {
    struct Case {
        const char* name;
        int nodes;
        std::function<int(int)> parentOf;
    };
    const std::vector<Case> cases = {
        {"a chain of 250000", 250'000, [](int x) { return std::min(x + 1, 249'999); }},
        // a spine of every other node, each spine node with one leaf under it
        {"a caterpillar of 300000", 300'000,
         [](int x) { return x % 2 == 0 ? x + 1 : std::min(x + 2, 299'999); }},
        // a handle of 200000 links and 100000 leaves on its end
        {"a broom of 300000", 300'000, [](int x) { return x < 200'000 ? x + 1 : 200'000; }},
        // At a million nodes each carries every parent too, packed above or fixed.
        {"a chain of 1000000", 1'000'000, [](int x) { return std::min(x + 1, 999'999); }},
        {"a star of 1000000", 1'000'000, [](int) { return 999'999; }},
        {"a caterpillar of 1000000", 1'000'000,
         [](int x) { return x % 2 == 0 ? x + 1 : std::min(x + 2, 999'999); }},
        {"a broom of 1000000", 1'000'000, [](int x) { return x < 600'000 ? x + 1 : 600'000; }},
        // every node under the one before it: each parent below its node
        {"a chain downwards of 1000000", 1'000'000, [](int x) { return std::max(x - 1, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transcript transcript;
        transcript.listingLine = 1;
        for (int x = 0; x < c.nodes; ++x) transcript.parents.push_back(c.parentOf(x));
        // The list of lookups takes its room too: the chain's page lists a thousand of them.
        if (std::string(c.name) == "a chain of 1000000") {
            for (int i = 0; i < 1000; ++i) {
                transcript.answers.push_back({i * 997, 999'999, 2 + static_cast<std::size_t>(i)});
            }
        }
        const std::string html = pageOf(transcript, 10'000);
        EXPECT_LE(html.size(), static_cast<std::size_t>(ForestPage::kPageBytes));
        // The overview takes the room left, up to every bar it could carry.
        const std::size_t barsAtMost =
            chooseOverview(transcript.parents, subtreeSizes(transcript.parents)).size();
        const std::size_t bars =
            packedNumbersIn(html, "<script type=\"text/plain\" id=\"overview-bars\"").size() / 4;
        EXPECT_TRUE(html.size() > static_cast<std::size_t>(ForestPage::kPageBytes) * 3 / 4 ||
                    bars == barsAtMost)
            << html.size() << " bytes, " << bars << " bars";
        EXPECT_EQ(html.find("data-packing=\"none\""), std::string::npos);
    }
}

// The frame says how many nodes the page carries, with their parents, and how many not: every
// node while the parents fit, else those it draws. The two add up to the forest's nodes.
// The drawing's bytes are told exactly beforehand, with numbers on each side of every length
// a packed number can take: the gaps between the nodes drawn, the steps to their parents,
// and the nodes hidden under them.
TEST(PageDrawing, TellsItsBytesExactlyAtEveryLengthOfANumber) {
    std::vector<int> gaps;
    for (unsigned long long power = 32; power <= 32ULL * 32 * 32; power *= 32) {
        for (const unsigned long long gap : {power - 1, power, power + 1}) {
            gaps.push_back(static_cast<int>(gap));
        }
    }
    PageChoice choice;
    for (const int gap : gaps) {
        const int after = choice.nodes.empty() ? 0 : choice.nodes.back() + 1;
        choice.nodes.push_back(after + gap);
        choice.hidden.push_back(gap / 3);
    }
    const int N = choice.nodes.back() + 1;
    std::vector<int> parents(static_cast<std::size_t>(N));
    std::iota(parents.begin(), parents.end(), 0);  // each drawn node its own root
    choice.trees = {{N - 1, 31}, {-1, 32}};
    const LookupMarks marks(parents, {});
    for (const bool carried : {true, false}) {
        SCOPED_TRACE(carried ? "the parents carried" : "the parents listed");
        const PageDrawing drawing(parents, choice, marks, carried);
        std::string written;
        OutputBuffer out(written);
        drawing.write(out);
        ASSERT_TRUE(out.flush());
        EXPECT_EQ(drawing.bytes(), static_cast<long long>(written.size()));
    }
}

// Where the parents stop fitting: the largest wired forest whose page carries them keeps to
// the page's bytes, the overview's least bars beside them, as a page a node larger, which
// carries them no more, does too.
TEST(ForestPage, CarriesTheParentsOnlyWhereTheOverviewsLeastBarsFitBesideThem) {
    const auto pageOfWired = [](int nodes) {
        Transcript transcript;
        transcript.listingLine = 1;
        transcript.parents = randomWiring(nodes, 7);
        return pageOf(transcript, 10'000);
    };
    const auto carries = [](const std::string& html) {
        return html.find("data-packing=\"none\"") == std::string::npos;
    };
    int low = 900'000;     // carries the parents
    int high = 1'400'000;  // does not
    ASSERT_TRUE(carries(pageOfWired(low)));
    ASSERT_FALSE(carries(pageOfWired(high)));
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (carries(pageOfWired(middle)) ? low : high) = middle;
    }
    for (const int nodes : {low, high}) {
        SCOPED_TRACE(nodes);
        const std::string html = pageOfWired(nodes);
        EXPECT_LE(html.size(), static_cast<std::size_t>(ForestPage::kPageBytes));
        EXPECT_EQ(carries(html), nodes == low);
    }
}

TEST(ForestPage, SaysHowManyNodesItCarries) {
    struct Case {
        int nodes;
        std::size_t budget;
        std::string carried;
        std::string hidden;
    };
    const Case cases[] = {
        {20'000, 10'000, "data-carried=\"20000\"", "data-hidden=\"0\""},
        // a star too large for its parents to fit: it carries the nodes it draws
        {1'300'000, 10'000, "data-carried=\"10000\"", "data-hidden=\"1290000\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nodes);
        Transcript transcript;
        transcript.listingLine = 1;
        for (int x = 0; x < c.nodes; ++x) transcript.parents.push_back(c.nodes - 1);
        const std::string html = pageOf(transcript, c.budget);
        const std::size_t frame = html.find("id=\"drawing\"");
        const std::string frameTag = html.substr(frame, html.find('>', frame) - frame);
        EXPECT_NE(frameTag.find(c.carried), std::string::npos) << frameTag;
        EXPECT_NE(frameTag.find(c.hidden), std::string::npos) << frameTag;
        EXPECT_EQ(html.find("data-packing=\"none\"") == std::string::npos, c.nodes == 20'000);
        EXPECT_EQ(html.find("{{"), std::string::npos);  // every slot of the markup filled
        const bool carried = c.nodes == 20'000;
        EXPECT_EQ(html.find("It carries every node's parent all the same: the box answers for "
                            "every node") != std::string::npos,
                  carried);
        EXPECT_EQ(html.find("Nor does it carry the parents of the nodes it leaves out, which "
                            "take more room than it has: the box answers for the nodes drawn.") !=
                      std::string::npos,
                  !carried);
    }
}

}  // namespace
}  // namespace unionfind
