// The input reading: words across blocks, lines, and what a word means as a number.
#include "common/word_reader.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/number_rules.hpp"

namespace unionfind {
namespace {

// Drains the reader until next() gives an empty optional. A read error ends the loop just as the
// end of input does, so callers check failed() afterwards to tell the two apart.
std::vector<std::string> allWords(WordReader& reader) {
    std::vector<std::string> words;
    while (const auto word = reader.next()) words.emplace_back(*word);
    return words;
}

TEST(WordReader, SplitsOnEveryKindOfWhiteSpaceWhereverTheBlocksEnd) {
    // Control bytes that are no white space stay inside their words, also in words long
    // enough to be searched eight bytes at a time.
    const std::string controls = std::string("ab\x01") + "cd\x1b" + "efghijk\x7f" + "lmnop";
    // Holds all six white space characters of the C locale: space, tab, carriage return, newline,
    // vertical tab and form feed.
    const std::string input = "  12\t+5\r\n\v-7\fabc  1234567890123 x\n" + controls + " q\n";
    const std::vector<std::string> expected = {"12", "+5",     "-7", "abc", "1234567890123",
                                               "x",  controls, "q"};
    // Size 1 puts a block's end after each byte, size 5 spreads the 13-digit number over at least
    // three blocks, and 64 takes the 56 bytes of input whole.
    for (const std::size_t blockSize : {1u, 2u, 3u, 5u, 64u}) {
        WordReader reader(input, blockSize);
        EXPECT_EQ(allWords(reader), expected) << "block size " << blockSize;
        EXPECT_FALSE(reader.failed());
    }
}

TEST(WordReader, InputWithoutWordsEndsAtOnce) {
    for (const std::string input : {"", " ", "\n\n\t "}) {
        WordReader reader(input, 2);
        EXPECT_EQ(reader.next(), std::nullopt);
        // Asked again, a reader at its end must still report the end.
        EXPECT_EQ(reader.next(), std::nullopt);
    }
}

TEST(WordReader, KeepsOnlyTheStartOfAnEndlessWord) {
    const std::string endless(3 * WordReader::kDefaultBlockSize, '9');
    const std::string input = endless + " 1";
    WordReader reader(input);
    const auto word = reader.next();
    ASSERT_TRUE(word);
    // One character past the limit is kept, so that readWordAsInt can tell a cut word from one of
    // exactly the longest length: these are all digits, and still the result is notANumber.
    EXPECT_EQ(*word, endless.substr(0, kMaxWordLength + 1));
    EXPECT_EQ(readWordAsInt(*word).kind, WordAsInt::Kind::notANumber);
    // The rest of the long word is skipped, not handed out as further words.
    EXPECT_EQ(reader.next(), "1");
}

TEST(WordReader, ReadsAFileDescriptorAndFlushesOutputBeforeEachWait) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "4 2", 3), 3);
    // With the writing end closed, the third next() meets the end of input. Left open, it would
    // wait forever.
    close(fds[1]);
    std::string shown;
    OutputBuffer out(shown);
    WordReader reader(fds[0], out);
    out.print("prompt");
    EXPECT_EQ(reader.next(), "4");
    // The test never flushes out itself: the text must have reached shown through the reader,
    // before it read.
    EXPECT_EQ(shown, "prompt");
    EXPECT_EQ(reader.next(), "2");
    EXPECT_EQ(reader.next(), std::nullopt);
    EXPECT_FALSE(reader.failed());
    close(fds[0]);
}

// A pipe that delivers one byte a read, as a slow writer makes it: a short read is no end.
TEST(WordReader, ReadsAByteAtATimeAsItReadsTheWhole) {
    const std::string input = "20\n3 +7  12345\t-1 x\n";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::thread writer([&input, end = fds[1]] {
        for (const char c : input) {
            if (write(end, &c, 1) != 1) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Ends allWords in the main thread, which otherwise never gets to the join.
        close(end);
    });
    std::string shown;
    OutputBuffer out(shown);
    WordReader slow(fds[0], out);
    const std::vector<std::string> words = allWords(slow);
    // Joined before the reading end is closed: if the reader stopped early, a writer still at work
    // would be ended by SIGPIPE, and the test process with it.
    writer.join();
    close(fds[0]);
    EXPECT_EQ(words, (std::vector<std::string>{"20", "3", "+7", "12345", "-1", "x"}));
    EXPECT_FALSE(slow.failed());
}

TEST(WordReader, CountsTheLinesOfTheWordsItReturns) {
    for (const std::size_t blockSize : {1u, 3u, 64u}) {
        SCOPED_TRACE("block size " + std::to_string(blockSize));
        WordReader reader("a b\n\nc\r\n  d", blockSize);
        const std::vector<std::pair<std::string, std::size_t>> expected = {
            {"a", 1}, {"b", 1}, {"c", 3}, {"d", 4}};
        for (const auto& [word, line] : expected) {
            EXPECT_EQ(reader.next(), word);
            EXPECT_EQ(reader.line(), line);
        }
        EXPECT_EQ(reader.next(), std::nullopt);
        EXPECT_EQ(reader.line(), 4u);  // no newline after the last word
    }
    WordReader endsWithNewline("x\n");
    EXPECT_EQ(endsWithNewline.next(), "x");
    EXPECT_EQ(endsWithNewline.next(), std::nullopt);
    // Once the input has ended, the newline after x has been counted too.
    EXPECT_EQ(endsWithNewline.line(), 2u);
}

TEST(WordReader, ReportsAReadError) {
    // A directory can be opened for reading, but read() on it fails with EISDIR, which gives a
    // read error without any special set-up.
    const int directory = open("/", O_RDONLY);
    ASSERT_GE(directory, 0);
    std::string shown;
    OutputBuffer out(shown);
    WordReader reader(directory, out);
    EXPECT_EQ(reader.next(), std::nullopt);
    EXPECT_EQ(reader.error(), EISDIR);
    close(directory);
}

// The word rules' table, tests/word_rules.txt, which the page's tests read too.
struct WordCase {
    std::string word;
    WordAsInt::Kind kind;
    // 0 where the table leaves the value empty.
    int value;
};

// Turns a word of the table into its bytes: \0 is a NUL byte, a backslash before any other
// character gives that character, so \{ is a plain brace, and {3:9} becomes 999. A run must have
// both its colon and its closing brace.
std::string unescaped(const std::string& text) {
    std::string word;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            word += text[i + 1] == '0' ? '\0' : text[i + 1];
            ++i;
        } else if (text[i] == '{') {
            const std::size_t colon = text.find(':', i);
            const std::size_t close = text.find('}', colon);
            word.append(std::stoul(text.substr(i + 1, colon - i - 1)), text[colon + 1]);
            i = close;
        } else {
            word += text[i];
        }
    }
    return word;
}

std::vector<WordCase> wordRules() {
    std::ifstream file(WORD_RULES_FILE);
    std::vector<WordCase> cases;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        const std::size_t secondTab = line.find('\t', tab + 1);
        const std::string kind = line.substr(tab + 1, secondTab - tab - 1);
        // Each row needs its second tab, even with no value after it: without one, secondTab + 1
        // wraps round to 0 and the whole line would be taken as the value.
        const std::string value = line.substr(secondTab + 1);
        // The word is unescaped only after the line is split. A kind other than number and
        // beyondInt, a misspelt one too, counts as notANumber.
        cases.push_back({unescaped(line.substr(0, tab)),
                         kind == "number"      ? WordAsInt::Kind::number
                         : kind == "beyondInt" ? WordAsInt::Kind::beyondInt
                                               : WordAsInt::Kind::notANumber,
                         value.empty() ? 0 : std::stoi(value)});
    }
    return cases;
}

// The plain digits that text starts with, nine at most, read eight bytes at a time where there
// are eight and byte by byte where there are fewer.
TEST(ReadPlainDigits, ReadsTheLeadingDigitsOfShortTextAndLongAlike) {
    struct Case {
        std::string text;
        int value;
        std::size_t length;
    };
    // The length tells a value of 0 from no digits at all: "x9" gives 0 and 0, "0000000009" gives
    // 0 and 9, its tenth digit left unread. In "1234567x9" the first eight bytes hold a non-digit,
    // so only seven count.
    const std::vector<Case> cases = {
        {"", 0, 0},
        {"9", 9, 1},
        {"19", 19, 2},
        {"99x", 99, 2},
        {"x9", 0, 0},
        {"9999999", 9999999, 7},
        {"12345679", 12345679, 8},
        {"123456789", 123456789, 9},
        {"9876543219", 987654321, 9},
        {"1234567x9", 1234567, 7},
        {"0000000009", 0, 9},
    };
    for (const Case& c : cases) {
        const PlainDigits digits = readPlainDigits(c.text);
        EXPECT_EQ(digits.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(digits.length, c.length) << '"' << c.text << '"';
    }
}

TEST(ReadWordAsInt, TakesASignAndDigitsAsTheWholeWordOnly) {
    const std::vector<WordCase> cases = wordRules();
    // A table that cannot be opened yields no cases, and the loop below would then pass without
    // testing anything.
    ASSERT_GT(cases.size(), 30u) << "the table " << WORD_RULES_FILE << " was not read";
    for (const WordCase& c : cases) {
        const WordAsInt result = readWordAsInt(c.word);
        EXPECT_EQ(result.kind, c.kind) << '"' << c.word << '"';
        // Compared for words that are no int as well, so their value has to match the table too.
        EXPECT_EQ(result.value, c.value) << '"' << c.word << '"';
    }
}

}  // namespace
}  // namespace unionfind
