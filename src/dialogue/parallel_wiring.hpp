// The random wiring and the parent listing made on every core the process may run on, byte for
// byte what one core makes with rand().
#pragma once

#include <cstddef>
#include <unionfind/output_buffer.hpp>
#include <unionfind/union_find.hpp>

namespace unionfind {

// Below this count one core wires and lists the forest: the threads would cost more than they
// save.
constexpr int kWiredInParallelFrom = 1 << 18;

// Nodes a thread wires and formats at a time, at the most; each thread holds two such parts of
// the listing, some 750 KB each at most.
constexpr std::size_t kNodesAPart = std::size_t{1} << 15;

// The nodes of a part for a forest of n nodes on that many threads: few enough that the parts
// in flight, two a thread, hold at most a fortieth of the listing's pairs, so that the memory
// does not grow with the cores; from 1,024 nodes up to kNodesAPart.
[[nodiscard]] std::size_t nodesAPart(int n, unsigned threads);

// The bytes of one buffer for a part of partNodes nodes of a forest of n: room for the widest
// pairs of that forest.
[[nodiscard]] std::size_t partBufferBytes(int n, std::size_t partNodes);

// Every node i but the last gets a parent drawn from i..N-1 by rand(), one draw a node in
// node order, so the links form no cycle.
void wireWithRand(UnionFind& myUF);

// How the parts of the listing go out: each in one write, or, into a pipe, a block of the
// output at a time, copied into the block first. Written whole into a pipe, or from where its
// thread left it, a part took half as long again, the kernel's copy reading what another
// core's cache holds while the reader waits; anywhere else the copy is the cost.
enum class PartWrites { whole, inBlocks };

// Wires myUF as wireWithRand does after srand(seed), as glibc's rand() draws, and writes its
// listing through out, as printParents would: the nodes in parts of partNodes, each wired and
// formatted by one of the threads, the parts written in order by the calling thread, as
// partWrites says. Returns
// false, having written nothing, when the threads cannot be had; stops at the first write that
// fails (out then says so), no part going out after it.
[[nodiscard]] bool wireAndListInParallel(UnionFind& myUF, unsigned seed, unsigned threads,
                                         std::size_t partNodes, OutputBuffer& out,
                                         PartWrites partWrites = PartWrites::whole);

}  // namespace unionfind
