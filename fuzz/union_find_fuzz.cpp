// Reads the bytes as operations on a small forest and checks each against a label per node:
// roots, groups, sizes, the groups' line and the trace lines are all what the labels say.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <unionfind/union_find.hpp>
#include <vector>

using unionfind::OutputBuffer;
using unionfind::UnionFind;

namespace {

// Aborts rather than using assert, so the checks also hold in a build that defines NDEBUG; the
// fuzzer takes the abort as a crash and keeps the input.
void require(bool condition) {
    if (!condition) std::abort();
}

// Borrows the fuzzer's bytes. Once they run out, next() yields 0, so an operation cut short still
// gets valid operands.
struct Bytes {
    const std::uint8_t* at;
    const std::uint8_t* end;
    bool empty() const { return at == end; }
    int next() { return empty() ? 0 : *at++; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes{data, data + size};
    // From 1 to 48 nodes, so the remainders by n below never divide by zero; a byte of 50 gives 1
    // + 2 = 3 nodes.
    const int n = 1 + bytes.next() % 48;
    std::string text;
    OutputBuffer out(text);
    const bool debug = bytes.next() % 2 == 1;
    UnionFind uf(n, debug, out);
    // Two nodes are in one tree exactly when their labels are equal. Each change to the forest
    // must be matched by a merge here, or later checks compare against a stale model.
    std::vector<int> label(static_cast<std::size_t>(n));
    std::iota(label.begin(), label.end(), 0);
    auto labelOf = [&](int node) { return label[static_cast<std::size_t>(node)]; };
    // Takes both labels by value, since the loop overwrites the elements they were read from.
    // Equal labels change nothing.
    auto merge = [&](int from, int to) {
        for (int& l : label) l = l == from ? to : l;
    };
    bool sizesKept = true;  // until parents is written directly, and again after recount
    // The members of each label's group, ascending, the groups by their smallest member.
    auto labelGroups = [&] {
        std::vector<std::vector<int>> groups;
        // Indexed by label, with -1 for one not met yet. Labels stay within 0 to n-1, because
        // merging only copies existing ones.
        std::vector<int> groupOfLabel(static_cast<std::size_t>(n), -1);
        for (int x = 0; x < n; ++x) {
            int& g = groupOfLabel[static_cast<std::size_t>(labelOf(x))];
            if (g < 0) {
                g = static_cast<int>(groups.size());
                groups.emplace_back();
            }
            groups[static_cast<std::size_t>(g)].push_back(x);
        }
        return groups;
    };

    while (!bytes.empty()) {
        const int operation = bytes.next() % 8;
        const int a = bytes.next() % n;
        const int b = bytes.next() % n;
        switch (operation) {
            case 0: {
                // Read before the merge, which makes the two labels equal.
                const bool apart = labelOf(a) != labelOf(b);
                const int groupsBefore = uf.groupCount;
                const int root = uf.unify(a, b);
                merge(labelOf(a), labelOf(b));
                require(uf.getGroup(a) == root && uf.getGroup(b) == root);
                // Compared with the count before the call, not with the number of labels: direct
                // writes to parents leave groupCount behind until a recount.
                require(uf.groupCount == groupsBefore - (apart ? 1 : 0));
                break;
            }
            case 1:
                require(uf.isConnected(a, b) == (labelOf(a) == labelOf(b)));
                break;
            case 2: {
                // Sorted as a copy, because label is indexed by node. Labels 2, 2, 0 sort to 0, 2,
                // 2 and leave two distinct ones.
                std::vector<int> labels = label;
                std::sort(labels.begin(), labels.end());
                const auto groups = std::unique(labels.begin(), labels.end()) - labels.begin();
                require(uf.countGroups() == groups);
                break;
            }
            case 3: {  // every node's root: one per label, and each lookup traced when asked
                text.clear();
                std::vector<int> rootOfLabel(static_cast<std::size_t>(n), -1);
                std::string traced;
                for (int x = 0; x < n; ++x) {
                    const int root = uf.getGroup(x);
                    if (debug)
                        traced += "Looking for group id (root) of node " + std::to_string(x) + "\n";
                    require(uf.parents[root] == root && labelOf(root) == labelOf(x));
                    // The first node of a label records its root, and every later node of that
                    // label must reach the same one.
                    int& known = rootOfLabel[static_cast<std::size_t>(labelOf(x))];
                    require(known < 0 || known == root);
                    known = root;
                }
                require(out.flush() && text == traced);
                break;
            }
            case 4: {  // a direct write, as the dialogue makes: a root linked into another tree
                const int root = uf.getGroup(a);
                // Linking a root to a node of its own tree could close a cycle, and walks to the
                // root would then never end.
                if (labelOf(root) == labelOf(b)) break;
                // b need not be a root. Neither groupSize nor groupCount learns of this link,
                // hence sizesKept turning false.
                uf.parents[root] = b;
                merge(labelOf(root), labelOf(b));
                sizesKept = false;
                break;
            }
            case 5: {  // the groups' line: "root:member member, " by ascending roots
                std::vector<std::vector<int>> groups = labelGroups();
                // Dereferences the result unchecked: each group holds its own root as long as the
                // forest has no cycle.
                auto rootOfGroup = [&uf](const std::vector<int>& g) {
                    return *std::find_if(g.begin(), g.end(),
                                         [&uf](int x) { return uf.parents[x] == x; });
                };
                // labelGroups orders by smallest member, the printed line by root. With 0 and 2
                // under root 2, and 1 alone, the line reads "1:1, 2:0 2, ".
                std::sort(groups.begin(), groups.end(), [&](const auto& g, const auto& h) {
                    return rootOfGroup(g) < rootOfGroup(h);
                });
                std::string expected = "printGroups(root#:members#): ";
                for (const std::vector<int>& g : groups) {
                    expected += std::to_string(rootOfGroup(g)) + ":";
                    for (std::size_t i = 0; i < g.size(); ++i) {
                        expected += std::to_string(g[i]) + (i + 1 == g.size() ? ", " : " ");
                    }
                }
                text.clear();
                uf.printGroups();
                require(out.flush() && text == expected + "\n");
                break;
            }
            case 6:
                uf.recount();
                sizesKept = true;
                require(uf.groupCount == static_cast<int>(labelGroups().size()));
                break;
            case 7: {
                const std::vector<std::vector<int>> groups = labelGroups();
                require(uf.groups() == groups);
                // Sizes are compared only while they can be right; unions after a direct write
                // would add up stale ones.
                if (sizesKept) {
                    for (const std::vector<int>& g : groups) {
                        require(uf.getGroupSize(g.front()) == static_cast<int>(g.size()));
                    }
                }
                break;
            }
        }
    }
    // After the last operation every node must still reach a root. The step limit turns a cycle
    // into a failure instead of an endless loop, and groupSize is checked at roots alone.
    for (int i = 0; i < n; ++i) {
        int steps = 0;
        for (int x = i; uf.parents[x] != x; x = uf.parents[x]) require(++steps <= n);
        if (sizesKept && uf.parents[i] == i) {
            require(uf.groupSize[i] == std::count(label.begin(), label.end(), labelOf(i)));
        }
    }
    return 0;
}
