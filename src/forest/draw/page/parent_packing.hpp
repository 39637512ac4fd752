// Every node's parent, packed for the page's script as a run of bits in base-64 text, so that
// the page can answer for every node it carries, not only for those it draws.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace unionfind {

// How the parents are packed. Where every parent lies at or above its node, as unionfind wires
// them, node i's parent p is written as p - i in just enough bits for N - 1 - i ("above");
// otherwise each parent in just enough bits for N - 1 ("fixed"); ForestShape's
// nodeWithParentBelow tells which. The bits go lowest first, node after node, six to a
// character of the URL-safe base-64 alphabet.
enum class ParentPacking { above, fixed };

// The characters that the parents of N nodes take, packed so: counted, not written.
long long packedParentsLength(int nodes, ParentPacking packing);

// The parents packed, given to write a few thousand characters at a time, so that a page
// writes them with no copy of them whole.
void writePackedParents(const std::vector<int>& parents, ParentPacking packing,
                        const std::function<void(std::string_view)>& write);

// The parents packed, as one text.
std::string packedParents(const std::vector<int>& parents, ParentPacking packing);

// The name the page gives the packing, in the data-packing of the element that holds it.
const char* packingName(ParentPacking packing);

}  // namespace unionfind
