// The output buffer: numbers as the standard library writes them, items up to the end of a block,
// and each destination.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <string>
#include <unionfind/output_buffer.hpp>
#include <vector>

namespace unionfind {
namespace {

std::string decimal(int value) {
    std::array<char, 16> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

const std::vector<int> kEveryLength = {
    0,          9,       10,     99,      100,     999,      1000,      9999,      10000,
    99999,      100000,  999999, 1000000, 9999999, 10000000, 99999999,  100000000, 999999999,
    1000000000, INT_MAX, -1,     -9,      -10,     -10000,   -99999999, INT_MIN};

TEST(OutputBuffer, WritesNumbersOfEveryLengthAndSignAsToCharsDoes) {
    for (const int value : kEveryLength) {
        std::string text;
        {
            OutputBuffer out(text);
            out.print(value, ' ');
        }
        EXPECT_EQ(text, decimal(value) + " ") << value;
    }
}

// The room reserved for an item covers its longest form and the bytes a number's leading
// digits copy past themselves: with the longest pairs ending exactly at the block's end,
// the sanitizers see any write beyond it.
TEST(OutputBuffer, ListedItemsFitTheirRoomUpToTheBlocksEnd) {
    constexpr std::size_t kMostPerPair =
        2 * OutputBuffer::kMostDigits + 3;  // "-2147483648:-2147483648, "
    ASSERT_EQ(decimal(INT_MIN).size(), OutputBuffer::kMostDigits);
    for (std::size_t lead = 0; lead <= kMostPerPair; ++lead) {
        for (const bool allLongest : {true, false}) {
            SCOPED_TRACE("lead " + std::to_string(lead) +
                         (allLongest ? ", all longest" : ", mixed"));
            std::string text;
            std::string expected(lead, '.');
            const int count = 40;
            auto valueAt = [allLongest](int i) {
                return allLongest || i % 3 == 0
                           ? INT_MIN
                           : kEveryLength[static_cast<std::size_t>(i) % kEveryLength.size()];
            };
            for (int i = 0; i < count; ++i) {
                expected += decimal(valueAt(i)) + ":" + decimal(valueAt(i)) + ", ";
            }
            {
                OutputBuffer out(text, OutputBuffer::kMinimumCapacity);
                out.print(std::string(lead, '.'));
                out.printEach(count, kMostPerPair, [&valueAt](char* at, int i) {
                    return OutputBuffer::place(at, valueAt(i), ':', valueAt(i), ", ");
                });
            }
            EXPECT_EQ(text, expected);
        }
    }
}

}  // namespace
}  // namespace unionfind

namespace unionfind {
namespace {

// A C stream gets the text at each flush, after what was written to it before and before what
// comes after; a sink's failure is kept, and nothing more is handed to it.
TEST(OutputBuffer, ReachesItsDestinationInOrderAndKeepsItsFirstFailure) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("before\n", file);
    {
        OutputBuffer out(file);
        out.print("buffered ", 7);
        out.endLine();
        std::fputs("after\n", file);
    }
    std::rewind(file);
    char text[64] = {};
    const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    EXPECT_EQ(std::string(text, length), "before\nbuffered 7\nafter\n");

    int calls = 0;
    OutputBuffer failing(
        [&calls](std::string_view) {
            ++calls;
            return ENOSPC;
        },
        OutputBuffer::kMinimumCapacity);
    failing.print("lost");
    EXPECT_FALSE(failing.flush());
    failing.print(std::string(1000, 'x'));
    EXPECT_FALSE(failing.flush());
    EXPECT_EQ(failing.error(), ENOSPC);
    EXPECT_EQ(calls, 1);

    std::string empty;
    {
        OutputBuffer out(empty);
        out.print(std::string_view(), 'x', std::string_view());  // a view of nothing may be null
    }
    EXPECT_EQ(empty, "x");

    discardedOutput().print(std::string(100000, 'x'), 5);
    EXPECT_TRUE(discardedOutput().flush());
}

}  // namespace
}  // namespace unionfind
