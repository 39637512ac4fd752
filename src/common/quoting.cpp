// Quoting words from outside for the programs' messages.

#include "common/quoting.hpp"

#include <langinfo.h>

#include <cstddef>
#include <cstdint>

namespace unionfind {
namespace {

// The length of the UTF-8 character that starts text, when it is one a terminal prints as it
// is (not a C1 control, nor one that turns text around or breaks its lines); 0 else.
std::size_t printableCharacter(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // 0xc0 and 0xc1 could only start overlong forms, and leads above 0xf4 only points past
    // 0x10ffff; a stray continuation byte gets 0 too.
    const std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                               : lead >= 0xe0 && lead <= 0xef ? 3
                               : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length) return 0;
    // The mask keeps the lead's payload bits: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4. The bytes
    // e2 82 ac give 0x2, then 0x82, then 0x20ac.
    std::uint32_t point = lead & (0x7fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        point = point << 6 | (byte(i) & 0x3fu);
    }
    // Indexed by length, the least point that needs that many bytes; e0 80 80 decodes to 0, below
    // 0x800, and is refused as overlong.
    constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid =
        point >= kLeast[length] && point <= 0x10ffff && (point < 0xd800 || point > 0xdfff);
    const bool acts = point < 0xa0 || point == 0x200e || point == 0x200f ||
                      (point >= 0x2028 && point <= 0x202e) ||
                      (point >= 0x2066 && point <= 0x2069) || point == 0xfeff;
    return valid && !acts ? length : 0;
}

}  // namespace

bool localeIsUtf8() {
    const std::string_view codeset = nl_langinfo(CODESET);
    return codeset == "UTF-8" || codeset == "utf8";
}

std::string shown(std::string_view word, bool utf8) {
    constexpr std::size_t kShownLength = 40;
    // The cut counts bytes and may split a character; its remaining bytes then fail the length
    // check and come out as \xHH.
    const std::string_view kept = word.substr(0, kShownLength);
    std::string text = "\"";
    for (std::size_t i = 0; i < kept.size();) {
        const auto byte = static_cast<unsigned char>(kept[i]);
        const std::size_t character = utf8 && byte >= 0x80 ? printableCharacter(kept.substr(i)) : 0;
        if (character > 0) {
            text.append(kept.substr(i, character));
            i += character;
            continue;
        }
        // Quotes and backslashes are escaped as well, so a quote inside the word cannot pass for
        // the closing one: a"b shows as "a\x22b".
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
            text += static_cast<char>(byte);
        } else {
            constexpr char kHex[] = "0123456789abcdef";
            text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
        }
        // Only one byte is passed after an escape, so a valid character right behind a broken one
        // is still recognised.
        ++i;
    }
    text += word.size() > kShownLength ? "...\"" : "\"";
    return text;
}

std::string shown(std::string_view word) {
    return shown(word, localeIsUtf8());
}

}  // namespace unionfind
