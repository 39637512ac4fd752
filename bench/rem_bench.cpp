// Times every way to union that the library has, on as many random unions as nodes and then a
// halving find of every node, against a plain Rem's union with splicing that keeps nothing,
// the textbook union by size with halving and, where Debian's Boost headers are installed,
// Boost's disjoint_sets (rank and compression). Prints one line a way, "WAY MEDIAN MIN MAX" in
// seconds, the ways taking turns in each of the runs; every way must find the same groups, or
// the line says so. A last line "boost-headers installed" (or "absent") says whether Boost was
// there.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <unionfind/union_find.hpp>
#include <utility>
#include <vector>

#if __has_include(<boost/pending/disjoint_sets.hpp>)
#include <boost/pending/disjoint_sets.hpp>
#define UNIONFIND_BENCH_BOOST 1
#endif

#include "textbook.hpp"

using unionfind::FindPolicy;
using unionfind::LinkPolicy;
using unionfind::UnionFind;

namespace {

using Pairs = std::vector<std::pair<int, int>>;

std::size_t at(int x) {
    return static_cast<std::size_t>(x);
}

// Rem's union with splicing as the paper gives it, over a plain array, keeping nothing else.
struct PlainRem {
    std::vector<int> p;
    explicit PlainRem(int n) : p(at(n)) { std::iota(p.begin(), p.end(), 0); }
    void unite(int x, int y) {
        while (p[at(x)] != p[at(y)]) {
            if (p[at(x)] > p[at(y)]) std::swap(x, y);
            if (p[at(x)] == x) {
                p[at(x)] = p[at(y)];
                return;
            }
            const int up = p[at(x)];
            p[at(x)] = p[at(y)];
            x = up;
        }
    }
    int find(int x) {
        while (p[at(x)] != x) {
            p[at(x)] = p[at(p[at(x)])];
            x = p[at(x)];
        }
        return x;
    }
};

// Each way's unions then finds, compiled on its own: a number that depends on every root
// found and is the same for every way that groups alike, made of the number of groups and
// the sum of the squares of their sizes, as the finds give them.
template <typename Unite, typename Find>
[[gnu::noinline]] long long unionsThenFinds(const Pairs& pairs, int nodes, Unite unite, Find find) {
    for (const auto& [a, b] : pairs) unite(a, b);
    std::vector<int> members(at(nodes), 0);
    for (int x = 0; x < nodes; ++x) ++members[at(find(x))];
    long long groups = 0;
    long long squares = 0;
    for (const int m : members) {
        groups += m > 0 ? 1 : 0;
        squares += static_cast<long long>(m) * m;
    }
    return groups * 1'000'003LL + squares;
}

struct Way {
    std::string name;
    std::function<long long(const Pairs&, int)> run;
    std::vector<double> seconds;
    long long result = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 10'000'000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    std::mt19937 random(1);
    std::uniform_int_distribution<int> node(0, nodes - 1);
    Pairs pairs(at(nodes));
    for (auto& [a, b] : pairs) a = node(random), b = node(random);

    std::vector<Way> ways;
    auto library = [](LinkPolicy link) {
        return [link](const Pairs& all, int n) {
            UnionFind uf(n, false, unionfind::discardedOutput());
            return unionsThenFinds(
                all, n, [&uf, link](int a, int b) { uf.unify(a, b, link, FindPolicy::halving); },
                [&uf](int x) { return uf.find(x, FindPolicy::halving); });
        };
    };
    for (const LinkPolicy link : {LinkPolicy::size, LinkPolicy::rank, LinkPolicy::index}) {
        ways.push_back({"library-" + std::string(unionfind::nameOf(link)), library(link), {}});
    }
    ways.push_back({"library-rem",
                    [](const Pairs& all, int n) {
                        UnionFind uf(n, false, unionfind::discardedOutput());
                        return unionsThenFinds(
                            all, n, [&uf](int a, int b) { uf.uniteRem(a, b); },
                            [&uf](int x) { return uf.find(x, FindPolicy::halving); });
                    },
                    {}});
    // What the library's Rem keeps beyond the plain one, each figure alone: its finds' counts
    // (the library's union, the finds a plain halving over its parents), and the group sizes'
    // array (the plain Rem with such an array made and filled beside it).
    ways.push_back({"library-rem-uncounted-finds",
                    [](const Pairs& all, int n) {
                        UnionFind uf(n, false, unionfind::discardedOutput());
                        int* const p = uf.parents;
                        return unionsThenFinds(
                            all, n, [&uf](int a, int b) { uf.uniteRem(a, b); },
                            [p](int x) {
                                while (p[x] != x) {
                                    p[x] = p[p[x]];
                                    x = p[x];
                                }
                                return x;
                            });
                    },
                    {}});
    ways.push_back({"plain-rem-with-sizes-array",
                    [](const Pairs& all, int n) {
                        PlainRem rem(n);
                        std::vector<int> sizes(at(n), 1);
                        return unionsThenFinds(
                                   all, n, [&rem](int a, int b) { rem.unite(a, b); },
                                   [&rem](int x) { return rem.find(x); }) +
                               sizes[0] - 1;
                    },
                    {}});
    ways.push_back({"plain-rem",
                    [](const Pairs& all, int n) {
                        PlainRem rem(n);
                        return unionsThenFinds(
                            all, n, [&rem](int a, int b) { rem.unite(a, b); },
                            [&rem](int x) { return rem.find(x); });
                    },
                    {}});
    ways.push_back({"textbook",
                    [](const Pairs& all, int n) {
                        TextbookUnionFind book(n);
                        return unionsThenFinds(
                            all, n, [&book](int a, int b) { book.unite(a, b); },
                            [&book](int x) { return book.find(x); });
                    },
                    {}});
#ifdef UNIONFIND_BENCH_BOOST
    ways.push_back({"boost",
                    [](const Pairs& all, int n) {
                        std::vector<int> rank(at(n));
                        std::vector<int> parent(at(n));
                        boost::disjoint_sets<int*, int*> sets(rank.data(), parent.data());
                        for (int x = 0; x < n; ++x) sets.make_set(x);
                        return unionsThenFinds(
                            all, n, [&sets](int a, int b) { sets.union_set(a, b); },
                            [&sets](int x) { return sets.find_set(x); });
                    },
                    {}});
#endif
    for (int run = 0; run < runs; ++run) {
        for (std::size_t turn = 0; turn < ways.size(); ++turn) {
            Way& way = ways[(turn + static_cast<std::size_t>(run)) % ways.size()];
            const auto start = std::chrono::steady_clock::now();
            way.result = way.run(pairs, nodes);
            way.seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    for (Way& way : ways) {
        std::sort(way.seconds.begin(), way.seconds.end());
        std::printf("%s %.4f %.4f %.4f%s\n", way.name.c_str(), way.seconds[way.seconds.size() / 2],
                    way.seconds.front(), way.seconds.back(),
                    way.result == ways.front().result ? "" : " (groups otherwise than the first)");
    }
#ifdef UNIONFIND_BENCH_BOOST
    std::printf("boost-headers installed\n");
#else
    std::printf("boost-headers absent\n");
#endif
    return 0;
}
