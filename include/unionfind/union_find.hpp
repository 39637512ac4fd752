// The union-find forest: nodes 0..N-1, their parent links, and the questions it answers.
#pragma once

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <numeric>
#include <string_view>
#include <utility>
#include <vector>

#include "output_buffer.hpp"

namespace unionfind {

// The lines the forest writes, phrase by phrase. unionfind-forest reads them back from saved
// runs, so these bytes are a fixed interface: "UnionFind constructor: Creating 5 nodes ",
// "printParents(node#:parent#): 0:1, 1:1, ", "Looking for group id (root) of node 3".
inline constexpr std::string_view kConstructorOpening = "UnionFind constructor: Creating ";
inline constexpr std::string_view kConstructorClosing = " nodes ";
inline constexpr std::string_view kListingHeader = "printParents(node#:parent#): ";
inline constexpr std::string_view kPairSeparator = ":";
inline constexpr std::string_view kPairEnd = ", ";
inline constexpr std::string_view kTraceOpening = "Looking for group id (root) of node ";
inline constexpr std::string_view kGroupsHeader = "printGroups(root#:members#): ";

// How find shortens the path it walks to the root: not at all (none, the walk of getGroup);
// by pointing every node of the path below the root at the root (compression, which walks
// the path twice); or by pointing each node it stands on at its grandparent and moving to
// that grandparent (halving) or to its old parent (splitting).
enum class FindPolicy { none, compression, halving, splitting };

// Which of two roots unify hangs under the other: the root of the smaller group (size), of
// the lower rank (rank), or the smaller root (index, which keeps every root above its nodes,
// as unionfind's wiring does). On a tie, b's root goes under a's.
//
// rem is Rem's union with splicing (Dijkstra, "A Discipline of Programming", 1976; found the
// fastest of 55 variants by Patwary, Blair and Manne, SEA 2010): the two paths are walked
// together, always up from the node whose parent has the smaller index, and each node left
// behind takes the other side's parent (the splice), until the parents meet or the node to
// move is a root, which then takes the other side's parent. It finds no roots first, so the
// find policy given beside it goes unused, and it links by index. It needs every parent at or
// above its node, as unionfind's wiring makes them and links by index and every find policy
// keep them; a link by size or rank can break that (parentsAboveNodes() says). It is a link
// policy rather than a method of its own so that whatever chooses a way to unify, the
// laboratory of the page among them, chooses it among the others.
enum class LinkPolicy { size, rank, index, rem };

// The policies' names, as the enumerators spell them.
[[nodiscard]] constexpr std::string_view nameOf(FindPolicy policy) {
    switch (policy) {
        case FindPolicy::none:
            return "none";
        case FindPolicy::compression:
            return "compression";
        case FindPolicy::halving:
            return "halving";
        case FindPolicy::splitting:
            return "splitting";
    }
    return "";
}
[[nodiscard]] constexpr std::string_view nameOf(LinkPolicy policy) {
    switch (policy) {
        case LinkPolicy::size:
            return "size";
        case LinkPolicy::rank:
            return "rank";
        case LinkPolicy::index:
            return "index";
        case LinkPolicy::rem:
            return "rem";
    }
    return "";
}

// A disjoint-set forest over the nodes 0..N-1.
//
// parents[i] is the parent of node i; a node that is its own parent is a root, and a root's
// index is the group id of every node in its tree. groupSize[r] is the size of the group
// rooted at r, and groupCount the number of groups, as unify keeps them; a caller that writes
// parents directly leaves both as they were until it calls recount. No operation reads them to
// find a root.
//
// The counters measure the work of the grouping operations, unify and isConnected (getGroup
// leaves them alone): compareCount is the number of times two roots were compared, one per
// call, and getParentCount the number of parent links followed to find those roots, so
// getParentCount / compareCount is the average cost of one question. Both stop at INT_MAX.
//
// find and the four-argument unify, which take a policy, count their work apart, in
// linksFollowed (each move of a walk from one node to another) and linksChanged (each parent
// entry written with a new value), from construction or the last resetCounts.
//
// A union under LinkPolicy::rem does not know the root it hangs a tree under, so it leaves the
// group sizes to be recounted: getGroupSize and a link by size recount them first, in one
// linear pass, and the array groupSize is right again after either or after recount. The
// group count it keeps as it goes.
class UnionFind {
  public:
    int N;
    int* parents;    // N entries, owned: see ownedParents_
    int* groupSize;  // N entries, owned: see ownedGroupSizes_
    int groupCount;
    bool debug;
    int compareCount = 0;
    int getParentCount = 0;

    // Throws std::bad_alloc, before writing anything, when the arrays do not fit in memory.
    // Given standardOutput() or discardedOutput(), the forest keeps what it stands for rather
    // than the thread's block: it can be moved to and used on any thread, at any time.
    UnionFind(int n, bool _debug = false, OutputBuffer& out = standardOutput())
        : UnionFind(n, _debug, out, [](int count, const auto& setUp) { setUp(0, count); }) {}

    // The same, with the arrays set up by runInRanges(n, setUp): it calls setUp(first, last),
    // which makes each node of first..last-1 its own parent in a group of one, for ranges that
    // cover 0..n-1 once each, on any threads at once, and returns after the last has. Setting up
    // takes most of a second on one core at a hundred million nodes; a caller with cores to spare
    // shares it out. The constructor line goes out first.
    template <typename RunInRanges>
    UnionFind(int n, bool _debug, OutputBuffer& out, RunInRanges&& runInRanges)
        : N(n),
          parents(nullptr),
          groupSize(nullptr),
          groupCount(n),
          debug(_debug),
          shared_(out.shared()),
          own_(shared_ == OutputBuffer::Shared::none ? &out : nullptr) {
        assert(n >= 0 && "UnionFind: the node count must not be negative");
        ownedParents_ = allocateNodes(n);
        ownedGroupSizes_ = allocateNodes(n);
        parents = ownedParents_.get();
        groupSize = ownedGroupSizes_.get();
        writeLine(
            [n](OutputBuffer& line) { line.print(kConstructorOpening, n, kConstructorClosing); });
        runInRanges(n, [this](int first, int last) {
            assert(0 <= first && first <= last && last <= N &&
                   "UnionFind: a range to set up lies within the nodes");
            std::iota(parents + first, parents + last, first);
            std::fill(groupSize + first, groupSize + last, 1);
        });
    }
    // The arrays go with a move, and the forest moved from is left empty: no nodes, no
    // groups, writing where it wrote. A copy would leave two objects on the same arrays.
    UnionFind(UnionFind&& other) noexcept
        : N(std::exchange(other.N, 0)),
          parents(std::exchange(other.parents, nullptr)),
          groupSize(std::exchange(other.groupSize, nullptr)),
          groupCount(std::exchange(other.groupCount, 0)),
          debug(other.debug),
          compareCount(std::exchange(other.compareCount, 0)),
          getParentCount(std::exchange(other.getParentCount, 0)),
          shared_(other.shared_),
          own_(other.own_),
          ownedParents_(std::move(other.ownedParents_)),
          ownedGroupSizes_(std::move(other.ownedGroupSizes_)),
          ranks_(std::move(other.ranks_)),
          linksFollowed_(std::exchange(other.linksFollowed_, 0)),
          movesChangingNothing_(std::exchange(other.movesChangingNothing_, 0)),
          rootsHung_(std::exchange(other.rootsHung_, 0)),
          sizesToRecount_(std::exchange(other.sizesToRecount_, false)),
          parentsAbove_(std::exchange(other.parentsAbove_, true)) {}
    // Frees what this forest held and takes the other's arrays, counts and output; the other
    // is left empty, as by a move. Assigning a forest to itself changes nothing.
    UnionFind& operator=(UnionFind&& other) noexcept {
        if (this == &other) return *this;
        N = std::exchange(other.N, 0);
        parents = std::exchange(other.parents, nullptr);
        groupSize = std::exchange(other.groupSize, nullptr);
        groupCount = std::exchange(other.groupCount, 0);
        debug = other.debug;
        compareCount = std::exchange(other.compareCount, 0);
        getParentCount = std::exchange(other.getParentCount, 0);
        shared_ = other.shared_;
        own_ = other.own_;
        ownedParents_ = std::move(other.ownedParents_);
        ownedGroupSizes_ = std::move(other.ownedGroupSizes_);
        ranks_ = std::move(other.ranks_);
        linksFollowed_ = std::exchange(other.linksFollowed_, 0);
        movesChangingNothing_ = std::exchange(other.movesChangingNothing_, 0);
        rootsHung_ = std::exchange(other.rootsHung_, 0);
        sizesToRecount_ = std::exchange(other.sizesToRecount_, false);
        parentsAbove_ = std::exchange(other.parentsAbove_, true);
        return *this;
    }
    UnionFind(const UnionFind&) = delete;
    UnionFind& operator=(const UnionFind&) = delete;

    // Where the forest writes: the buffer it was given, or the calling thread's block of the
    // destination it was given one of (standardOutput() or discardedOutput()).
    [[nodiscard]] OutputBuffer& output() const {
        switch (shared_) {
            case OutputBuffer::Shared::standardOutput:
                return standardOutput();
            case OutputBuffer::Shared::discardedOutput:
                return discardedOutput();
            case OutputBuffer::Shared::none:
                break;
        }
        return *own_;
    }

    // The memory the two arrays of an n-node forest take.
    [[nodiscard]] static constexpr std::size_t bytesFor(int n) {
        return 2 * sizeof(int) * static_cast<std::size_t>(n);
    }

    [[nodiscard]] bool isNode(int a) const { return 0 <= a && a < N; }

    // The number of groups in the forest as it stands, however its links were written.
    [[nodiscard]] int countGroups() {
        int roots = 0;
        for (int i = 0; i < N; ++i) roots += parents[i] == i ? 1 : 0;
        groupCount = roots;
        return groupCount;
    }

    // The root of a's tree. Changes nothing, so the forest can be watched as it was built.
    [[nodiscard]] int getGroup(int a) const {
        assert(isNode(a) && "getGroup: node index out of range");
        if (debug) writeLine([a](OutputBuffer& line) { line.print(kTraceOpening, a); });
        int rootId = a;
        while (parents[rootId] != rootId) rootId = parents[rootId];
        return rootId;
    }

    // The roots of count nodes, written to roots in their order: getGroup of each, but walked
    // side by side, a step of every walk a round, so that the processor waits for the parents
    // of many walks at once rather than for one parent after another.
    void getGroups(const int* nodes, int* roots, int count) const {
        assert(count >= 0 && "getGroups: a negative count of nodes");
        for (int i = 0; i < count; ++i) {
            assert(isNode(nodes[i]) && "getGroups: node index out of range");
            if (debug)
                writeLine([a = nodes[i]](OutputBuffer& line) { line.print(kTraceOpening, a); });
            roots[i] = nodes[i];
        }
        for (bool moved = count > 0; moved;) {
            moved = false;
            for (int i = 0; i < count; ++i) {
                const int parent = parents[roots[i]];
                moved |= parent != roots[i];
                roots[i] = parent;
            }
        }
    }

    // The number of nodes in a's group, as unify and recount keep it. After a union under rem
    // the first call recounts every group's size, so until then it is not for two threads at
    // once, as no call that writes is.
    [[nodiscard]] int getGroupSize(int a) const {
        assert(isNode(a) && "getGroupSize: node index out of range");
        recountSizesIfRem();
        return groupSize[findRoot(a)];
    }

    // Whether every parent lies at or above its node, as Rem's union needs: true from the
    // start, false from the first link that hung a root under a lower one (by size or rank,
    // or by the two-argument unify), until recount finds it true again. Links written into
    // parents directly are not seen before recount.
    [[nodiscard]] bool parentsAboveNodes() const { return parentsAbove_; }

    // Rebuilds groupSize and groupCount from parents, for a caller that wrote the links
    // directly, so that unify again hangs the smaller tree under the larger, and finds again
    // whether every parent lies at or above its node. Linear in N and in place.
    void recount() noexcept {
        parentsAbove_ = true;
        for (int x = 0; x < N && parentsAbove_; ++x) parentsAbove_ = parents[x] >= x;
        groupCount = countSizes();
    }

    // Every group once, its members ascending; the groups in ascending order of their
    // smallest member. Linear in N.
    [[nodiscard]] std::vector<std::vector<int>> groups() const {
        const std::vector<int> rootOfNode = rootsOfAllNodes();
        constexpr int kNone = -1;
        std::vector<int> groupOfRoot(index(N), kNone);
        std::vector<int> sizes;
        for (int x = 0; x < N; ++x) {
            int& group = groupOfRoot[index(rootOfNode[index(x)])];
            if (group == kNone) {
                group = static_cast<int>(sizes.size());
                sizes.push_back(0);
            }
            ++sizes[index(group)];
        }
        std::vector<std::vector<int>> all(sizes.size());
        for (std::size_t g = 0; g < all.size(); ++g) all[g].reserve(index(sizes[g]));
        for (int x = 0; x < N; ++x) {
            all[index(groupOfRoot[index(rootOfNode[index(x)])])].push_back(x);
        }
        return all;
    }

    // Merges the groups of a and b, the smaller under the larger; returns the merged root.
    int unify(int a, int b) {
        assert(isNode(a) && isNode(b) && "unify: node index out of range");
        int rootA = findRootHalving(a);
        int rootB = findRootHalving(b);
        countUpTo(compareCount, 1);
        if (rootA == rootB) return rootA;
        recountSizesIfRem();
        if (groupSize[rootA] < groupSize[rootB]) std::swap(rootA, rootB);
        parents[rootB] = rootA;
        if (parentsAbove_ && rootB > rootA) parentsAbove_ = false;
        groupSize[rootA] += groupSize[rootB];
        --groupCount;
        return rootA;
    }

    [[nodiscard]] bool isConnected(int a, int b) {
        assert(isNode(a) && isNode(b) && "isConnected: node index out of range");
        int rootA = findRootHalving(a);
        int rootB = findRootHalving(b);
        countUpTo(compareCount, 1);
        return rootA == rootB;
    }

    // The root of a's tree, the path there shortened as the policy says.
    int find(int a, FindPolicy policy) {
        assert(isNode(a) && "find: node index out of range");
        assert(!nameOf(policy).empty() && "find: a policy that FindPolicy does not have");
        switch (policy) {
            case FindPolicy::none:
                return findWithoutChange(a);
            case FindPolicy::compression:
                return findCompressing(a);
            case FindPolicy::halving:
                return findHalving(a);
            case FindPolicy::splitting:
                return findSplitting(a);
        }
        // A value cast from outside the enumeration: the root all the same, the forest unchanged.
        return findWithoutChange(a);
    }

    // Merges the groups of a and b, each root found under findPolicy, one hung under the
    // other as linkPolicy says; returns the merged root. Under rem, the paths are walked and
    // spliced together instead, and the find policy goes unused: the root returned is then
    // the merged group's, found after the union (its walk not counted).
    int unify(int a, int b, LinkPolicy linkPolicy, FindPolicy findPolicy) {
        assert(isNode(a) && isNode(b) && "unify: node index out of range");
        assert(!nameOf(linkPolicy).empty() && "unify: a policy that LinkPolicy does not have");
        if (linkPolicy == LinkPolicy::rem) {
            uniteRem(a, b);
            return findRoot(a);
        }
        int rootA = findToLink(a, findPolicy);
        int rootB = findToLink(b, findPolicy);
        if (rootA == rootB) return rootA;
        switch (linkPolicy) {
            case LinkPolicy::size:
                recountSizesIfRem();
                if (groupSize[rootA] < groupSize[rootB]) std::swap(rootA, rootB);
                break;
            case LinkPolicy::rank: {
                std::uint8_t* const rank = ranks();
                if (rank[rootA] < rank[rootB]) {
                    std::swap(rootA, rootB);
                } else if (rank[rootA] == rank[rootB]) {
                    ++rank[rootA];  // at most log2 N, so under 32
                }
                break;
            }
            case LinkPolicy::index:
            case LinkPolicy::rem:  // not reached: a union under rem walks on its own
                if (rootA < rootB) std::swap(rootA, rootB);
                break;
        }
        parents[rootB] = rootA;
        if (parentsAbove_ && rootB > rootA) parentsAbove_ = false;
        ++rootsHung_;
        groupSize[rootA] += groupSize[rootB];
        --groupCount;
        return rootA;
    }

    // Rem's union with splicing of a's and b's groups: whether they were two, and are now
    // one. Each step up is a link followed, and each splice and the last link a link changed.
    // Needs parentsAboveNodes(); where it does not hold (asserted in debug builds), the
    // groups are merged by index with halving instead, as a splice there could close a cycle.
    bool uniteRem(int a, int b) {
        assert(isNode(a) && isNode(b) && "uniteRem: node index out of range");
        assert(parentsAbove_ && "uniteRem: Rem's union needs every parent at or above its node");
        if (!parentsAbove_) {
            const int groups = groupCount;
            unify(a, b, LinkPolicy::index, FindPolicy::halving);
            return groupCount != groups;
        }
        int* const p = parents;  // held here: the writes below could alias the member
        std::uint64_t steps = 0;
        int x = a;
        int y = b;
        while (p[x] != p[y]) {
            if (p[x] > p[y]) std::swap(x, y);  // x: the side whose parent is lower
            const int up = p[x];
            p[x] = p[y];  // the splice, or, from a root, the link
            if (up == x) {
                linksFollowed_ += steps;
                ++rootsHung_;
                --groupCount;
                sizesToRecount_ = true;
                return true;
            }
            x = up;
            ++steps;
        }
        linksFollowed_ += steps;
        return false;
    }

    // The work of find and of the four-argument unify since construction or resetCounts.
    [[nodiscard]] std::uint64_t linksFollowed() const { return linksFollowed_; }
    [[nodiscard]] std::uint64_t linksChanged() const {
        return linksFollowed_ - movesChangingNothing_ + rootsHung_;
    }
    // Starts both counts again from 0; compareCount and getParentCount stay as they are.
    void resetCounts() {
        linksFollowed_ = 0;
        movesChangingNothing_ = 0;
        rootsHung_ = 0;
    }

    // One line: every node and its parent, in node order.
    void printParents() const {
        const int* const links = parents;  // held here: each byte written could alias it
        writeLine([links, n = N](OutputBuffer& line) {
            constexpr std::size_t kMostPerPair =
                2 * OutputBuffer::kMostDigits + kPairSeparator.size() + kPairEnd.size();
            line.print(kListingHeader);
            line.printEach(n, kMostPerPair, [links](char* at, int x) {
                return OutputBuffer::place(at, x, kPairSeparator, links[x], kPairEnd);
            });
        });
    }

    // One line: every group as its root and its members, roots and members in ascending order.
    // Works in time linear in N, with 12 bytes a node of working memory.
    void printGroups() const {
        const std::vector<int> rootOf = rootsOfAllNodes();
        constexpr int kNone = -1;
        std::vector<int> firstMember(static_cast<std::size_t>(N), kNone);
        std::vector<int> nextMember(static_cast<std::size_t>(N), kNone);
        for (int x = N - 1; x >= 0; --x) {  // pushed in descending order, so listed ascending
            const int root = rootOf[index(x)];
            nextMember[index(x)] = firstMember[index(root)];
            firstMember[index(root)] = x;
        }
        writeLine([&](OutputBuffer& line) {
            line.print(kGroupsHeader);
            for (int root = 0; root < N && !line.failed(); ++root) {
                if (parents[root] != root) continue;
                line.print(root, ':');
                for (int m = firstMember[index(root)]; m != kNone; m = nextMember[index(m)]) {
                    line.print(m, (nextMember[index(m)] == kNone ? ", " : " "));
                }
            }
        });
    }

  private:
    OutputBuffer::Shared shared_;  // the destination of a thread's block, or none
    OutputBuffer* own_;            // else the caller's buffer
    std::unique_ptr<int[]> ownedParents_;
    std::unique_ptr<int[]> ownedGroupSizes_;
    std::unique_ptr<std::uint8_t[]> ranks_;  // N entries, made on the first link by rank
    // linksChanged is worked out from these: each move of a find writes a new parent or
    // changes nothing, so a find counts only its moves and those that change nothing, and a
    // link by unify adds the one root it hangs.
    std::uint64_t linksFollowed_ = 0;
    std::uint64_t movesChangingNothing_ = 0;
    std::uint64_t rootsHung_ = 0;
    mutable bool sizesToRecount_ = false;  // set by a union under rem
    bool parentsAbove_ = true;             // see parentsAboveNodes

    // The group sizes made right again after a union under rem left them to be recounted.
    // Out of line and marked cold: the links by size and the two-argument unify test one flag
    // on their way, and took a tenth longer with the recount inlined beside them.
    void recountSizesIfRem() const noexcept {
        if (__builtin_expect(sizesToRecount_, false)) countSizesAfterRem();
    }
    [[gnu::noinline, gnu::cold]] void countSizesAfterRem() const noexcept { countSizes(); }

    // Each root's group size into groupSize, in place: the array first holds each node's root,
    // then each root's count, negated so that the two cannot be mistaken for each other.
    // Returns the number of groups.
    int countSizes() const noexcept {
        sizesToRecount_ = false;
        findEveryRoot(groupSize);
        // Every entry is now a root, >= 0. A root's entry becomes minus its count so far.
        int roots = 0;
        for (int x = 0; x < N; ++x) {
            const int root = groupSize[x] < 0 ? x : groupSize[x];
            if (root != x) groupSize[x] = 0;
            if (groupSize[root] >= 0) {
                groupSize[root] = 0;
                ++roots;
            }
            --groupSize[root];
        }
        for (int x = 0; x < N; ++x) groupSize[x] = -groupSize[x];
        return roots;
    }

    // Writes one line through output() and ends it, on the process's standard output held
    // against other forests' lines until it is out whole.
    template <typename WriteLine>
    void writeLine(WriteLine writeLineTo) const {
        std::unique_lock<std::mutex> whole(detail::standardOutputLines(), std::defer_lock);
        if (shared_ == OutputBuffer::Shared::standardOutput) whole.lock();
        OutputBuffer& line = output();
        writeLineTo(line);
        line.endLine();
    }

    static std::unique_ptr<int[]> allocateNodes(int n) {
        static_assert(bytesFor(1) == 2 * sizeof(int), "bytesFor counts both arrays");
        // Asked for without throwing, and refused by throwing: the sanitizers' allocators
        // abort on a refused plain new, and a count too large for memory must stay reportable.
        std::unique_ptr<int[]> array(new (std::nothrow) int[static_cast<std::size_t>(n)]);
        if (!array) throw std::bad_alloc();
        return array;
    }

    static std::size_t index(int node) { return static_cast<std::size_t>(node); }

    // getGroup without its trace.
    int findRoot(int a) const {
        while (parents[a] != a) a = parents[a];
        return a;
    }

    static void countUpTo(int& counter, int amount) {
        counter = counter > INT_MAX - amount ? INT_MAX : counter + amount;
    }

    // Finds a's root and, on the way, points every other node at its grandparent, which
    // halves the path for the next search and keeps every link inside the same tree.
    int findRootHalving(int a) {
        // As findHalvingToLink walks: each value read once, and a parent already the root
        // left unwritten.
        unsigned* const link = unsignedLinks();
        unsigned x = static_cast<unsigned>(a);
        unsigned parent = link[x];
        int followed = 0;
        while (parent != x) {
            const unsigned grandparent = link[parent];
            ++followed;
            if (grandparent == parent) {
                x = parent;
                break;
            }
            link[x] = grandparent;
            x = grandparent;
            parent = link[x];
        }
        countUpTo(getParentCount, followed);
        return static_cast<int>(x);
    }

    // The finds of each policy. Each counts its moves in a local, which stays in a register,
    // and works out what changed nothing once at the end, as the path's shape fixes it: a step
    // writes a new parent unless its node's parent is the root, which only its last step can
    // meet. Indexes are as wide as pointers, so that no step widens them again.
    int findWithoutChange(int a) {
        const int* const link = parents;
        std::ptrdiff_t x = a;
        std::uint64_t moves = 0;
        for (; link[x] != x; ++moves) x = link[x];
        linksFollowed_ += moves;
        movesChangingNothing_ += moves;
        return static_cast<int>(x);
    }

    // Up to the root, then from a up to it again, pointing each node of the path at it: all
    // but the last, whose parent is the root, change.
    int findCompressing(int a) {
        int* const link = parents;
        std::ptrdiff_t root = a;
        std::uint64_t moves = 0;
        for (; link[root] != root; ++moves) root = link[root];
        for (std::ptrdiff_t x = a; x != root;) x = std::exchange(link[x], static_cast<int>(root));
        linksFollowed_ += 2 * moves;
        movesChangingNothing_ += moves == 0 ? 0 : moves + 1;
        return static_cast<int>(root);
    }

    // Each node stood on points at its grandparent; the walk moves to that grandparent. Only a
    // last step from under the root changes nothing, so keeping the parent of each step tells
    // it at the end. The loop has one branch a step, so that the processor mispredicts only its
    // end: a second branch for that last step took a quarter longer on the wired forest. The
    // indexes are unsigned, which load into a full register with no widening on the walk's
    // chain of loads: signed ones took a sixth longer.
    int findHalving(int a) {
        unsigned* const link = unsignedLinks();
        unsigned x = static_cast<unsigned>(a);
        unsigned lastParent = UINT_MAX;  // no node
        std::uint64_t moves = 0;
        for (; link[x] != x; ++moves) {
            lastParent = link[x];
            const unsigned grandparent = link[lastParent];
            link[x] = grandparent;
            x = grandparent;
        }
        linksFollowed_ += moves;
        movesChangingNothing_ += lastParent == x ? 1 : 0;
        return static_cast<int>(x);
    }

    // The same walk for unify, which stops on the step to the root instead of writing a parent
    // that would not change. Its nodes, random pairs in a flat forest, mostly stand just under
    // their roots, where the write left undone spares dirtying a line of memory: the loop above
    // took a seventh longer there.
    int findHalvingToLink(int a) {
        unsigned* const link = unsignedLinks();
        unsigned x = static_cast<unsigned>(a);
        unsigned parent = link[x];
        std::uint64_t moves = 0;
        bool lastChangedNothing = false;
        while (parent != x) {
            const unsigned grandparent = link[parent];
            ++moves;
            if (grandparent == parent) {
                lastChangedNothing = true;
                x = parent;
                break;
            }
            link[x] = grandparent;
            x = grandparent;
            parent = link[x];
        }
        linksFollowed_ += moves;
        movesChangingNothing_ += lastChangedNothing ? 1 : 0;
        return static_cast<int>(x);
    }

    // find as unify asks it, halving by the walk made for unify's nodes.
    int findToLink(int a, FindPolicy policy) {
        return policy == FindPolicy::halving ? findHalvingToLink(a) : find(a, policy);
    }

    // The parents read as unsigned, which the language lets alias the ints; every entry is a
    // node, so no value changes.
    unsigned* unsignedLinks() { return reinterpret_cast<unsigned*>(parents); }

    // Each node stood on points at its grandparent; the walk moves to its old parent. It ends
    // on moving to the root, so its last step's node was already under the root.
    int findSplitting(int a) {
        int* const link = parents;
        std::ptrdiff_t x = a;
        std::uint64_t moves = 0;
        for (; link[x] != x; ++moves) {
            const std::ptrdiff_t parent = link[x];
            link[x] = link[parent];
            x = parent;
        }
        linksFollowed_ += moves;
        movesChangingNothing_ += moves == 0 ? 0 : 1;
        return static_cast<int>(x);
    }

    // The ranks, all 0 when first asked for, whatever shape the forest has by then.
    std::uint8_t* ranks() {
        if (!ranks_) {
            ranks_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(N)]());
            if (!ranks_) throw std::bad_alloc();
        }
        return ranks_.get();
    }

    // The root of every node, in time linear in N however deep the trees are: each walk
    // stops at the first node whose root is already known, then records it along the way.
    std::vector<int> rootsOfAllNodes() const {
        std::vector<int> rootOf(index(N));
        findEveryRoot(rootOf.data());
        return rootOf;
    }

    // Writes the root of each node x into rootOf[x], N entries. Descending: where parents lie
    // above their nodes, as unionfind wires them, each parent is known before its node, and
    // each walk is one step.
    void findEveryRoot(int* rootOf) const noexcept {
        constexpr int kUnknown = -1;
        std::fill_n(rootOf, N, kUnknown);
        for (int x = N - 1; x >= 0; --x) {
            int y = x;
            while (rootOf[y] == kUnknown && parents[y] != y) y = parents[y];
            const int root = rootOf[y] == kUnknown ? y : rootOf[y];
            for (int z = x; rootOf[z] == kUnknown; z = parents[z]) rootOf[z] = root;
        }
    }
};

}  // namespace unionfind
