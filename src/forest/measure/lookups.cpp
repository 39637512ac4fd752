// The nodes a run looked up, and the marks of their paths.

#include "forest/measure/lookups.hpp"

#include <cstddef>

namespace unionfind {

std::vector<LookedUp> lookedUpNodes(const Transcript& transcript) {
    std::vector<bool> seen(transcript.parents.size(), false);
    std::vector<LookedUp> nodes;
    for (const Transcript::Answer& answer : transcript.answers) {
        if (seen[static_cast<std::size_t>(answer.node)]) continue;
        seen[static_cast<std::size_t>(answer.node)] = true;
        nodes.push_back({answer.node, answer.root, answer.depth});
    }
    return nodes;
}

LookupMarks::LookupMarks(const std::vector<int>& parents, const std::vector<LookedUp>& lookedUp)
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

}  // namespace unionfind
