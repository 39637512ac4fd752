// The nodes a run looked up, and the marks of their paths.

#include "forest/measure/lookups.hpp"

#include <cassert>
#include <cstddef>

namespace unionfind {

// Keeps the first answer for each node and drops repeats, so answers for nodes 4, 2, 4 give 4, 2.
std::vector<LookedUp> lookedUpNodes(const Transcript& transcript,
                                    const std::vector<int>& lookupDepths) {
    assert(lookupDepths.size() == transcript.answers.size() &&
           "lookedUpNodes: a depth for each answer, as checkAndMeasure gives them");
    std::vector<bool> seen(transcript.parents.size(), false);
    std::vector<LookedUp> nodes;
    for (std::size_t i = 0; i < transcript.answers.size(); ++i) {
        const Transcript::Answer& answer = transcript.answers[i];
        if (seen[static_cast<std::size_t>(answer.node)]) continue;
        seen[static_cast<std::size_t>(answer.node)] = true;
        // Depths are listed by answer, repeats included, so i is the index here and not the count
        // of nodes kept.
        nodes.push_back({answer.node, answer.root, lookupDepths[i]});
    }
    return nodes;
}

LookupMarks::LookupMarks(const std::vector<int>& parents, const std::vector<LookedUp>& lookedUp)
    : onAPath_(parents.size(), false), lookedUp_(parents.size(), false) {
    for (const LookedUp& start : lookedUp) {
        // Stops at a node already marked, since the rest of its path was marked with it;
        // overlapping paths thus cost at most one marking a node.
        for (int node = start.node; !onAPath_[nodeIndex(node)];) {
            onAPath_[nodeIndex(node)] = true;
            if (parents[nodeIndex(node)] == node) break;
            node = parents[nodeIndex(node)];
        }
        // Set outside the walk, which takes no step when an earlier path already covers the start.
        lookedUp_[nodeIndex(start.node)] = true;
    }
}

}  // namespace unionfind
