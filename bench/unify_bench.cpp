// Times UnionFind::unify against a textbook union by size with path halving, on the same
// random pairs, and prints the medians: "unify NODES CALLS PROGRAM_SECONDS TEXTBOOK_SECONDS";
// then recount and groups on the forest unionfind wires, against one plain pass over its
// parents that counts the roots: "groups NODES RECOUNT_SECONDS GROUPS_SECONDS PASS_SECONDS";
// then that forest's listing written to /dev/null through the default output, which each line
// resolves to the thread's block and holds against other threads' lines, against a buffer of
// the bench's own on the same stream: "listing NODES DEFAULT_SECONDS OWN_SECONDS"; then the
// policies, each time as "MEDIAN MIN MAX" of runs taken in turn: as many unions by size with
// halving as nodes, then a find of every node, against the textbook union-find doing the
// same ("unions NODES LIBRARY TEXTBOOK"), and a halving find of every node of the wired
// forest against the textbook's and against the library's own loop without its counts
// ("finds NODES LIBRARY TEXTBOOK UNCOUNTED").

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <unionfind/union_find.hpp>
#include <utility>
#include <vector>

#include "textbook.hpp"

using unionfind::FindPolicy;
using unionfind::LinkPolicy;
using unionfind::OutputBuffer;
using unionfind::UnionFind;

namespace {

template <typename Work>
double secondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "MEDIAN MIN MAX" of the times.
std::string spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    char text[80];
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f", values[values.size() / 2], values.front(),
                  values.back());
    return text;
}

// The library's halving find as it is, less its counts: what the counting costs.
int findHalvingUncounted(int* parents, int a) {
    auto* const link = reinterpret_cast<unsigned*>(parents);
    auto x = static_cast<unsigned>(a);
    while (link[x] != x) {
        const unsigned parent = link[x];
        const unsigned grandparent = link[parent];
        link[x] = grandparent;
        x = grandparent;
    }
    return static_cast<int>(x);
}

// The timed loops of the policies, each compiled on its own, so that how well a loop is
// compiled does not hang on what else main holds: in main, the library's took two fifths
// longer than the same loop alone. Each returns the sum of the roots it found.
[[gnu::noinline]] long long libraryUnionsThenFinds(UnionFind& uf,
                                                   const std::vector<std::pair<int, int>>& pairs) {
    long long sum = 0;
    for (const auto& [a, b] : pairs) sum += uf.unify(a, b, LinkPolicy::size, FindPolicy::halving);
    for (int x = 0; x < uf.N; ++x) sum += uf.find(x, FindPolicy::halving);
    return sum;
}

[[gnu::noinline]] long long textbookUnionsThenFinds(TextbookUnionFind& plain,
                                                    const std::vector<std::pair<int, int>>& pairs,
                                                    int nodes) {
    long long sum = 0;
    for (const auto& [a, b] : pairs) sum += plain.unite(a, b);
    for (int x = 0; x < nodes; ++x) sum += plain.find(x);
    return sum;
}

[[gnu::noinline]] long long libraryFindEvery(UnionFind& uf) {
    long long sum = 0;
    for (int x = 0; x < uf.N; ++x) sum += uf.find(x, FindPolicy::halving);
    return sum;
}

[[gnu::noinline]] long long textbookFindEvery(TextbookUnionFind& plain, int nodes) {
    long long sum = 0;
    for (int x = 0; x < nodes; ++x) sum += plain.find(x);
    return sum;
}

[[gnu::noinline]] long long uncountedFindEvery(int* links, int nodes) {
    long long sum = 0;
    for (int x = 0; x < nodes; ++x) sum += findHalvingUncounted(links, x);
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 10'000'000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    std::mt19937 random(1);
    std::uniform_int_distribution<int> node(0, nodes - 1);
    std::vector<std::pair<int, int>> pairs(static_cast<std::size_t>(nodes));
    for (auto& [a, b] : pairs) a = node(random), b = node(random);

    std::string ignored;
    OutputBuffer quiet(ignored);
    std::vector<double> program, textbook;
    long long check = 0;
    for (int run = 0; run < runs; ++run) {
        UnionFind uf(nodes, false, quiet);
        program.push_back(secondsOf([&] {
            for (const auto& [a, b] : pairs) check += uf.unify(a, b);
        }));
        TextbookUnionFind plain(nodes);
        textbook.push_back(secondsOf([&] {
            for (const auto& [a, b] : pairs) check -= plain.unite(a, b);
        }));
        ignored.clear();
    }
    std::printf("unify %d %d %.4f %.4f%s\n", nodes, nodes, median(program), median(textbook),
                check == 0 ? "" : " (the two disagree)");

    UnionFind wired(nodes, false, quiet);
    for (int i = 0; i + 1 < nodes; ++i) {
        wired.parents[i] = i + static_cast<int>(random() % static_cast<unsigned>(nodes - i));
    }
    std::vector<double> recounts, listings, passes;
    long long groups = 0;
    long long roots = 0;
    for (int run = 0; run < runs; ++run) {
        recounts.push_back(secondsOf([&] { wired.recount(); }));
        listings.push_back(
            secondsOf([&] { groups += static_cast<long long>(wired.groups().size()); }));
        passes.push_back(secondsOf([&] {
            for (int i = 0; i < nodes; ++i) roots += wired.parents[i] == i ? 1 : 0;
        }));
    }
    const bool agree = groups == roots && wired.groupCount * static_cast<long long>(runs) == roots;
    std::printf("groups %d %.4f %.4f %.4f%s\n", nodes, median(recounts), median(listings),
                median(passes), agree ? "" : " (the counts disagree)");

    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    // Two empty forests, one on the default output and one on the bench's buffer, lent the
    // wired forest's links in turn.
    UnionFind byDefault(0);
    OutputBuffer own(stdout);
    UnionFind byOwn(0, false, own);
    auto listThrough = [&](UnionFind& uf) {
        std::swap(uf.parents, wired.parents);
        std::swap(uf.N, wired.N);
        const double seconds = secondsOf([&] { uf.printParents(); });
        std::swap(uf.parents, wired.parents);
        std::swap(uf.N, wired.N);
        return seconds;
    };
    std::vector<double> defaults, owns;
    for (int run = 0; run < runs; ++run) {
        defaults.push_back(listThrough(byDefault));
        owns.push_back(listThrough(byOwn));
    }
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(devNull);
    std::printf("listing %d %.4f %.4f\n", nodes, median(defaults), median(owns));

    // Unions then finds, under the policies the textbook one has.
    std::vector<double> libraryUnions, textbookUnions;
    long long unionCheck = 0;
    for (int run = 0; run < runs; ++run) {
        UnionFind uf(nodes, false, quiet);
        libraryUnions.push_back(
            secondsOf([&] { unionCheck += libraryUnionsThenFinds(uf, pairs); }));
        TextbookUnionFind plain(nodes);
        textbookUnions.push_back(
            secondsOf([&] { unionCheck -= textbookUnionsThenFinds(plain, pairs, nodes); }));
        ignored.clear();
    }
    std::printf("unions %d %s %s%s\n", nodes, spread(libraryUnions).c_str(),
                spread(textbookUnions).c_str(), unionCheck == 0 ? "" : " (the two disagree)");

    // A halving find of every node of the wired forest, each run on the wiring afresh, the
    // three taking turns at going first, as what runs first finds the caches as the copy
    // left them; the three must find the same roots.
    std::vector<int> wiring(wired.parents, wired.parents + nodes);
    std::vector<double> libraryFinds, textbookFinds, uncountedFinds;
    long long libraryRoots = 0, textbookRoots = 0, uncountedRoots = 0;
    TextbookUnionFind plain(nodes);
    std::vector<int> links(wiring);
    for (int run = 0; run < runs; ++run) {
        for (int turn = 0; turn < 3; ++turn) {
            switch ((run + turn) % 3) {
                case 0:
                    std::copy(wiring.begin(), wiring.end(), wired.parents);
                    libraryFinds.push_back(
                        secondsOf([&] { libraryRoots += libraryFindEvery(wired); }));
                    break;
                case 1:
                    plain.take(wiring);
                    textbookFinds.push_back(
                        secondsOf([&] { textbookRoots += textbookFindEvery(plain, nodes); }));
                    break;
                default:
                    std::copy(wiring.begin(), wiring.end(), links.begin());
                    uncountedFinds.push_back(secondsOf(
                        [&] { uncountedRoots += uncountedFindEvery(links.data(), nodes); }));
                    break;
            }
        }
    }
    const bool findsAgree = libraryRoots == textbookRoots && libraryRoots == uncountedRoots;
    std::printf("finds %d %s %s %s%s\n", nodes, spread(libraryFinds).c_str(),
                spread(textbookFinds).c_str(), spread(uncountedFinds).c_str(),
                findsAgree ? "" : " (the roots disagree)");
    return check == 0 && agree && unionCheck == 0 && findsAgree ? 0 : 1;
}
