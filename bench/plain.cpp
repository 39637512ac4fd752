// The dialogue as the obvious iostream program writes it: every number through std::cout,
// std::endl on every line, std::cin tied to std::cout. The yardstick the program is timed
// against; it stops at the end of input so that it can be timed at all.

#include <cstdlib>
#include <ctime>
#include <iostream>

class PlainUnionFind {
  public:
    int N;
    int* parents;
    int* groupSize;

    explicit PlainUnionFind(int n) : N(n), parents(new int[n]), groupSize(new int[n]) {
        std::cout << "UnionFind constructor: Creating " << n << " nodes " << std::endl;
        for (int i = 0; i < n; i++) {
            parents[i] = i;
            groupSize[i] = 1;
        }
    }
    ~PlainUnionFind() {
        delete[] parents;
        delete[] groupSize;
    }
    PlainUnionFind(const PlainUnionFind&) = delete;
    PlainUnionFind& operator=(const PlainUnionFind&) = delete;

    int getGroup(int a) {
        int rootId = a;
        while (parents[rootId] != rootId) rootId = parents[rootId];
        return rootId;
    }

    void printParents() {
        std::cout << "printParents(node#:parent#): ";
        for (int x = 0; x < N; x++) std::cout << x << ":" << parents[x] << ", ";
        std::cout << std::endl;
    }
};

int main() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    std::cout << "Union Find\n";
    std::cout << "How many nodes would you like? (ex 20)";
    int N = 0;
    std::cin >> N;
    PlainUnionFind myUF(N);
    std::cout << "Connecting them in random ways for testing..." << std::endl;
    for (int i = 0; i < N - 1; i++) myUF.parents[i] = i + std::rand() % (N - i);
    myUF.printParents();
    while (true) {
        std::cout << "For which node would you like to getGroup()? (between 0 & " << N - 1
                  << ") ? ";
        int node1 = 0;
        if (!(std::cin >> node1)) {
            std::cout << std::endl;  // the prompt got no answer: its line ends, as unionfind's
            return 0;
        }
        if (node1 < 0 || node1 >= N) continue;
        std::cout << "The root for  " << node1 << " is " << myUF.getGroup(node1) << "..."
                  << std::endl;
    }
}
