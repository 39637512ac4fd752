// The general reading of a word as a number: signs, and words beyond an int.

#include "common/number_rules.hpp"

#include <charconv>
#include <system_error>

#include "common/words.hpp"

namespace unionfind {

WordAsInt readUnusualWordAsInt(std::string_view word) {
    if (word.size() > kMaxWordLength) return {WordAsInt::Kind::notANumber, 0};
    const bool plusThenDigit =
        word.size() > 1 && word[0] == '+' && word[1] >= '0' && word[1] <= '9';
    if (plusThenDigit) word.remove_prefix(1);  // from_chars takes a minus sign but no plus
    const char* const end = word.data() + word.size();
    int value = 0;
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (stop != end || error == std::errc::invalid_argument)
        return {WordAsInt::Kind::notANumber, 0};
    if (error == std::errc::result_out_of_range) return {WordAsInt::Kind::beyondInt, 0};
    return {WordAsInt::Kind::number, value};
}

}  // namespace unionfind
