// Unifies a few nodes and checks the answers: exit status 0 when the forest behaves.

#include <cstdio>
#include <string>
#include <unionfind/union_find.hpp>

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
    out.flush();
    std::printf("%s", right ? "forest ok\n" : "forest WRONG\n");
    return right && constructorLine == "UnionFind constructor: Creating 6 nodes \n" ? 0 : 1;
}
