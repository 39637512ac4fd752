// The nodes a run looked up, and each node's part in their paths: what every drawing of a
// forest marks alike.
#pragma once

#include <cstddef>
#include <vector>

#include "forest/measure/forest_shape.hpp"
#include "forest/read/transcript.hpp"

namespace unionfind {

// The nodes that were looked up, each once, in the order of their first lookup, with their
// roots and depths.
struct LookedUp {
    int node;
    int root;
    int depth;
};
inline std::vector<LookedUp> lookedUpNodes(const Transcript& transcript) {
    std::vector<bool> seen(transcript.parents.size(), false);
    std::vector<LookedUp> nodes;
    for (const Transcript::Answer& answer : transcript.answers) {
        if (seen[static_cast<std::size_t>(answer.node)]) continue;
        seen[static_cast<std::size_t>(answer.node)] = true;
        nodes.push_back({answer.node, answer.root, answer.depth});
    }
    return nodes;
}

// Each node's part in the lookups: on the path from a node looked up to its root, and looked
// up itself. Every output marks the paths alike.
class LookupMarks {
  public:
    LookupMarks(const std::vector<int>& parents, const std::vector<LookedUp>& lookedUp)
        : marks_(parents.size(), 0) {
        for (const LookedUp& start : lookedUp) {
            for (int node = start.node; (marks_[nodeIndex(node)] & kOnAPath) == 0;) {
                marks_[nodeIndex(node)] |= kOnAPath;
                if (parents[nodeIndex(node)] == node) break;
                node = parents[nodeIndex(node)];
            }
            marks_[nodeIndex(start.node)] |= kLookedUp;
        }
    }
    bool onAPath(int node) const { return (marks_[nodeIndex(node)] & kOnAPath) != 0; }
    bool lookedUp(int node) const { return (marks_[nodeIndex(node)] & kLookedUp) != 0; }

  private:
    static constexpr unsigned char kOnAPath = 1;
    static constexpr unsigned char kLookedUp = 2;
    std::vector<unsigned char> marks_;  // by node
};

}  // namespace unionfind
