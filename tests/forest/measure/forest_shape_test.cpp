// Checking and measuring a forest: every shape measured as a plain walk from each node to its
// root measures it, on the one-pass way for the few shallow trees of a random wiring, in bands
// on threads and on the general way, and every fault refused alike on all three.

#include "forest/measure/forest_shape.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "plain_forest.hpp"

namespace unionfind {
namespace {

// Each figure is checked with EXPECT rather than ASSERT, so one failing case lists every figure
// that differs. Only the mean depth gets a tolerance for rounding; the rest must match exactly. A
// figure added to ForestShape goes unchecked until it has a line here.
void expectSameShape(const ForestShape& measured, const ForestShape& walked) {
    EXPECT_EQ(measured.nodes, walked.nodes);
    EXPECT_EQ(measured.trees, walked.trees);
    EXPECT_EQ(measured.largestTreeSize, walked.largestTreeSize);
    EXPECT_EQ(measured.largestTreeRoot, walked.largestTreeRoot);
    EXPECT_EQ(measured.deepestNode, walked.deepestNode);
    EXPECT_EQ(measured.greatestDepth, walked.greatestDepth);
    EXPECT_DOUBLE_EQ(measured.meanDepth, walked.meanDepth);
    EXPECT_EQ(measured.depthSum, walked.depthSum);
    EXPECT_EQ(measured.nodesAtDepth, walked.nodesAtDepth);
    EXPECT_EQ(measured.nodeZeroTreeSize, walked.nodeZeroTreeSize);
    EXPECT_EQ(measured.oneNodeTrees, walked.oneNodeTrees);
    EXPECT_EQ(measured.nodeWithParentBelow, walked.nodeWithParentBelow);
}

// Node i under node i + 1: a chain, its lowest node the given number of links deep.
std::vector<int> chain(int links) {
    // One node more than links, since the root has no link of its own.
    std::vector<int> parents(static_cast<std::size_t>(links) + 1);
    // The min makes the last node its own parent, which is what marks a root: chain(2) gives {1,
    // 2, 2}, with node 0 two links deep.
    for (int i = 0; i <= links; ++i) parents[static_cast<std::size_t>(i)] = std::min(i + 1, links);
    return parents;
}

// A forest of the given number of trees of two nodes, each root above its child.
std::vector<int> trees(int count) {
    std::vector<int> parents(2 * static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < parents.size(); ++i) {
        // The lower half are children and the upper half roots: trees(2) gives {2, 3, 2, 3}, so
        // nodes 0 and 1 hang under 2 and 3.
        parents[i] =
            static_cast<int>(i < static_cast<std::size_t>(count) ? i + parents.size() / 2 : i);
    }
    return parents;
}

// The ways a transcript is measured: the quick way where it can be, on one thread or on
// several, or always the general way.
struct Way {
    const char* name;
    unsigned threads;  // 0: the general way, its places kept
};
const std::vector<Way> kWays = {{"on one thread", 1},
                                {"on 2 threads", 2},
                                {"on 3 threads", 3},
                                {"on 16 threads", 16},
                                {"places kept", 0}};

MeasuredOrError measure(const Transcript& transcript, const Way& way) {
    if (way.threads > 0) return checkAndMeasure(transcript, way.threads);
    auto placed = checkAndPlace(transcript);
    if (auto* error = std::get_if<TranscriptError>(&placed)) return *error;
    return std::get<PlacedForest>(std::move(placed)).measured;
}

TEST(ForestShape, MeasuresEveryForestAsAWalkFromEachNodeWould) {
    struct Case {
        const char* name;
        std::vector<int> parents;
    };
    std::vector<int> glued = chain(300);  // a deep tree, and trees above it
    for (int i = 0; i < 5; ++i) glued.push_back(static_cast<int>(glued.size()));
    // A random wiring whose lowest nodes hang in a chain: the chain's foot too deep for the
    // quick way when the chain is long, and within it when it is not, found in a low band.
    auto chainUnderAWiring = [](int links) {
        std::vector<int> parents = randomWiring(5000, 4);
        for (int i = 0; i < links; ++i) parents[static_cast<std::size_t>(i)] = i + 1;
        return parents;
    };
    std::vector<int> parentBelowLow = randomWiring(5000, 5);
    parentBelowLow[10] = 3;
    const std::vector<Case> cases = {
        {"no nodes", {}},
        {"one node", {0}},
        {"a random wiring of 2 nodes", randomWiring(2, 1)},
        {"a random wiring of 1000 nodes", randomWiring(1000, 2)},
        {"a random wiring of 200000 nodes", randomWiring(200'000, 3)},
        {"a chain 255 links deep", chain(255)},
        {"a chain 256 links deep", chain(256)},
        {"a chain 300 links deep, trees above", glued},
        {"256 trees", trees(256)},
        {"257 trees", trees(257)},
        {"parents below their nodes", {0, 0, 1, 1, 4, 4}},
        {"parents below, node 0 not a root, one-node trees", {2, 1, 2, 0, 4}},
        {"largest trees of one size: the lowest root", {1, 1, 3, 3}},
        {"a wiring with a chain of 200 links at its foot", chainUnderAWiring(200)},
        {"a wiring with a chain of 300 links at its foot", chainUnderAWiring(300)},
        {"a wiring with a parent below its node low down", parentBelowLow},
    };
    for (const Case& c : cases) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            Transcript transcript;
            transcript.parents = c.parents;
            const MeasuredOrError measured = measure(transcript, way);
            const auto* error = std::get_if<TranscriptError>(&measured);
            ASSERT_FALSE(error) << error->message;
            expectSameShape(std::get<MeasuredForest>(measured).shape, walkedShape(c.parents));
        }
    }
}

TEST(ForestShape, RefusesWhatIsNoForestAndWrongAnswersAlikeOnEitherWay) {
    struct Case {
        const char* name;
        std::vector<int> parents;
        std::vector<Transcript::Answer> answers;
        TranscriptError expected;
    };
    const std::vector<Case> cases = {
        {"a parent past the last node", {1, 2, 3}, {}, {4, "node 2's parent 3 lies outside 0..2"}},
        {"a parent below 0", {0, -7, 2}, {}, {4, "node 1's parent -7 lies outside 0..2"}},
        {"a cycle",
         {1, 2, 0, 3},
         {},
         {4, "the links form a cycle through node 2, which unionfind never writes"}},
        {"a wrong root",
         {1, 1, 2},
         {{0, 1, 5}, {0, 2, 6}},
         {6, "the run answered root 2 for node 0, but the listing (line 4) leads to root 1"}},
        {"a node past the last",
         {1, 1, 2},
         {{3, 2, 7}},
         {7,
          "the run answered root 2 for node 3, a node the listing does not have (its nodes "
          "are 0..2)"}},
        {"a parent past the last node, low in a wiring",
         [] {
             std::vector<int> parents = randomWiring(1000, 6);
             parents[500] = 1000;
             return parents;
         }(),
         {},
         {4, "node 500's parent 1000 lies outside 0..999"}},
        {"a wrong root in a wiring",
         {3, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
         {{19, 19, 5}, {1, 2, 6}, {0, 2, 7}},
         {7, "the run answered root 2 for node 0, but the listing (line 4) leads to root 3"}},
        {"a node and no listing",
         {},
         {{0, 0, 2}},
         {2,
          "the run answered root 0 for node 0, a node the listing does not have (it has "
          "none)"}},
    };
    for (const Case& c : cases) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            Transcript transcript;
            transcript.parents = c.parents;
            transcript.listingLine = 4;
            transcript.answers = c.answers;
            const MeasuredOrError measured = measure(transcript, way);
            const auto* error = std::get_if<TranscriptError>(&measured);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->line, c.expected.line);
            EXPECT_EQ(error->message, c.expected.message);
        }
    }
}

TEST(ForestShape, GivesEachAnswerItsNodesDepth) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        Transcript transcript;
        transcript.parents = {2, 2, 3, 3, 4};
        transcript.answers = {{0, 3, 2}, {3, 3, 3}, {4, 4, 4}, {1, 3, 5}};
        const MeasuredOrError measured = measure(transcript, way);
        ASSERT_TRUE(std::holds_alternative<MeasuredForest>(measured));
        EXPECT_EQ(std::get<MeasuredForest>(measured).lookupDepths, (std::vector<int>{2, 0, 0, 2}));
    }
}

}  // namespace
}  // namespace unionfind
