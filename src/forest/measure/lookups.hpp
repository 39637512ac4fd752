// The nodes a run looked up, and each node's part in their paths: what every drawing of a
// forest marks alike.
#pragma once

#include <vector>

#include "forest/read/transcript.hpp"

namespace unionfind {

// The nodes that were looked up, each once, in the order of their first lookup, with their
// roots and depths.
struct LookedUp {
    int node;
    int root;
    int depth;
};

// The nodes that the transcript's answers looked up; lookupDepths, by answer, as
// checkAndMeasure gives them.
[[nodiscard]] std::vector<LookedUp> lookedUpNodes(const Transcript& transcript,
                                                  const std::vector<int>& lookupDepths);

// Each node's part in the lookups: on the path from a node looked up to its root, and looked
// up itself. Every output marks the paths alike.
class LookupMarks {
  public:
    // The marks of the paths from the nodes looked up to their roots.
    LookupMarks(const std::vector<int>& parents, const std::vector<LookedUp>& lookedUp);
    // Whether the node lies on the path of a lookup, and whether it was looked up itself.
    bool onAPath(int node) const { return (marks_[nodeIndex(node)] & kOnAPath) != 0; }
    bool lookedUp(int node) const { return (marks_[nodeIndex(node)] & kLookedUp) != 0; }

  private:
    static constexpr unsigned char kOnAPath = 1;
    static constexpr unsigned char kLookedUp = 2;
    std::vector<unsigned char> marks_;  // by node
};

}  // namespace unionfind
