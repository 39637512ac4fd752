// The forest's find and link policies: what each find shortens, what each link hangs under
// what, and what both count, against a plain model and by hand.

// The forest's assertions are on here in every build: its preconditions are held to them.
#undef NDEBUG

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <unionfind/union_find.hpp>
#include <utility>
#include <vector>

namespace unionfind {
namespace {

constexpr FindPolicy kFindPolicies[] = {FindPolicy::none, FindPolicy::compression,
                                        FindPolicy::halving, FindPolicy::splitting};
constexpr LinkPolicy kLinkPolicies[] = {LinkPolicy::size, LinkPolicy::rank, LinkPolicy::index,
                                        LinkPolicy::rem};

// The policies as their definitions read, one step at a time, on plain vectors: the path
// gathered first, then each node of it dealt with.
struct Model {
    std::vector<int> parent;
    std::vector<int> size;
    std::vector<int> rank;
    int groups;
    std::uint64_t followed = 0;
    std::uint64_t changed = 0;

    explicit Model(const UnionFind& uf)
        : parent(uf.parents, uf.parents + uf.N),
          size(uf.groupSize, uf.groupSize + uf.N),
          rank(static_cast<std::size_t>(uf.N), 0),
          groups(uf.groupCount) {}

    int& up(int x) { return parent[static_cast<std::size_t>(x)]; }

    void write(int x, int to) {
        if (up(x) != to) ++changed;
        up(x) = to;
    }

    int find(int a, FindPolicy policy) {
        std::vector<int> path{a};  // a, its parent, ..., the root
        while (up(path.back()) != path.back()) path.push_back(up(path.back()));
        const int root = path.back();
        const std::size_t links = path.size() - 1;
        switch (policy) {
            case FindPolicy::none:
                followed += links;
                break;
            case FindPolicy::compression: {
                followed += links;  // up to the root
                for (std::size_t i = 0; i < links; ++i) {
                    write(path[i], root);
                    ++followed;  // and up again, from each node pointed at the root
                }
                break;
            }
            case FindPolicy::halving:
                for (std::size_t i = 0; i < links; i += 2) {
                    write(path[i], path[std::min(i + 2, links)]);
                    ++followed;
                }
                break;
            case FindPolicy::splitting:
                for (std::size_t i = 0; i < links; ++i) {
                    write(path[i], path[std::min(i + 2, links)]);
                    ++followed;
                }
                break;
        }
        return root;
    }

    // Rem's union with splicing as the paper gives it: while the two nodes' parents differ,
    // take the node whose parent has the smaller index; if it is a root, give it the other's
    // parent and stop; else remember its parent, give it the other's parent, and go on from
    // the one remembered. Then every group's size counted again from the parents.
    int unifyByRem(int a, int b) {
        int x = a;
        int y = b;
        bool merged = false;
        while (up(x) != up(y)) {
            if (up(x) > up(y)) std::swap(x, y);
            if (up(x) == x) {
                write(x, up(y));
                merged = true;
                break;
            }
            const int remembered = up(x);
            write(x, up(y));
            ++followed;
            x = remembered;
        }
        if (merged) --groups;
        std::vector<int> counted(parent.size(), 0);
        for (int node = 0; node < static_cast<int>(parent.size()); ++node) {
            ++counted[static_cast<std::size_t>(rootOf(node))];
        }
        for (std::size_t r = 0; r < parent.size(); ++r) {
            if (parent[r] == static_cast<int>(r)) size[r] = counted[r];
        }
        return rootOf(a);
    }

    int rootOf(int x) {
        while (up(x) != x) x = up(x);
        return x;
    }

    int unify(int a, int b, LinkPolicy link, FindPolicy policy) {
        if (link == LinkPolicy::rem) return unifyByRem(a, b);
        const int rootA = find(a, policy);
        const int rootB = find(b, policy);
        if (rootA == rootB) return rootA;
        int above = rootA;
        int below = rootB;
        const auto at = [](int x) { return static_cast<std::size_t>(x); };
        if (link == LinkPolicy::size && size[at(rootA)] < size[at(rootB)]) std::swap(above, below);
        if (link == LinkPolicy::rank) {
            if (rank[at(rootA)] < rank[at(rootB)]) std::swap(above, below);
            if (rank[at(rootA)] == rank[at(rootB)]) ++rank[at(rootA)];
        }
        if (link == LinkPolicy::index && rootA < rootB) std::swap(above, below);
        write(below, above);
        size[at(above)] += size[at(below)];
        --groups;
        return above;
    }
};

std::vector<int> parentsOf(const UnionFind& uf) {
    return std::vector<int>(uf.parents, uf.parents + uf.N);
}

// The same forest in the library and in the model, after the same operations.
void expectAlike(const UnionFind& uf, const Model& model) {
    EXPECT_EQ(parentsOf(uf), model.parent);
    EXPECT_EQ(uf.groupCount, model.groups);
    EXPECT_EQ(uf.linksFollowed(), model.followed);
    EXPECT_EQ(uf.linksChanged(), model.changed);
    for (int x = 0; x < uf.N; ++x) {
        int root = x;
        while (model.parent[static_cast<std::size_t>(root)] != root) {
            root = model.parent[static_cast<std::size_t>(root)];
        }
        ASSERT_EQ(uf.getGroupSize(x), model.size[static_cast<std::size_t>(root)]) << x;
    }
}

// Random finds and unions under every pair of policies, on forests wired as unionfind wires
// them and on forests of random unions: the roots, every parent afterwards, the group sizes,
// the group count and both counts agree with the model at each step.
TEST(UnionFindPolicies, AgreeWithAPlainModelOverRandomFindsAndUnions) {
    constexpr int kNodes = 300;
    for (const bool wired : {true, false}) {
        for (const FindPolicy findPolicy : kFindPolicies) {
            for (const LinkPolicy linkPolicy : kLinkPolicies) {
                SCOPED_TRACE(std::string(wired ? "wired" : "random unions") + ", find " +
                             std::string(nameOf(findPolicy)) + ", link " +
                             std::string(nameOf(linkPolicy)));
                std::mt19937 random(7);
                std::uniform_int_distribution<int> node(0, kNodes - 1);
                UnionFind uf(kNodes, false, discardedOutput());
                if (wired) {
                    for (int i = 0; i + 1 < kNodes; ++i) {
                        uf.parents[i] =
                            i + static_cast<int>(random() % static_cast<unsigned>(kNodes - i));
                    }
                    uf.recount();
                } else if (linkPolicy == LinkPolicy::rem) {  // unions that keep parents above
                    for (int i = 0; i < kNodes / 2; ++i) {
                        uf.unify(node(random), node(random), LinkPolicy::index,
                                 FindPolicy::halving);
                    }
                    uf.resetCounts();
                } else {
                    for (int i = 0; i < kNodes / 2; ++i) uf.unify(node(random), node(random));
                }
                Model model(uf);
                for (int step = 0; step < 600; ++step) {
                    const int a = node(random);
                    if (step % 3 == 0) {
                        const int b = node(random);
                        ASSERT_EQ(uf.unify(a, b, linkPolicy, findPolicy),
                                  model.unify(a, b, linkPolicy, findPolicy));
                    } else {
                        ASSERT_EQ(uf.find(a, findPolicy), model.find(a, findPolicy));
                    }
                    if (step % 50 == 0) expectAlike(uf, model);
                }
                expectAlike(uf, model);
            }
        }
    }
}

// A chain 0 -> 1 -> 2 -> 3 -> 4, found from 0 under each policy.
TEST(UnionFindPolicies, EachFindShortensAChainAsItsDefinitionSays) {
    struct Case {
        FindPolicy policy;
        std::vector<int> parentsAfter;
        std::uint64_t followed;
        std::uint64_t changed;
    };
    const std::vector<Case> cases = {
        {FindPolicy::none, {1, 2, 3, 4, 4}, 4, 0},
        {FindPolicy::compression, {4, 4, 4, 4, 4}, 8, 3},  // up twice; 3 was at the root
        {FindPolicy::halving, {2, 2, 4, 4, 4}, 2, 2},
        {FindPolicy::splitting, {2, 3, 4, 4, 4}, 4, 3},  // 3's grandparent is its parent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.policy)));
        UnionFind chain(5, false, discardedOutput());
        for (int x = 0; x < 4; ++x) chain.parents[x] = x + 1;
        EXPECT_EQ(chain.find(0, c.policy), 4);
        EXPECT_EQ(parentsOf(chain), c.parentsAfter);
        EXPECT_EQ(chain.linksFollowed(), c.followed);
        EXPECT_EQ(chain.linksChanged(), c.changed);
        EXPECT_EQ(chain.getGroup(0), 4);  // the pure walk counts nothing
        EXPECT_EQ(chain.linksFollowed(), c.followed);
        chain.resetCounts();
        EXPECT_EQ(chain.linksFollowed(), 0u);
        EXPECT_EQ(chain.linksChanged(), 0u);
    }
}

// Two groups of two, {0, 1} and {2, 3}, each made by the policy, then joined from 1 and 3.
TEST(UnionFindPolicies, EachLinkHangsTheRootItsRuleNames) {
    struct Case {
        LinkPolicy policy;
        int mergedRoot;
        std::vector<int> parentsAfter;
        std::uint64_t followed;
    };
    const std::vector<Case> cases = {
        {LinkPolicy::size, 0, {0, 0, 0, 2}, 2},   // equal sizes: b's root under a's
        {LinkPolicy::rank, 0, {0, 0, 0, 2}, 2},   // equal ranks likewise, a's rank then 2
        {LinkPolicy::index, 3, {1, 3, 3, 3}, 0},  // the smaller root under the larger
        {LinkPolicy::rem, 3, {1, 3, 3, 3}, 0},    // each a root below the other's parent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.policy)));
        UnionFind uf(4, false, discardedOutput());
        uf.unify(0, 1, c.policy, FindPolicy::none);
        uf.unify(2, 3, c.policy, FindPolicy::none);
        EXPECT_EQ(uf.unify(1, 3, c.policy, FindPolicy::none), c.mergedRoot);
        EXPECT_EQ(parentsOf(uf), c.parentsAfter);
        EXPECT_EQ(uf.linksFollowed(), c.followed);
        EXPECT_EQ(uf.linksChanged(), 3u);
        EXPECT_EQ(uf.groupCount, 1);
        EXPECT_EQ(uf.getGroupSize(2), 4);
        EXPECT_EQ(uf.unify(0, 3, c.policy, FindPolicy::none), c.mergedRoot);  // one group
        // Rem's walk splices even within one group: 0 goes under 3 on its way.
        EXPECT_EQ(uf.linksChanged(), c.policy == LinkPolicy::rem ? 4u : 3u);
        // The roots hung count among the links changed, and start again from 0 with the rest.
        uf.resetCounts();
        EXPECT_EQ(uf.linksChanged(), 0u);
        EXPECT_EQ(uf.linksFollowed(), 0u);
    }
    // A rank of 2 holds its root above a group of more nodes but rank 1.
    UnionFind uf(9, false, discardedOutput());
    for (const auto& [a, b] : {std::pair{0, 1}, {2, 3}, {0, 2}, {4, 5}, {4, 6}, {4, 7}, {4, 8}}) {
        uf.unify(a, b, LinkPolicy::rank, FindPolicy::none);
    }
    EXPECT_EQ(uf.unify(4, 0, LinkPolicy::rank, FindPolicy::none), 0);
    EXPECT_EQ(uf.getGroupSize(8), 9);
}

// A move carries the ranks and the counts, and leaves no counts behind.
TEST(UnionFindPolicies, AMoveCarriesTheRanksAndTheCounts) {
    for (const bool byAssignment : {true, false}) {
        SCOPED_TRACE(byAssignment ? "assigned" : "moved into a new forest");
        UnionFind from(3, false, discardedOutput());
        from.unify(0, 1, LinkPolicy::rank, FindPolicy::halving);  // 0's rank is 1 now
        // A move that changes nothing (1's grandparent is its parent), which the counts keep
        // apart: followed 1, changed still 1.
        EXPECT_EQ(from.find(1, FindPolicy::halving), 0);
        EXPECT_EQ(from.linksFollowed(), 1u);
        UnionFind assigned(1, false, discardedOutput());
        std::optional<UnionFind> constructed;
        if (byAssignment) {
            assigned = std::move(from);
        } else {
            constructed.emplace(std::move(from));
        }
        UnionFind& to = byAssignment ? assigned : *constructed;
        EXPECT_EQ(to.linksChanged(), 1u);
        // With the ranks carried, 2 (rank 0) goes under 0 (rank 1); lost, they would tie,
        // and 0 would go under 2.
        EXPECT_EQ(to.unify(2, 0, LinkPolicy::rank, FindPolicy::halving), 0);
        EXPECT_EQ(to.linksChanged(), 2u);
        // NOLINTNEXTLINE(bugprone-use-after-move): what a move leaves is the point
        EXPECT_EQ(from.linksChanged(), 0u);
        EXPECT_EQ(from.linksFollowed(), 0u);
    }
}

TEST(UnionFindPolicies, GoByTheNamesOfTheirEnumerators) {
    static_assert(nameOf(FindPolicy::compression) == "compression");
    std::string names;
    for (const FindPolicy policy : kFindPolicies) names += std::string(nameOf(policy)) + " ";
    for (const LinkPolicy policy : kLinkPolicies) names += std::string(nameOf(policy)) + " ";
    EXPECT_EQ(names, "none compression halving splitting size rank index rem ");
}

// Rem's union needs every parent at or above its node: the forest says whether that holds, a
// link that hangs a root under a lower one ends it, recount finds it again, and Rem's union
// where it does not hold is a programming error.
TEST(UnionFindPolicies, TrackWhetherRemsUnionMayRun) {
    UnionFind uf(4, false, discardedOutput());
    EXPECT_TRUE(uf.parentsAboveNodes());
    uf.unify(2, 1, LinkPolicy::size, FindPolicy::halving);  // a tie: 1 under 2
    uf.unify(0, 3, LinkPolicy::index, FindPolicy::halving);
    uf.unify(0, 1, LinkPolicy::rem, FindPolicy::none);
    EXPECT_TRUE(uf.parentsAboveNodes());
    UnionFind broken(3, false, discardedOutput());
    broken.unify(0, 1, LinkPolicy::rank, FindPolicy::none);  // a tie: 1 under 0
    EXPECT_FALSE(broken.parentsAboveNodes());
    EXPECT_DEATH(broken.unify(1, 2, LinkPolicy::rem, FindPolicy::none),
                 "Rem's union needs every parent at or above its node");
    broken.recount();
    EXPECT_FALSE(broken.parentsAboveNodes());
    broken.parents[1] = 1;  // written directly, and seen at the next recount
    broken.recount();
    EXPECT_TRUE(broken.parentsAboveNodes());
    UnionFind byTwo(2, false, discardedOutput());
    byTwo.unify(1, 0);  // the two-argument unify: a tie, 0 under 1
    EXPECT_TRUE(byTwo.parentsAboveNodes());
    byTwo = UnionFind(2, false, discardedOutput());
    byTwo.unify(0, 1);  // 1 under 0
    EXPECT_FALSE(byTwo.parentsAboveNodes());
}

TEST(UnionFindPolicies, ANodeOutsideTheForestIsAProgrammingError) {
    UnionFind uf(3, false, discardedOutput());
    EXPECT_DEATH(static_cast<void>(uf.find(3, FindPolicy::halving)),
                 "find: node index out of range");
    EXPECT_DEATH(uf.unify(0, -1, LinkPolicy::rank, FindPolicy::none),
                 "unify: node index out of range");
    EXPECT_DEATH(static_cast<void>(uf.find(0, FindPolicy(7))),
                 "find: a policy that FindPolicy does not have");
    EXPECT_DEATH(uf.unify(0, 1, LinkPolicy(7), FindPolicy::none),
                 "unify: a policy that LinkPolicy does not have");
}

}  // namespace
}  // namespace unionfind
