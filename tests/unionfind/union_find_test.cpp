// The forest: construction, lookups, the listing, unify and its counters, the groups.

// The forest's assertions are on here in every build: its preconditions are held to them.
#undef NDEBUG

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <unionfind/union_find.hpp>
#include <vector>

namespace unionfind {
namespace {

// A forest whose output is kept for the test to read.
struct Captured {
    std::string text;
    OutputBuffer out{text};

    std::string take() {
        EXPECT_TRUE(out.flush());
        return std::exchange(text, std::string());
    }
};

std::vector<int> arrayOf(const int* array, int n) {
    return std::vector<int>(array, array + n);
}

void link(UnionFind& uf, const std::vector<int>& parents) {
    std::copy(parents.begin(), parents.end(), uf.parents);
}

TEST(UnionFindConstruction, StartsAsSeparateGroupsAndSaysSo) {
    for (const bool debug : {false, true}) {
        Captured console;
        UnionFind uf(5, debug, console.out);
        EXPECT_EQ(console.take(), "UnionFind constructor: Creating 5 nodes \n");
        EXPECT_EQ(uf.N, 5);
        EXPECT_EQ(arrayOf(uf.parents, 5), (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(arrayOf(uf.groupSize, 5), (std::vector<int>{1, 1, 1, 1, 1}));
        EXPECT_EQ(uf.groupCount, 5);
        EXPECT_EQ(uf.debug, debug);
        EXPECT_EQ(uf.compareCount, 0);
        EXPECT_EQ(uf.getParentCount, 0);
    }
}

// Set up in ranges of any sizes, in any order, a forest is the one set up in one go, and its
// line is out before the first range is.
TEST(UnionFindConstruction, SetUpInRangesIsTheForestSetUpAtOnce) {
    for (const int n : {0, 1, 7, 100}) {
        SCOPED_TRACE(n);
        Captured console;
        std::string linesBeforeSetUp;
        UnionFind uf(n, false, console.out, [&](int count, const auto& setUp) {
            linesBeforeSetUp = console.text;
            for (int last = count; last > 0;) {  // ranges of 1, 2, 3, ... nodes, from the top
                const int first = std::max(0, last - (count - last) - 1);
                setUp(first, last);
                last = first;
            }
            setUp(0, 0);
        });
        EXPECT_EQ(linesBeforeSetUp,
                  "UnionFind constructor: Creating " + std::to_string(n) + " nodes \n");
        std::vector<int> each(static_cast<std::size_t>(n));
        std::iota(each.begin(), each.end(), 0);
        EXPECT_EQ(arrayOf(uf.parents, n), each);
        EXPECT_EQ(arrayOf(uf.groupSize, n), std::vector<int>(static_cast<std::size_t>(n), 1));
        EXPECT_EQ(uf.groupCount, n);
        EXPECT_EQ(uf.countGroups(), n);
    }
}

TEST(UnionFindConstruction, ZeroNodesGiveAnEmptyForest) {
    Captured console;
    UnionFind uf(0, false, console.out);
    uf.printParents();
    EXPECT_EQ(console.take(),
              "UnionFind constructor: Creating 0 nodes \nprintParents(node#:parent#): \n");
    EXPECT_EQ(uf.countGroups(), 0);
}

TEST(UnionFindConstruction, ConstructorLineIsOnScreenBeforeTheNodesAreFilled) {
    Captured console;
    UnionFind uf(3, false, console.out);
    EXPECT_EQ(console.text, "UnionFind constructor: Creating 3 nodes \n");  // no flush by the test
}

TEST(UnionFindGetGroup, FollowsParentLinksToTheRootAndChangesNothing) {
    Captured console;
    UnionFind uf(5, false, console.out);
    const std::vector<int> links = {2, 1, 4, 4, 4};
    link(uf, links);
    console.take();
    const std::vector<std::pair<int, int>> nodeAndRoot = {{0, 4}, {1, 1}, {2, 4}, {3, 4}, {4, 4}};
    for (const auto& [node, root] : nodeAndRoot) EXPECT_EQ(uf.getGroup(node), root) << node;
    EXPECT_EQ(arrayOf(uf.parents, 5), links);
    EXPECT_EQ(uf.compareCount, 0);
    EXPECT_EQ(uf.getParentCount, 0);
    EXPECT_EQ(console.take(), "");
}

TEST(UnionFindGetGroup, ResolvesAMillionLongChainWithoutRecursion) {
    constexpr int kNodes = 1'000'000;
    Captured console;
    UnionFind uf(kNodes, false, console.out);
    for (int i = 0; i < kNodes - 1; ++i) uf.parents[i] = i + 1;
    EXPECT_EQ(uf.getGroup(0), kNodes - 1);
    EXPECT_EQ(uf.parents[0], 1);
}

TEST(UnionFindGetGroup, TracesEachLookupOnlyWhenDebugIsOn) {
    for (const bool debug : {false, true}) {
        Captured console;
        UnionFind uf(8, debug, console.out);
        console.take();
        EXPECT_EQ(uf.getGroup(7), 7);
        EXPECT_EQ(console.text, debug ? "Looking for group id (root) of node 7\n" : "");
    }
}

// Walked side by side, walks of every length at once, the roots are getGroup's, in order; the
// forest is left as it was, and each lookup traced in order under debug.
TEST(UnionFindGetGroup, GetGroupsAnswersEachNodeAsGetGroupDoes) {
    constexpr int kNodes = 1000;
    for (const bool debug : {false, true}) {
        Captured console;
        UnionFind uf(kNodes, debug, console.out);
        std::mt19937 random(11);
        for (int i = 0; i < kNodes - 1; ++i) {
            uf.parents[i] = std::uniform_int_distribution<int>(i, kNodes - 1)(random);
        }
        for (int i = 0; i < 500; ++i) uf.parents[i] = i + 1;  // and a chain, far deeper
        const std::vector<int> before = arrayOf(uf.parents, kNodes);
        const std::vector<int> nodes = {0, 999, 3, 500, 250, 998, 0, 42, 700,
                                        1, 499, 2, 3,   4,   5,   6, 7};
        for (const int count : {0, 1, 2, 16, 17}) {
            std::vector<int> roots(nodes.size() + 1, -1);
            console.take();
            uf.getGroups(nodes.data(), roots.data(), count);
            std::string traced;
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(roots[static_cast<std::size_t>(i)],
                          uf.getGroup(nodes[static_cast<std::size_t>(i)]))
                    << "count " << count << ", node " << nodes[static_cast<std::size_t>(i)];
                traced += "Looking for group id (root) of node " +
                          std::to_string(nodes[static_cast<std::size_t>(i)]) + "\n";
            }
            EXPECT_EQ(roots[static_cast<std::size_t>(count)], -1) << "written past the count";
            if (debug) {
                EXPECT_EQ(console.text.substr(0, traced.size()), traced);
            }
        }
        EXPECT_EQ(arrayOf(uf.parents, kNodes), before);
    }
}

TEST(UnionFindPrintParents, ListsTheLinksAsTheyAreNow) {
    Captured console;
    UnionFind uf(3, false, console.out);
    uf.printParents();
    link(uf, {2, 2, 2});
    uf.printParents();
    EXPECT_EQ(console.take(),
              "UnionFind constructor: Creating 3 nodes \n"
              "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"
              "printParents(node#:parent#): 0:2, 1:2, 2:2, \n");
}

TEST(UnionFindPrintParents, ListingLongerThanTheOutputBlockIsWholeAndInOrder) {
    std::string text;
    OutputBuffer small(text, 16);
    UnionFind uf(1000, false, small);
    uf.printParents();
    ASSERT_TRUE(small.flush());
    std::string expected =
        "UnionFind constructor: Creating 1000 nodes \nprintParents(node#:parent#): ";
    for (int x = 0; x < 1000; ++x) expected += std::to_string(x) + ":" + std::to_string(x) + ", ";
    EXPECT_EQ(text, expected + "\n");
}

}  // namespace

namespace {

// The obvious model of a partition: a label per node, relabelled on every merge.
struct LabelModel {
    std::vector<int> label;

    explicit LabelModel(int n) : label(static_cast<std::size_t>(n)) {
        std::iota(label.begin(), label.end(), 0);
    }
    int of(int node) const { return label[static_cast<std::size_t>(node)]; }
    void merge(int a, int b) {
        const int from = of(a), to = of(b);
        std::replace(label.begin(), label.end(), from, to);
    }
    int groups() const {
        std::vector<int> sorted = label;
        std::sort(sorted.begin(), sorted.end());
        return static_cast<int>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    }
};

// The forest's invariants: every link in range, and every path ends at a root.
void expectSoundForest(const UnionFind& uf) {
    for (int i = 0; i < uf.N; ++i) {
        ASSERT_TRUE(uf.isNode(uf.parents[i])) << "node " << i;
        int steps = 0;
        for (int x = i; uf.parents[x] != x; x = uf.parents[x]) {
            ASSERT_LE(++steps, uf.N) << "cycle at " << i;
        }
    }
}

// Where only unify has linked nodes, the roots' sizes are the sizes of their groups.
void expectSizesOfGroups(const UnionFind& uf, const LabelModel& model) {
    for (int i = 0; i < uf.N; ++i) {
        if (uf.parents[i] != i) continue;
        const auto members = std::count(model.label.begin(), model.label.end(), model.of(i));
        EXPECT_EQ(uf.groupSize[i], members) << "root " << i;
    }
}

TEST(UnionFindUnify, AgreesWithALabelModelOverRandomOperations) {
    std::mt19937 random(7);
    for (const int n : {1, 2, 5, 17, 200}) {
        SCOPED_TRACE("N = " + std::to_string(n));
        Captured console;
        UnionFind uf(n, false, console.out);
        LabelModel model(n);
        std::uniform_int_distribution<int> node(0, n - 1);
        for (int step = 0; step < 4 * n; ++step) {
            const int a = node(random), b = node(random);
            const bool wereConnected = model.of(a) == model.of(b);
            ASSERT_EQ(uf.isConnected(a, b), wereConnected);
            const int root = uf.unify(a, b);
            model.merge(a, b);
            ASSERT_EQ(uf.getGroup(a), root);
            ASSERT_EQ(uf.getGroup(b), root);
            ASSERT_EQ(uf.groupCount, model.groups());
            ASSERT_EQ(uf.countGroups(), model.groups());
            const int c = node(random), d = node(random);
            ASSERT_EQ(uf.isConnected(c, d), model.of(c) == model.of(d));
        }
        expectSoundForest(uf);
        expectSizesOfGroups(uf, model);
    }
}

TEST(UnionFindUnify, HangsTheSmallerGroupUnderTheLargerAndKeepsSizes) {
    Captured console;
    UnionFind uf(6, false, console.out);
    EXPECT_EQ(uf.unify(0, 1), 0);  // equal sizes: the first root stays
    EXPECT_EQ(uf.unify(2, 0), 0);  // 2 alone goes under the pair
    EXPECT_EQ(uf.groupSize[0], 3);
    EXPECT_EQ(uf.unify(3, 4), 3);
    EXPECT_EQ(uf.unify(4, 1), 0);  // the pair 3-4 goes under the triple
    EXPECT_EQ(uf.groupSize[0], 5);
    EXPECT_EQ(uf.unify(1, 2), 0);  // already one group: its root, nothing changes
    EXPECT_EQ(uf.groupCount, 2);
    EXPECT_EQ(uf.countGroups(), 2);
}

TEST(UnionFindCountGroups, IsRightAfterParentsWereWrittenDirectly) {
    Captured console;
    UnionFind uf(5, false, console.out);
    link(uf, {2, 1, 4, 4, 4});
    EXPECT_EQ(uf.countGroups(), 2);
    EXPECT_TRUE(uf.isConnected(0, 3));
    EXPECT_FALSE(uf.isConnected(0, 1));
    // The direct writes left every size at 1, so the sizes tie and the first root stays.
    EXPECT_EQ(uf.unify(1, 0), 1);
    EXPECT_EQ(uf.countGroups(), 1);
    expectSoundForest(uf);
}

TEST(UnionFindUnify, CopesWithAMillionLongChainWithoutRecursion) {
    constexpr int kNodes = 1'000'000;
    Captured console;
    UnionFind uf(kNodes, false, console.out);
    for (int i = 0; i < kNodes - 1; ++i) uf.parents[i] = i + 1;
    EXPECT_TRUE(uf.isConnected(0, kNodes - 1));
    EXPECT_EQ(uf.unify(0, kNodes - 1), kNodes - 1);
    EXPECT_EQ(uf.countGroups(), 1);
    console.take();
    uf.printGroups();
    std::string expected = "printGroups(root#:members#): " + std::to_string(kNodes - 1) + ":";
    for (int x = 0; x < kNodes; ++x) expected += std::to_string(x) + (x + 1 < kNodes ? " " : ", ");
    EXPECT_EQ(console.take(), expected + "\n");
}

TEST(UnionFindCounters, CountRootComparisonsAndParentLinksFollowed) {
    Captured console;
    UnionFind uf(4, false, console.out);
    link(uf, {1, 2, 3, 3});  // a chain 0 -> 1 -> 2 -> 3
    EXPECT_TRUE(uf.isConnected(0, 3));
    EXPECT_EQ(uf.compareCount, 1);
    EXPECT_EQ(uf.getParentCount, 2);  // halving walks 0 -> 2 -> 3, and 0 now points at 2
    EXPECT_EQ(uf.parents[0], 2);
    EXPECT_EQ(uf.unify(1, 3), 3);  // already one group
    EXPECT_EQ(uf.compareCount, 2);
    EXPECT_EQ(uf.getParentCount, 3);  // 1 -> 3, one link
    EXPECT_EQ(uf.getGroup(0), 3);     // the plain lookup counts nothing
    EXPECT_EQ(uf.compareCount, 2);
    EXPECT_EQ(uf.getParentCount, 3);
}

TEST(UnionFindPrintGroups, ListsEveryGroupByRootWithItsMembersInOrder) {
    Captured console;
    UnionFind uf(6, false, console.out);
    console.take();
    uf.printGroups();
    link(uf, {5, 1, 5, 1, 1, 5});
    uf.printGroups();
    EXPECT_EQ(console.take(),
              "printGroups(root#:members#): 0:0, 1:1, 2:2, 3:3, 4:4, 5:5, \n"
              "printGroups(root#:members#): 1:1 3 4, 5:0 2 5, \n");
    UnionFind empty(0, false, console.out);
    console.take();
    empty.printGroups();
    EXPECT_EQ(console.take(), "printGroups(root#:members#): \n");
}

TEST(UnionFindConstruction, TakesTheCountAloneAndMovesWithItsArrays) {
    static_assert(std::is_constructible_v<UnionFind, int>, "debug and output have defaults");
    static_assert(std::is_nothrow_move_constructible_v<UnionFind>);
    static_assert(!std::is_copy_constructible_v<UnionFind>);
    std::vector<UnionFind> forests;
    for (int n = 0; n < 40; ++n) {  // enough to make the vector move what it holds
        forests.emplace_back(n, false, discardedOutput());
        if (n > 1) forests.back().unify(0, n - 1);
    }
    for (int n = 0; n < 40; ++n) {
        const UnionFind& uf = forests[static_cast<std::size_t>(n)];
        ASSERT_EQ(uf.N, n);
        EXPECT_EQ(uf.groupCount, n > 1 ? n - 1 : n);
        if (n > 1) {
            EXPECT_EQ(uf.getGroup(n - 1), uf.getGroup(0));
        }
    }
    UnionFind from(4, true, discardedOutput());
    from.unify(1, 2);
    const int* const arrays[] = {from.parents, from.groupSize};
    const UnionFind to(std::move(from));
    EXPECT_EQ(to.N, 4);
    EXPECT_EQ(to.parents, arrays[0]);
    EXPECT_EQ(to.groupSize, arrays[1]);
    EXPECT_EQ(to.groupCount, 3);
    EXPECT_EQ(to.compareCount, 1);
    EXPECT_TRUE(to.debug);
    EXPECT_EQ(from.N, 0);  // NOLINT(bugprone-use-after-move): what a move leaves is the point
    EXPECT_EQ(from.groupCount, 0);
    EXPECT_EQ(from.parents, nullptr);
    EXPECT_EQ(from.countGroups(), 0);
    EXPECT_TRUE(from.groups().empty());
}

// A forest of n nodes with the given pairs unified, writing nothing.
UnionFind unified(int n, const std::vector<std::pair<int, int>>& pairs) {
    UnionFind uf(n, false, discardedOutput());
    for (const auto& [a, b] : pairs) uf.unify(a, b);
    return uf;
}

// Assignment frees what the target held and takes the source's forest, leaving the source
// empty, as a move does; swap, sort and erase, which assign, work on forests.
TEST(UnionFindConstruction, AssignsByMovingWithWhatAssignmentNeeds) {
    static_assert(std::is_nothrow_move_assignable_v<UnionFind>);
    static_assert(!std::is_copy_assignable_v<UnionFind>);
    const std::vector<std::pair<int, int>> pairs = {{0, 1}, {2, 3}, {1, 3}, {5, 6}};
    const std::vector<std::vector<int>> groups = {{0, 1, 2, 3}, {4}, {5, 6}};
    struct Case {
        const char* name;
        int targetNodes;  // -1: the source itself
    };
    for (const Case& c :
         {Case{"to an empty forest", 0}, Case{"to a full forest", 50}, Case{"to itself", -1}}) {
        SCOPED_TRACE(c.name);
        UnionFind source = unified(7, pairs);
        UnionFind target = c.targetNodes > 1 ? unified(c.targetNodes, {{0, 1}}) : unified(0, {});
        UnionFind& assigned = c.targetNodes < 0 ? source : target;
        assigned = std::move(source);
        EXPECT_EQ(assigned.N, 7);
        EXPECT_EQ(assigned.groupCount, 3);
        EXPECT_EQ(assigned.groups(), groups);
        EXPECT_EQ(assigned.getGroupSize(2), 4);
        if (c.targetNodes >= 0) {
            // NOLINTNEXTLINE(bugprone-use-after-move): what a move leaves is the point
            EXPECT_EQ(source.N, 0);
            EXPECT_EQ(source.groupCount, 0);
            EXPECT_TRUE(source.groups().empty());
        }
    }

    UnionFind a = unified(3, {{0, 2}});
    UnionFind b = unified(5, {{1, 4}, {3, 4}});
    std::swap(a, b);
    EXPECT_EQ(a.groups(), (std::vector<std::vector<int>>{{0}, {1, 3, 4}, {2}}));
    EXPECT_EQ(b.groups(), (std::vector<std::vector<int>>{{0, 2}, {1}}));

    // Forests sorted by their number of groups, then one erased from the middle.
    std::vector<UnionFind> forests;
    for (const int n : {6, 2, 9, 4}) forests.push_back(unified(n, {{0, 1}}));
    std::sort(forests.begin(), forests.end(),
              [](const UnionFind& x, const UnionFind& y) { return x.groupCount < y.groupCount; });
    std::vector<int> counts;
    counts.reserve(forests.size());
    for (const UnionFind& uf : forests) counts.push_back(uf.groupCount);
    EXPECT_EQ(counts, (std::vector<int>{1, 3, 5, 8}));
    forests.erase(forests.begin() + 1);
    counts.clear();
    for (const UnionFind& uf : forests) {
        counts.push_back(uf.groupCount);
        EXPECT_EQ(uf.groups().size(), static_cast<std::size_t>(uf.groupCount));
        EXPECT_EQ(uf.groups().front(), (std::vector<int>{0, 1}));
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 5, 8}));
}

// The groups as sizes and lists, by unify and after links written directly.
struct GroupsCase {
    const char* name;
    std::vector<int> parents;
    std::vector<std::vector<int>> groups;  // by smallest member
};

TEST(UnionFindGroups, SizesAndMembersFollowTheLinksAsRecounted) {
    const std::vector<GroupsCase> cases = {
        {"no nodes", {}, {}},
        {"one node", {0}, {{0}}},
        {"separate", {0, 1, 2}, {{0}, {1}, {2}}},
        {"as unionfind wires", {2, 1, 4, 4, 4}, {{0, 2, 3, 4}, {1}}},
        {"roots below their members", {0, 0, 1, 3, 3, 0}, {{0, 1, 2, 5}, {3, 4}}},
        {"interleaved", {5, 4, 0, 4, 4, 5}, {{0, 2, 5}, {1, 3, 4}}},
    };
    for (const GroupsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.parents.size());
        UnionFind uf(n, false, discardedOutput());
        link(uf, c.parents);
        uf.recount();
        EXPECT_EQ(uf.groups(), c.groups);
        EXPECT_EQ(uf.groupCount, static_cast<int>(c.groups.size()));
        for (const std::vector<int>& group : c.groups) {
            for (const int member : group) {
                EXPECT_EQ(uf.getGroupSize(member), static_cast<int>(group.size())) << member;
            }
        }
        EXPECT_EQ(arrayOf(uf.parents, n), c.parents);  // recount and groups change no link
    }
}

TEST(UnionFindGroups, UnifyAfterRecountHangsTheSmallerTreeUnderTheLarger) {
    UnionFind uf(6, false, discardedOutput());
    link(uf, {1, 1, 1, 1, 5, 5});  // written directly: the sizes still say 1 each
    EXPECT_EQ(uf.getGroupSize(0), 1);
    uf.recount();
    EXPECT_EQ(uf.getGroupSize(0), 4);
    EXPECT_EQ(uf.getGroupSize(4), 2);
    EXPECT_EQ(uf.unify(4, 0), 1);  // 5's two nodes go under 1's four
    EXPECT_EQ(uf.parents[5], 1);
    EXPECT_EQ(uf.getGroupSize(5), 6);
    EXPECT_EQ(uf.groupCount, 1);
}

TEST(UnionFindGroups, AChainOfMillionsIsRecountedAndListedWithoutRecursion) {
    constexpr int kNodes = 3'000'000;
    UnionFind uf(kNodes, false, discardedOutput());
    for (int i = 0; i + 1 < kNodes; ++i) uf.parents[i] = i + 1;
    uf.recount();
    EXPECT_EQ(uf.groupCount, 1);
    EXPECT_EQ(uf.getGroupSize(0), kNodes);
    const std::vector<std::vector<int>> groups = uf.groups();
    ASSERT_EQ(groups.size(), 1U);
    std::vector<int> all(kNodes);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(groups.front(), all);
}

// What a child process writes to its standard output, a pipe, while it runs work and then
// ends by _Exit, which flushes nothing; the test reads the pipe in blocks of readBlock bytes,
// pausing after each. status is the child's, as waitpid gives it.
struct ChildOutput {
    std::string out;
    int status = 0;
};
template <typename Work>
ChildOutput outputOfChild(Work work, std::size_t readBlock = 256,
                          std::chrono::microseconds pause = std::chrono::microseconds(0)) {
    ChildOutput child;
    int link[2];
    if (pipe(link) != 0) {
        ADD_FAILURE() << "pipe";
        return child;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(link[0]);
        dup2(link[1], STDOUT_FILENO);
        work();
        std::_Exit(0);
    }
    close(link[1]);
    std::vector<char> block(readBlock);
    for (ssize_t n; pid > 0 && (n = read(link[0], block.data(), block.size())) > 0;) {
        child.out.append(block.data(), static_cast<std::size_t>(n));
        std::this_thread::sleep_for(pause);
    }
    close(link[0]);
    EXPECT_GT(pid, 0) << "fork";
    if (pid > 0) waitpid(pid, &child.status, 0);
    return child;
}

// By default the forest writes to the C standard output stream, so that its lines stand where
// the program wrote them among its own printf and std::cout, also through a pipe.
TEST(UnionFindStandardOutput, LinesLandInProgramOrderWithPrintfAndCout) {
    const ChildOutput child = outputOfChild([] {
        std::printf("1 printf before\n");
        std::cout << "2 cout before\n";
        const UnionFind uf(3, true);
        std::printf("3 root %d\n", uf.getGroup(2));
        std::cout << "4 cout before the listing\n";
        uf.printParents();
        // Neither stdio nor the forest is flushed at _Exit: the forest's last line, and all
        // that stdio held before it, must be out already, ahead of a write of the system's own.
        static_cast<void>(write(STDOUT_FILENO, "5 write after\n", 14));
    });
    EXPECT_EQ(child.out,
              "1 printf before\n2 cout before\nUnionFind constructor: Creating 3 nodes \n"
              "Looking for group id (root) of node 2\n3 root 2\n4 cout before the listing\n"
              "printParents(node#:parent#): 0:0, 1:1, 2:2, \n5 write after\n");
}

// What the process's standard output receives while run() runs, the C stream and the file
// descriptor alike.
template <typename Run>
std::string standardOutputOf(Run run) {
    std::fflush(stdout);
    std::FILE* capture = std::tmpfile();
    EXPECT_NE(capture, nullptr);
    const int saved = dup(STDOUT_FILENO);
    dup2(fileno(capture), STDOUT_FILENO);
    run();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::rewind(capture);
    std::string text;
    char block[1 << 16];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, capture)) > 0;)
        text.append(block, n);
    std::fclose(capture);
    return text;
}

std::string listingOf(int n) {
    std::string line = "printParents(node#:parent#): ";
    for (int x = 0; x < n; ++x) line += std::to_string(x) + ":" + std::to_string(x) + ", ";
    return line + "\n";
}

// A forest on the default output, or on none, keeps writing where it should once the thread
// that built it has ended: to the process's standard output, from whichever thread it is on.
TEST(UnionFindThreads, AForestOutlivesTheThreadThatBuiltIt) {
    std::optional<UnionFind> loud;
    std::optional<UnionFind> quiet;
    const std::string out = standardOutputOf([&] {
        std::thread([&] {
            loud.emplace(3, true);
            quiet.emplace(4, true, discardedOutput());
        }).join();
        std::printf("thread ended\n");
        static_cast<void>(loud->getGroup(2));
        static_cast<void>(quiet->getGroup(2));
        loud->printParents();
        quiet->printParents();
    });
    EXPECT_EQ(out,
              "UnionFind constructor: Creating 3 nodes \nthread ended\n"
              "Looking for group id (root) of node 2\n" +
                  listingOf(3));
}

// Forests built on some threads, moved to others and listed there, among forests that write
// nothing: every line arrives whole, also those longer than a block, and none is lost.
TEST(UnionFindThreads, ForestsMovedBetweenThreadsWriteWholeLines) {
    constexpr int kThreads = 4;
    const std::vector<int> sizes = {0, 1, 7, 300, 9000, 20000};  // listings up to 250 KB
    std::mutex handOver;
    std::vector<UnionFind> built;
    const std::string out = standardOutputOf([&] {
        std::vector<std::thread> builders;
        builders.reserve(kThreads);
        for (int t = 0; t < kThreads; ++t) {
            builders.emplace_back([&] {
                for (const int n : sizes) {
                    UnionFind uf(n);
                    UnionFind quiet(n, true, discardedOutput());
                    quiet.printParents();
                    const std::lock_guard<std::mutex> lock(handOver);
                    built.push_back(std::move(uf));
                }
            });
        }
        for (std::thread& builder : builders) builder.join();
        std::vector<std::thread> listers;
        listers.reserve(kThreads);
        for (int t = 0; t < kThreads; ++t) {
            listers.emplace_back([&] {
                while (true) {
                    std::unique_lock<std::mutex> lock(handOver);
                    if (built.empty()) return;
                    UnionFind uf = std::move(built.back());
                    built.pop_back();
                    lock.unlock();
                    uf.printParents();
                }
            });
        }
        for (std::thread& lister : listers) lister.join();
    });
    std::map<std::string, int> lines;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        ++lines[out.substr(at, end + 1 - at)];
        at = end + 1;
    }
    std::map<std::string, int> expected;
    for (const int n : sizes) {
        expected["UnionFind constructor: Creating " + std::to_string(n) + " nodes \n"] += kThreads;
        expected[listingOf(n)] += kThreads;
    }
    EXPECT_TRUE(lines == expected)
        << lines.size() << " different lines, " << expected.size() << " expected";
}

// A forest moved onto one that wrote elsewhere writes where the moved forest wrote: to the
// caller's buffer, or to the process's standard output, whichever the other one had.
TEST(UnionFindStandardOutput, AMoveCarriesWhereTheForestWrites) {
    struct Case {
        const char* name;
        bool sourceOnStandardOutput;
        bool byAssignment;
    };
    for (const Case& c : {Case{"standard output assigned over a buffer", true, true},
                          Case{"a buffer assigned over standard output", false, true},
                          Case{"standard output moved into a new forest", true, false},
                          Case{"a buffer moved into a new forest", false, false}}) {
        SCOPED_TRACE(c.name);
        Captured console;
        std::string buffered;
        const std::string out = standardOutputOf([&] {
            std::optional<UnionFind> source;
            if (c.sourceOnStandardOutput) {
                source.emplace(3);
            } else {
                source.emplace(3, false, console.out);
            }
            UnionFind target =
                c.sourceOnStandardOutput ? UnionFind(2, false, console.out) : UnionFind(2);
            if (c.byAssignment) {
                target = std::move(*source);
                target.printParents();
            } else {
                const UnionFind moved(std::move(*source));
                moved.printParents();
            }
            buffered = console.take();
        });
        const std::string& sourcesPlace = c.sourceOnStandardOutput ? out : buffered;
        const std::string& targetsPlace = c.sourceOnStandardOutput ? buffered : out;
        EXPECT_EQ(sourcesPlace, "UnionFind constructor: Creating 3 nodes \n" + listingOf(3));
        EXPECT_EQ(targetsPlace, "UnionFind constructor: Creating 2 nodes \n");
    }
}

// Listings many blocks long from 8 threads at once, into a pipe that is read slowly: every
// thread has its next block ready while the pipe is full, so only the forest's hold on each
// line keeps other threads' blocks out of it.
TEST(UnionFindThreads, LongListingsFromManyThreadsStayWholeInASlowPipe) {
    constexpr int kThreads = 8;
    constexpr int kNodes = 30000;  // a listing of about 400 KB, six blocks and more
    const auto listAtOnce = [&] {
        std::vector<UnionFind> forests;
        forests.reserve(kThreads);
        for (int t = 0; t < kThreads; ++t) forests.emplace_back(kNodes);
        std::mutex start;
        std::unique_lock<std::mutex> held(start);
        std::vector<std::thread> listers;
        listers.reserve(kThreads);
        for (const UnionFind& uf : forests) {
            listers.emplace_back([&start, &uf] {
                { const std::lock_guard<std::mutex> go(start); }
                uf.printParents();
            });
        }
        held.unlock();
        for (std::thread& lister : listers) lister.join();
    };
    const ChildOutput child = outputOfChild(listAtOnce, 8192, std::chrono::microseconds(200));
    const std::string& out = child.out;
    EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);
    const std::string constructor =
        "UnionFind constructor: Creating " + std::to_string(kNodes) + " nodes \n";
    const std::string listing = listingOf(kNodes);
    std::string expected;
    for (int t = 0; t < kThreads; ++t) expected += constructor;
    for (int t = 0; t < kThreads; ++t) expected += listing;
    ASSERT_EQ(out.size(), expected.size());
    EXPECT_TRUE(out == expected) << "the listings' lines were mixed";
}

TEST(UnionFindPreconditions, ANodeOutsideTheForestIsAProgrammingError) {
    Captured console;
    UnionFind uf(3, false, console.out);
    EXPECT_DEATH(static_cast<void>(uf.getGroup(3)), "getGroup: node index out of range");
    EXPECT_DEATH(uf.unify(-1, 0), "unify: node index out of range");
    EXPECT_DEATH(static_cast<void>(uf.isConnected(0, 3)), "isConnected: node index out of range");
    EXPECT_DEATH(static_cast<void>(uf.getGroupSize(3)), "getGroupSize: node index out of range");
}

}  // namespace
}  // namespace unionfind
