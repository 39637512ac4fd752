// The page's own words, and how text and numbers are written into it: escaped for HTML and
// for a script's JSON, numbers in digits and with commas between thousands.
#pragma once

#include <charconv>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>
#include <utility>

#include "common/dialogue_text.hpp"
#include "forest/draw/text_drawing.hpp"

namespace unionfind {

// Text made safe to stand in an HTML page, as text or as an attribute's value.
inline std::string htmlEscaped(std::string_view text) {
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

// The page's own answer for a node it does not draw, around the node's number.
inline constexpr std::string_view kNotDrawnOpening = "node ";
inline constexpr std::string_view kNotDrawnClosing =
    " is not drawn on this page (unionfind-forest --html --all draws every node)";

// The page's list of the path asked about, beside the answer: "2 links followed: 3 → 5 → 22",
// a long one shortened as the text drawing shortens it.
inline constexpr std::string_view kOneLinkFollowed = " link followed: ";
inline constexpr std::string_view kLinksFollowed = " links followed: ";

// Text as a JSON string, safe inside a script element: no "</" can close it.
inline std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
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

// Every phrase the page's script answers with, by the name its constant has here (kAnswerOpening
// is "answerOpening"): the script spells none of them itself.
inline std::string pagePhrases() {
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
        {"pathGap", kBoxDrawing.gap},
        {"linksLeftOut", kLinksLeftOut},
    };
    std::string json = "{";
    for (const auto& [name, phrase] : phrases) {
        json += (json.size() > 1 ? "," : "") + jsonString(name) + ":" + jsonString(phrase);
    }
    return json + "}";
}

// A number's digits, written with no memory asked for.
inline void printNumber(OutputBuffer& out, long long value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.print(std::string_view(text, static_cast<std::size_t>(end - text)));
}

// "4,512": a count as the marks and the overview's tip show it.
inline std::string withThousands(long long value) {
    std::string digits = std::to_string(value);
    for (auto i = static_cast<long long>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), ",");
    }
    return digits;
}

// The text that write gives, had now: memory that cannot be had for it is a std::bad_alloc
// here, before any of the page goes out.
template <typename Write>
std::string textOf(const Write& write) {
    std::string text;
    OutputBuffer out(text);
    write(out);
    if (!out.flush()) throw std::bad_alloc();
    return text;
}

}  // namespace unionfind
