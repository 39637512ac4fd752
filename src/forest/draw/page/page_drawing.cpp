// Packing what a page draws for its script.

#include "forest/draw/page/page_drawing.hpp"

#include <algorithm>
#include <cstddef>

#include "forest/draw/page/overview.hpp"

namespace unionfind {
namespace {

// The drawing is written in pieces of about this many bytes.
constexpr std::size_t kPiece = 4096;

}  // namespace

// The parents, choice and marks are held by reference, not copied, so all three must outlive this
// object.
PageDrawing::PageDrawing(const std::vector<int>& parents, const PageChoice& choice,
                         const LookupMarks& lookupMarks, bool parentsCarried)
    : parents_(parents),
      choice_(choice),
      lookupMarks_(lookupMarks),
      parentsCarried_(parentsCarried) {
    // The extra room is for the number that crosses kPiece, since write() checks the size only
    // after appending.
    piece_.reserve(kPiece + 16);
}

// Both bytes() and write() take their numbers from here, so the length counted and the text
// written cannot drift apart.
template <typename Emit>
void PageDrawing::forEachNumber(const Emit& emit) const {
    const std::vector<int>& nodes = choice_.nodes;
    emit(nodes.size());
    emit(choice_.trees.size());
    const auto& hidden = choice_.hidden;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const int node = nodes[i];
        // Nodes 3, 4, 9 give 3, 0, 4. The list must ascend without duplicates, or the difference
        // turns negative and the cast makes it huge.
        emit(static_cast<unsigned long long>(i == 0 ? node : node - nodes[i - 1] - 1));
        if (!parentsCarried_) {
            const int parent = parents_[static_cast<std::size_t>(node)];
            // The search gives the parent's own index only if the parent is drawn too; otherwise
            // it would give that of the next larger node.
            const auto at = static_cast<long long>(
                std::lower_bound(nodes.begin(), nodes.end(), parent) - nodes.begin());
            const long long step = at - static_cast<long long>(i);
            // Steps 0, -1, 1, -2 become 0, 1, 2, 3, so short steps either way stay small numbers.
            emit(static_cast<unsigned long long>(step >= 0 ? 2 * step : -2 * step - 1));
        }
        const unsigned long long kind = lookupMarks_.lookedUp(node)  ? 2
                                        : lookupMarks_.onAPath(node) ? 1
                                                                     : 0;
        // Five hidden nodes under a node on a path give 5 * 3 + 1 = 16; dividing by 3 gives both
        // back.
        emit(static_cast<unsigned long long>(hidden[i]) * 3 + kind);
    }
    for (const TreeLeftOut& tree : choice_.trees) {
        // Widened before the 1 is added, so the largest int cannot overflow; a root of -1 comes
        // out as 0.
        emit(static_cast<unsigned long long>(static_cast<long long>(tree.root) + 1));
        emit(static_cast<unsigned long long>(tree.nodes));
    }
}

long long PageDrawing::bytes() const {
    long long bytes = 0;
    forEachNumber([&bytes](unsigned long long number) { bytes += packedLength(number); });
    return bytes;
}

void PageDrawing::write(OutputBuffer& out) const {
    // In pieces, so that a drawing of every node of a large forest takes no more memory than one.
    piece_.clear();
    forEachNumber([&](unsigned long long number) {
        appendPacked(piece_, number);
        if (piece_.size() < kPiece) return;
        out.print(piece_);
        piece_.clear();
    });
    out.print(piece_);
}

}  // namespace unionfind
