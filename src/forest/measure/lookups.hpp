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
    bool onAPath(int node) const { return onAPath_[nodeIndex(node)]; }
    bool lookedUp(int node) const { return lookedUp_[nodeIndex(node)]; }

  private:
    // A bit a node each: a byte a node took as long to clear as a pass over the forest.
    std::vector<bool> onAPath_;
    std::vector<bool> lookedUp_;
};

}  // namespace unionfind
