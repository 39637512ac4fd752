// The page's own words, and how text and numbers are written into it: escaped for HTML and
// for a script's JSON, numbers in digits and with commas between thousands.
#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <unionfind/output_buffer.hpp>

namespace unionfind {

// Text made safe to stand in an HTML page, as text or as an attribute's value.
std::string htmlEscaped(std::string_view text);

// The page's own answer for a node it does not draw, around the node's number.
inline constexpr std::string_view kNotDrawnOpening = "node ";
inline constexpr std::string_view kNotDrawnClosing =
    " is not drawn on this page (unionfind-forest --html --all draws every node)";

// The page's list of the path asked about, beside the answer: "2 links followed: 3 → 5 → 22",
// a long one shortened as the text drawing shortens it.
inline constexpr std::string_view kOneLinkFollowed = " link followed: ";
inline constexpr std::string_view kLinksFollowed = " links followed: ";

// Text as a JSON string, safe inside a script element: no "</" can close it.
std::string jsonString(std::string_view text);

// Every phrase the page's script answers with, by the name its constant has here (kAnswerOpening
// is "answerOpening"): the script spells none of them itself.
std::string pagePhrases();

// A number's digits, written with no memory asked for.
void printNumber(OutputBuffer& out, long long value);

// "4,512": a count as the marks and the overview's tip show it.
std::string withThousands(long long value);

// The text that write gives, had now: memory that cannot be had for it is a std::bad_alloc
// here, before any of the page goes out. Room for expected bytes is asked for first, so that a
// long text is not copied as it grows (pages untouched take no memory).
template <typename Write>
std::string textOf(const Write& write, std::size_t expected = 0) {
    std::string text;
    text.reserve(expected);
    OutputBuffer out(text);
    write(out);
    if (!out.flush()) throw std::bad_alloc();
    return text;
}

}  // namespace unionfind
