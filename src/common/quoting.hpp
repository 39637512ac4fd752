// Words from outside as the programs' messages show them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace unionfind {

// A word as a message can show it: quoted, at most 40 characters, bytes that a terminal
// would act on written as \xHH.
inline std::string shown(std::string_view word) {
    constexpr std::size_t kShownLength = 40;
    std::string text = "\"";
    for (const char c : word.substr(0, kShownLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
            text += c;
        } else {
            constexpr char kHex[] = "0123456789abcdef";
            text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
        }
    }
    text += word.size() > kShownLength ? "...\"" : "\"";
    return text;
}

}  // namespace unionfind
