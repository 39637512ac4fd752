// Words from outside as messages show them, in the C locale and in a UTF-8 one: the table that
// the page's tests read too.
#include "common/quoting.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace unionfind {
namespace {

// A word of the table as bytes: \xHH is the byte HH, \\ a backslash, {N:c} c N times.
std::string unescaped(const std::string& text) {
    std::string word;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\\x") == 0) {
            word += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else if (text[i] == '\\' && i + 1 < text.size()) {
            word += text[++i];
        } else if (text[i] == '{') {
            const std::size_t colon = text.find(':', i);
            word.append(std::stoul(text.substr(i + 1, colon - i - 1)), text[colon + 1]);
            i = text.find('}', colon);
        } else {
            word += text[i];
        }
    }
    return word;
}

TEST(Shown, QuotesEscapesAndShortensAsTheTableSays) {
    std::ifstream file(SHOWN_WORDS_FILE);
    struct Case {
        std::string word;
        std::string shown;
        std::string shownInUtf8;
    };
    std::vector<Case> cases;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        const std::size_t second = line.find('\t', tab + 1);
        const std::string shownAs = line.substr(tab + 1, second - tab - 1);
        cases.push_back({unescaped(line.substr(0, tab)), shownAs,
                         second == std::string::npos ? shownAs : line.substr(second + 1)});
    }
    ASSERT_GT(cases.size(), 10u) << "the table " << SHOWN_WORDS_FILE << " was not read";
    for (const Case& c : cases) {
        EXPECT_EQ(shown(c.word, false), c.shown);
        EXPECT_EQ(shown(c.word, true), c.shownInUtf8);
    }
}

}  // namespace
}  // namespace unionfind
