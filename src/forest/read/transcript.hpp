// A transcript of a unionfind run as far as the forest goes, and what can be wrong with one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace unionfind {

// A node's number as the index of its entry in an array by node.
constexpr std::size_t nodeIndex(int node) {
    return static_cast<std::size_t>(node);
}

// What unionfind wrote in one run, as far as the forest goes: the parent listing and the
// answers to the lookups. Nothing here is checked against anything else yet: parents may
// lie outside the forest or form cycles, and answers may be wrong (checkAndMeasure finds out).
struct Transcript {
    struct Answer {
        int node;
        int root;
        std::size_t line;
    };
    std::vector<int> parents;     // entry i is the parent the listing gives node i
    std::size_t listingLine = 0;  // 0 when there is no listing
    std::vector<Answer> answers;  // in the order of the transcript
};

// A transcript that cannot be shown: what is wrong, and the line it is on (0 for the whole).
struct TranscriptError {
    std::size_t line;
    std::string message;
};

}  // namespace unionfind
