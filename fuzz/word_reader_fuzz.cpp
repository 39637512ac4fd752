// Feeds the bytes to the dialogue's input reading, in blocks of a size the first byte picks,
// and checks the words and their meaning against a plain reading of the same bytes.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/number_rules.hpp"
#include "common/word_reader.hpp"

using unionfind::kMaxWordLength;
using unionfind::readWordAsInt;
using unionfind::WordAsInt;
using unionfind::WordReader;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

struct PlainWord {
    std::string text;
    std::size_t line;
};

std::vector<PlainWord> plainWords(std::string_view input, std::size_t& lastLine) {
    std::vector<PlainWord> words;
    std::string word;
    std::size_t line = 1;
    for (const char c : input) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
            // Stored before the line count moves on, so a word ended by a newline keeps its own
            // line.
            if (!word.empty()) words.push_back({word, line});
            word.clear();
            if (c == '\n') ++line;
        } else {
            word += c;
        }
    }
    // The input may end without whitespace after its last word.
    if (!word.empty()) words.push_back({word, line});
    lastLine = line;
    return words;
}

// A sign, then digits, and nothing else; the value as a wide integer, capped.
WordAsInt plainMeaning(const std::string& word) {
    if (word.size() > kMaxWordLength) return {WordAsInt::Kind::notANumber, 0};
    // An empty word and a lone sign both leave i at the end, and so are refused next.
    std::size_t i = word.empty() || (word[0] != '+' && word[0] != '-') ? 0 : 1;
    if (i == word.size()) return {WordAsInt::Kind::notANumber, 0};
    long long magnitude = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return {WordAsInt::Kind::notANumber, 0};
        // The cap lies far beyond int yet leaves room for another multiplication by ten, so long
        // runs of digits cannot overflow.
        magnitude = std::min(magnitude * 10 + (word[i] - '0'), 1LL << 40);
    }
    // The sign comes before the range check, since -2147483648 fits an int and 2147483648 does
    // not.
    const long long value = word[0] == '-' ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX) return {WordAsInt::Kind::beyondInt, 0};
    return {WordAsInt::Kind::number, static_cast<int>(value)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t blockSize = 1 + data[0] % 16;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    WordReader reader(input, blockSize);
    std::size_t lastLine = 0;
    const std::vector<PlainWord> expected = plainWords(input, lastLine);
    std::size_t count = 0;
    while (const auto word = reader.next()) {
        require(count < expected.size());
        require(reader.line() == expected[count].line);
        const std::string& whole = expected[count++].text;
        // An overlong word arrives cut to one character past the limit, which is still enough for
        // readWordAsInt to refuse it, as plainMeaning refuses the whole word.
        require(*word == std::string_view(whole).substr(0, kMaxWordLength + 1));
        const WordAsInt meaning = readWordAsInt(*word);
        const WordAsInt plain = plainMeaning(whole);
        require(meaning.kind == plain.kind && meaning.value == plain.value);
    }
    // Catches words the reader left out, and newlines after the last word that it did not count.
    require(count == expected.size() && !reader.failed() && reader.line() == lastLine);
    return 0;
}
