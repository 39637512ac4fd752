// Reads the bytes as operations on a small forest and checks each against a label per node.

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

void require(bool condition) {
    if (!condition) std::abort();
}

struct Bytes {
    const std::uint8_t* at;
    const std::uint8_t* end;
    bool empty() const { return at == end; }
    int next() { return empty() ? 0 : *at++; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes{data, data + size};
    const int n = 1 + bytes.next() % 48;
    std::string text;
    OutputBuffer out(text);
    UnionFind uf(n, bytes.next() % 2 == 1, out);
    std::vector<int> label(static_cast<std::size_t>(n));
    std::iota(label.begin(), label.end(), 0);
    auto labelOf = [&](int node) { return label[static_cast<std::size_t>(node)]; };
    auto merge = [&](int from, int to) {
        for (int& l : label) l = l == from ? to : l;
    };
    bool sizesKept = true;  // until parents is written directly

    while (!bytes.empty()) {
        const int operation = bytes.next() % 6;
        const int a = bytes.next() % n;
        const int b = bytes.next() % n;
        switch (operation) {
            case 0: {
                const bool apart = labelOf(a) != labelOf(b);
                const int groupsBefore = uf.groupCount;
                const int root = uf.unify(a, b);
                merge(labelOf(a), labelOf(b));
                require(uf.getGroup(a) == root && uf.getGroup(b) == root);
                require(uf.groupCount == groupsBefore - (apart ? 1 : 0));
                break;
            }
            case 1:
                require(uf.isConnected(a, b) == (labelOf(a) == labelOf(b)));
                break;
            case 2: {
                std::vector<int> labels = label;
                std::sort(labels.begin(), labels.end());
                const auto groups = std::unique(labels.begin(), labels.end()) - labels.begin();
                require(uf.countGroups() == groups);
                break;
            }
            case 3: {
                const int root = uf.getGroup(a);
                require(uf.parents[root] == root);
                require(uf.isConnected(a, root));
                break;
            }
            case 4: {  // a direct write, as the dialogue makes: a root linked into another tree
                const int root = uf.getGroup(a);
                if (labelOf(root) == labelOf(b)) break;
                uf.parents[root] = b;
                merge(labelOf(root), labelOf(b));
                sizesKept = false;
                break;
            }
            case 5: {
                text.clear();
                uf.printGroups();
                require(out.flush());
                require(text.rfind("printGroups(root#:members#): ", 0) == 0 && text.back() == '\n');
                break;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        int steps = 0;
        for (int x = i; uf.parents[x] != x; x = uf.parents[x]) require(++steps <= n);
        if (sizesKept && uf.parents[i] == i) {
            require(uf.groupSize[i] == std::count(label.begin(), label.end(), labelOf(i)));
        }
    }
    return 0;
}
