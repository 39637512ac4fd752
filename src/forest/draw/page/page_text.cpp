// Escaping text for the page, its phrases as JSON, and its numbers.

#include "forest/draw/page/page_text.hpp"

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "common/dialogue_text.hpp"
#include "forest/draw/text_drawing.hpp"

namespace unionfind {

// Each character is replaced on its own in a single pass, so the ampersand of an entity just
// written is not escaped again. Text that is already escaped would be escaped twice, so call this
// once per text.
std::string htmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Bytes of UTF-8 text from 0x80 up would be negative in a signed char and pass for control
        // characters below; unsigned, they are copied as they are.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += {'\\', c};
        } else if (byte < 0x20 || c == '<') {
            constexpr char kHex[] = "0123456789abcdef";
            quoted += {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xf]};
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string pagePhrases() {
    const std::pair<std::string_view, std::string_view> phrases[] = {
        {"programName", kProgramName},
        {"answerOpening", kAnswerOpening},
        {"answerMiddle", kAnswerMiddle},
        {"answerClosing", kAnswerClosing},
        {"notANodeNumber", kNotANodeNumber},
        {"outOfRangeOpening", kOutOfRangeOpening},
        {"outOfRangeClosing", kOutOfRangeClosing},
        {"nodesAccepted", kNodesAccepted},
        {"noNodes", kNoNodes},
        {"notDrawnOpening", kNotDrawnOpening},
        {"notDrawnClosing", kNotDrawnClosing},
        {"oneLinkFollowed", kOneLinkFollowed},
        {"linksFollowed", kLinksFollowed},
        {"pathStep", kBoxDrawing.arrow},
    };
    std::string json = "{";
    for (const auto& [name, phrase] : phrases) {
        // Only the opening brace is there before the first phrase, so a size over 1 means a comma
        // is due.
        json += (json.size() > 1 ? "," : "") + jsonString(name) + ":" + jsonString(phrase);
    }
    return json + "}";
}

void printNumber(OutputBuffer& out, long long value) {
    // The longest long long, with its sign, takes 20 characters, so the conversion always fits and
    // its error code need not be checked.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.print(std::string_view(text, static_cast<std::size_t>(end - text)));
}

std::string withThousands(long long value) {
    std::string digits = std::to_string(value);
    // Commas go in from the right, so the places still to come do not shift: 1234567 becomes
    // 1234,567, then 1,234,567. The index is signed so that it can drop below 0 and end the loop
    // for short numbers.
    for (auto i = static_cast<long long>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), ",");
    }
    return digits;
}

}  // namespace unionfind
