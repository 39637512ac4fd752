// The output buffer: numbers as the standard library writes them, items up to the end of a block,
// and each destination.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <unionfind/output_buffer.hpp>
#include <unionfind/union_find.hpp>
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

    // A C stream that cannot take the text says why, as the C library's errno has it.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    {
        OutputBuffer out(full);
        out.print("lost");
        EXPECT_FALSE(out.flush());
        EXPECT_EQ(out.error(), ENOSPC);
    }
    std::fclose(full);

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

// A piece longer than the block goes out on its own, after what was gathered before it and
// before what follows.
TEST(OutputBuffer, APieceLongerThanTheBlockKeepsItsPlace) {
    std::string text;
    const std::string longPiece(3 * OutputBuffer::kMinimumCapacity + 7, 'x');
    {
        OutputBuffer out(text, OutputBuffer::kMinimumCapacity);
        out.print("short ", 1, ' ');
        out.print(longPiece, '|', 2);
        out.print(" short", ' ', longPiece, '.');  // the short piece gathered, then the long one
        out.print(" end");
    }
    EXPECT_EQ(text, "short 1 " + longPiece + "|2 short " + longPiece + ". end");
}

// A sink that throws is a failed write like one that returns an error: the buffer keeps it,
// and neither a flush nor the destructor lets the exception out.
TEST(OutputBuffer, ASinkThatThrowsFailsTheBufferWithoutThrowing) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        int error;
    };
    const std::vector<Case> cases = {
        {"out of memory", [] { throw std::bad_alloc(); }, ENOMEM},
        {"anything else", [] { throw std::runtime_error("sink"); }, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        auto out = std::make_unique<OutputBuffer>(
            [&](std::string_view) -> int {
                ++calls;
                c.thrower();
                return 0;
            },
            OutputBuffer::kMinimumCapacity);
        out->print(std::string(1000, 'x'));  // longer than the block: written at once
        EXPECT_TRUE(out->failed());
        EXPECT_EQ(out->error(), c.error);
        out->print("still pending");
        EXPECT_FALSE(out->flush());
        EXPECT_NO_THROW(out.reset());
        EXPECT_EQ(calls, 1);
    }
    // The std::string destination, out of memory: the pending block is kept as a failure.
    std::string small;
    auto out = std::make_unique<OutputBuffer>(
        [&small](std::string_view text) -> int {
            if (small.size() + text.size() > 10) throw std::bad_alloc();
            small.append(text);
            return 0;
        },
        OutputBuffer::kMinimumCapacity);
    out->print("0123456789abc");
    EXPECT_NO_THROW(out.reset());
    EXPECT_EQ(small, "");
}

// Items of no bytes, and items longer than a block, in every build.
TEST(OutputBuffer, ListsItemsOfAnyLengthAllowed) {
    std::string text;
    {
        OutputBuffer out(text, OutputBuffer::kMinimumCapacity);
        int calls = 0;
        out.printEach(5, 0, [&calls](char* at, int) {
            ++calls;
            return at;
        });
        EXPECT_EQ(calls, 5);
        constexpr std::size_t longest = 2 * OutputBuffer::kMinimumCapacity;
        out.print('[');
        out.printEach(3, longest, [](char* at, int i) {
            std::fill_n(at, longest, static_cast<char>('a' + i));
            return at + longest;
        });
        out.print(']');
    }
    EXPECT_EQ(text,
              "[" + std::string(512, 'a') + std::string(512, 'b') + std::string(512, 'c') + "]");
}

// Forests built on several threads at once, each on the default output: every line arrives
// whole, none is lost.
TEST(OutputBuffer, TheStandardOutputTakesWholeLinesFromManyThreads) {
    constexpr int kThreads = 8;
    constexpr int kForestsEach = 2000;
    std::fflush(stdout);
    std::FILE* capture = std::tmpfile();
    ASSERT_NE(capture, nullptr);
    const int saved = dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_GE(dup2(fileno(capture), STDOUT_FILENO), 0);
    {
        std::vector<std::thread> threads;
        threads.reserve(kThreads);
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < kForestsEach; ++i) {
                    const UnionFind uf(t * 50 + i % 50);
                    uf.printParents();
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
    }
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::rewind(capture);
    // Each line is one of the two a forest of n nodes writes, whole; every forest wrote both.
    std::map<int, int> created;
    std::map<int, int> listed;
    int broken = 0;
    const std::string opening = "UnionFind constructor: Creating ";
    const std::string header = "printParents(node#:parent#): ";
    char line[1 << 16];
    while (std::fgets(line, sizeof line, capture) != nullptr) {
        const std::string text(line);
        if (text.rfind(opening, 0) == 0) {
            const int n = std::atoi(text.c_str() + opening.size());
            const bool whole = text == opening + std::to_string(n) + " nodes \n";
            ++(whole ? created[n] : broken);
            continue;
        }
        std::string expected = header;
        int n = 0;
        while (expected.size() + 1 < text.size()) {
            expected += std::to_string(n) + ":" + std::to_string(n) + ", ";
            ++n;
        }
        ++(text == expected + "\n" ? listed[n] : broken);
    }
    std::fclose(capture);
    EXPECT_EQ(broken, 0);
    std::map<int, int> expected;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kForestsEach; ++i) ++expected[t * 50 + i % 50];
    }
    EXPECT_EQ(created, expected);
    EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace unionfind
