// The constants of the page's contract, written for its script.

#include "forest/draw/page/page_contract.hpp"

#include <string>

namespace unionfind {

std::string pageConstants() {
    // The alphabet holds no character that JSON escapes.
    return "{\"packedDigits\":\"" + std::string(kPackedDigits) +
           "\",\"treeMarks\":" + std::to_string(kTreeMarks) + "}";
}

}  // namespace unionfind
