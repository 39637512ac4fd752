// What the end-to-end tests of both programs share: the stand-in clock, the dialogue's prompt,
// the parent listing read back from what unionfind wrote, and files of input.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "child_process.hpp"

using Environment = std::vector<std::pair<std::string, std::string>>;

constexpr unsigned kSeed = 1700000000;

// The clock stands still at the second given, so the wiring is known in advance; the
// sanitizers allow the preloaded clock and refuse (rather than abort on) an allocation too
// large for the test machine. The preload is named by its file alone, found through the
// library path: the loader splits LD_PRELOAD at spaces, and the build's path may hold one.
inline Environment fixedClock(unsigned seed = kSeed) {
    const std::string library = FAKE_TIME_LIBRARY;
    const std::size_t slash = library.rfind('/');
    return {{"LD_PRELOAD", library.substr(slash + 1)},
            {"LD_LIBRARY_PATH", library.substr(0, slash)},
            {"UNIONFIND_TEST_TIME", std::to_string(seed)},
            {"ASAN_OPTIONS",
             "verify_asan_link_order=0:allocator_may_return_null=1:"
             "max_allocation_size_mb=4096"}};
}

// The query prompt of a forest whose last node is lastNode.
inline std::string prompt(int lastNode) {
    return "For which node would you like to getGroup()? (between 0 & " + std::to_string(lastNode) +
           ") ? ";
}

// The parents that the listing in a run's output gives, read as written: "x:p, " for x = 0,
// 1, 2, ... up to the end of its line. Nothing when there is no such listing.
inline std::optional<std::vector<int>> listedParents(const std::string& out) {
    const std::string header = "printParents(node#:parent#): ";
    std::size_t at = out.find(header);
    if (at == std::string::npos) return std::nullopt;
    at += header.size();
    std::vector<int> parents;
    while (at < out.size() && out[at] != '\n' && out[at] != '\r') {
        const std::string node = std::to_string(parents.size()) + ":";
        if (out.compare(at, node.size(), node) != 0) return std::nullopt;
        at += node.size();
        const std::size_t end = out.find(", ", at);
        if (end == std::string::npos) return std::nullopt;
        parents.push_back(std::stoi(out.substr(at, end - at)));
        at = end + 2;
    }
    return parents;
}

// A file holding the bytes given, gone with the object.
struct InputFile {
    std::string path = testing::TempDir() + "unionfind-input-XXXXXX";
    explicit InputFile(const std::string& bytes) {
        const int fd = mkstemp(path.data());
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            ADD_FAILURE() << "cannot write " << path;
        }
        if (fd >= 0) close(fd);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() { unlink(path.c_str()); }
};
