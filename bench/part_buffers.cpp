// Prints the bytes the start-up on every core reserves for its parts, two buffers a thread, for
// the node count given and the cores this process may run on: "THREADS NODES_A_PART BYTES".

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "common/threads.hpp"
#include "dialogue/parallel_wiring.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: part_buffers NODES\n");
        return 2;
    }
    const int n = std::atoi(argv[1]);
    const unsigned threads = unionfind::processorsToRunOn();
    const std::size_t partNodes = unionfind::nodesAPart(n, threads);
    std::printf("%u %zu %zu\n", threads, partNodes,
                std::size_t{2} * threads * unionfind::partBufferBytes(n, partNodes));
    return 0;
}
