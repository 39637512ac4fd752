// The numbers a page packs for its script, read back the plain way, for the tests and the fuzz
// targets: five bits a character of the URL-safe base-64 alphabet, lowest first, a character
// of 32 and up saying that more follow.
#pragma once

#include <string_view>
#include <vector>

#include "forest/draw/page/page_contract.hpp"

namespace unionfind {

struct PackedNumbers {
    std::vector<long long> numbers;
    bool tooLong = false;  // a number of more than 50 bits met, where the reading stopped
};

// The numbers of text, skipping characters that are no digit. The script reads numbers as
// doubles, exact under 2^53: a longer one is told, not read.
inline PackedNumbers readPackedNumbers(std::string_view text) {
    PackedNumbers read;
    long long number = 0;
    long long weight = 1;
    for (const char c : text) {
        const std::size_t digit = kPackedDigits.find(c);
        if (digit == std::string_view::npos) continue;
        if (weight >= 1LL << 50) {
            read.tooLong = true;
            return read;
        }
        number += static_cast<long long>(digit % 32) * weight;
        weight *= 32;
        if (digit < 32) {
            read.numbers.push_back(number);
            number = 0;
            weight = 1;
        }
    }
    return read;
}

}  // namespace unionfind
