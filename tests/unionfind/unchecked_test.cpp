// The forest with its assertions off, as a release build has it: what it does with what the
// assertions would have caught.

// Off here in every build, whatever the build's own setting.
#ifndef NDEBUG
#define NDEBUG
#endif

#include <gtest/gtest.h>

#include <unionfind/union_find.hpp>
#include <vector>

namespace unionfind {
namespace {

std::vector<int> parentsOf(const UnionFind& uf) {
    return std::vector<int>(uf.parents, uf.parents + uf.N);
}

// A policy cast from a value its enumeration lacks, which assertions catch where they are on
// (policies_test), still finds roots where they are off: a link joins two roots, and the forest
// stays one.
TEST(UncheckedUnionFind, APolicyOutsideItsEnumerationLeavesAForest) {
    UnionFind chain(4, false, discardedOutput());
    for (int x = 0; x < 3; ++x) chain.parents[x] = x + 1;  // 0 -> 1 -> 2 -> 3
    chain.recount();
    EXPECT_EQ(chain.find(0, FindPolicy(7)), 3);
    EXPECT_EQ(parentsOf(chain), (std::vector<int>{1, 2, 3, 3}));
    UnionFind pair(4, false, discardedOutput());
    pair.parents[0] = 1;
    pair.recount();
    EXPECT_EQ(pair.unify(0, 2, LinkPolicy::size, FindPolicy(7)), 1);  // 2's root under 1
    EXPECT_EQ(parentsOf(pair), (std::vector<int>{1, 1, 1, 3}));
    EXPECT_EQ(pair.unify(0, 3, LinkPolicy(7), FindPolicy::halving), 1);  // b's root under a's
    EXPECT_EQ(pair.groupCount, 1);
    EXPECT_EQ(pair.find(3, FindPolicy::none), 1);
}

}  // namespace
}  // namespace unionfind
