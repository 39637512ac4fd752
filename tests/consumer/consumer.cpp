// Another project's program: unifies a few nodes and checks the answers, and that the forest's
// lines land where it was told, in order with the program's own printf. Exit status 0 when
// the forest behaves.

#include <cstdio>
#include <string>
#include <unionfind/union_find.hpp>

// The forest's headers declare nothing of POSIX: these would clash with write(2) and poll(2).
[[maybe_unused]] int write = 0;
[[maybe_unused]] int poll = 0;

int main() {
    std::string constructorLine;
    unionfind::OutputBuffer out(constructorLine);
    unionfind::UnionFind forest(6, false, out);
    forest.unify(0, 1);
    forest.unify(2, 3);
    forest.unify(1, 3);
    const bool right = forest.isConnected(0, 2) && !forest.isConnected(0, 4) &&
                       forest.countGroups() == 3 && forest.getGroup(0) == forest.getGroup(3) &&
                       forest.getGroup(5) == 5;
    const unionfind::UnionFind silent(4, true, unionfind::discardedOutput());
    const bool silentRight = silent.getGroup(3) == 3;

    std::printf("1 printf before\n");
    const unionfind::UnionFind onStandardOutput(3, true);
    const bool traced = onStandardOutput.getGroup(2) == 2;
    std::printf("%s", right && silentRight && traced ? "forest ok\n" : "forest WRONG\n");
    return right && silentRight && traced &&
                   constructorLine == "UnionFind constructor: Creating 6 nodes \n"
               ? 0
               : 1;
}
