// Reading a transcript from its words: the listing, the answers and the constructor's line.

#include "forest/read/transcript_reader.hpp"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/dialogue_text.hpp"
#include "common/number_rules.hpp"
#include "common/quoting.hpp"
#include "common/threads.hpp"
#include "forest/read/listing_in_parts.hpp"
#include "forest/read/listing_runs.hpp"

namespace unionfind {

// The views point into phrase, so its characters must outlive them. A phrase that is empty or all
// separators gives an empty vector, on which the front() that the reader's members call would be
// undefined: each phrase they split needs at least one word.
std::vector<std::string_view> wordsOf(std::string_view phrase) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        while (at < phrase.size() && isWordSeparator(phrase[at])) ++at;
        // Tested after the separators are skipped, so that a phrase ending in a space adds no
        // empty last word.
        if (at == phrase.size()) return words;
        std::size_t end = at;
        while (end < phrase.size() && !isWordSeparator(phrase[end])) ++end;
        words.push_back(phrase.substr(at, end - at));
        at = end;
    }
}

TranscriptReader::TranscriptReader(WordReader& in)
    : TranscriptReader(in, Parts{processorsToRunOn(), kListingReadInPartsFrom}) {}

// Fills the member rather than a local, so that nodesRead() can follow the listing while it grows.
// Success moves the transcript out, so a reader serves for one read.
std::variant<Transcript, TranscriptError> TranscriptReader::read() {
    if (std::optional<TranscriptError> error = readInto(transcript_)) return *std::move(error);
    return std::move(transcript_);
}

// At the top of the outer loop word_ is the first word of a line, which is why the listing's
// header is looked for there and nowhere else. The methods called from here leave word_ at the
// first word they did not take, and the loops go on from it without reading another.
std::optional<TranscriptError> TranscriptReader::readInto(Transcript& transcript) {
    word_ = in_.next();
    while (word_) {
        const std::size_t line = in_.line();
        if (*word_ == listingHeader_) {
            if (transcript.listingLine != 0) {
                return TranscriptError{line, "a second parent listing (the first is on line " +
                                                 std::to_string(transcript.listingLine) +
                                                 "): give the transcript of one run"};
            }
            transcript.listingLine = line;
            if (auto error = readListing(transcript.parents, line)) return error;
            // Covers a constructor's line that came before the listing; noteCreatedCount makes the
            // same comparison for one that comes after it.
            if (created_ && *created_ != transcript.parents.size()) {
                return TranscriptError{line, "the run created " + std::to_string(*created_) +
                                                 " nodes, but the listing lists " +
                                                 std::to_string(transcript.parents.size())};
            }
            continue;  // readListing stopped at the first word of the next line
        }
        // Each branch moves on by at least one word, so the loop ends. The word at which a phrase
        // stopped matching stays current and is tried as an opening itself: in "The The root for"
        // the second "The" still begins an answer.
        while (word_ && in_.line() == line) {
            if (endsWith(*word_, answerOpening_.front())) {
                if (auto error = readAnswer(transcript.answers, line)) return error;
            } else if (endsWith(*word_, constructorOpening_.front())) {
                if (auto error = noteCreatedCount(transcript, line)) return error;
            } else {
                word_ = in_.next();
            }
        }
    }
    if (transcript.listingLine == 0) {
        return TranscriptError{0, std::string("no parent listing: no line starts with \"") +
                                      std::string(kListingHeader) + "\""};
    }
    return std::nullopt;
}

bool TranscriptReader::endsWith(std::string_view word, std::string_view end) {
    // The size is compared first, as the subtraction would wrap around for a word shorter than
    // end. "3The" against "The" compares substr(1).
    return word.size() >= end.size() && word.substr(word.size() - end.size()) == end;
}

// Callers pass from = 1 where endsWith has already matched the phrase's first word, perhaps with
// text glued before it, and 0 for a phrase still wholly ahead. On false, the words that did match
// are already consumed and word_ is the one that differed.
bool TranscriptReader::passOver(const std::vector<std::string_view>& words, std::size_t from,
                                std::size_t line) {
    for (std::size_t i = from; i < words.size(); ++i) {
        if (!word_ || in_.line() != line || *word_ != words[i]) return false;
        word_ = in_.next();
    }
    return true;
}

std::optional<TranscriptError> TranscriptReader::readAnswer(
    std::vector<Transcript::Answer>& answers, std::size_t line) {
    word_ = in_.next();
    // Until the whole opening has matched, this is ordinary text and no error. After it, the line
    // must hold a complete answer or the transcript is refused.
    if (!passOver(answerOpening_, 1, line)) return std::nullopt;
    const TranscriptError malformed{line, "an answer that is not \"" + std::string(kAnswerOpening) +
                                              "NODE" + std::string(kAnswerMiddle) + "ROOT" +
                                              std::string(kAnswerClosing) + "\", or is cut off"};
    std::optional<int> node;
    std::optional<int> root;
    if (word_ && in_.line() == line) {
        // Checked before the number is read, so that the front part of an overlong word is never
        // taken for a node.
        if (auto error = cutOff(*word_, "an answer's node")) return error;
        node = number(*word_);
    }
    if (node) word_ = in_.next();
    if (node && passOver(answerMiddle_, 0, line) && word_ && in_.line() == line) {
        if (auto error = cutOff(*word_, "an answer's root")) return error;
        // Strictly longer, so that at least one character is left for the root: "5..." gives "5",
        // while a bare "..." leaves root unset and the answer malformed.
        if (word_->size() > kAnswerClosing.size() && endsWith(*word_, kAnswerClosing)) {
            root = number(word_->substr(0, word_->size() - kAnswerClosing.size()));
            word_ = in_.next();
        }
    }
    // A word left on the line after the closing makes the answer malformed too. A root is only
    // ever set after a node was read, so both can be dereferenced below.
    if (!root || (word_ && in_.line() == line)) {
        return beyondIntError_ ? beyondIntError_ : malformed;
    }
    answers.push_back({*node, *root, line});
    return std::nullopt;
}

std::optional<TranscriptError> TranscriptReader::cutOff(std::string_view word,
                                                        const std::string& what) const {
    if (word.size() <= kMaxWordLength) return std::nullopt;
    return TranscriptError{in_.line(), what + " " + shown(word) + " is longer than " +
                                           std::to_string(kMaxWordLength) +
                                           " characters, which unionfind never writes"};
}

std::optional<TranscriptError> TranscriptReader::noteCreatedCount(const Transcript& transcript,
                                                                  std::size_t line) {
    word_ = in_.next();
    if (!passOver(constructorOpening_, 1, line) || !word_ || in_.line() != line) {
        return std::nullopt;
    }
    const WordAsInt count = readWordAsInt(*word_);
    word_ = in_.next();
    // A line that departs from the constructor's wording, or gives a negative count, is passed
    // over like other text and leaves created_ as it was.
    if (count.kind != WordAsInt::Kind::number || count.value < 0 ||
        !passOver(constructorClosing_, 0, line)) {
        return std::nullopt;
    }
    created_ = static_cast<std::size_t>(count.value);
    if (transcript.listingLine != 0 && *created_ != transcript.parents.size()) {
        return TranscriptError{line, "the run created " + std::to_string(*created_) +
                                         " nodes, but the listing (line " +
                                         std::to_string(transcript.listingLine) + ") lists " +
                                         std::to_string(transcript.parents.size())};
    }
    return std::nullopt;
}

TranscriptReader::Pair TranscriptReader::readPair(std::string_view pair) {
    // Words are split at white space, so of the two-byte end only its first byte is still part of
    // the pair's word. The checks on back() below rest on this.
    static_assert(kPairSeparator.size() == 1 && kPairEnd.size() == 2 && kPairEnd[1] == ' ');
    constexpr char kSeparator = kPairSeparator.front();
    constexpr char kEnd = kPairEnd.front();
    // Nearly every pair is plain digits, ':', plain digits, ',': read in one pass.
    const PlainDigits nodeDigits = readPlainDigits(pair);
    const std::string_view afterNode = pair.substr(nodeDigits.length);
    const PlainDigits parentDigits = readPlainDigits(afterNode.substr(afterNode.empty() ? 0 : 1));
    // The 2 stands for the separator and the end: in "12:7," afterNode is ":7,", three bytes for
    // one parent digit. A word with anything more or less in it goes on to the general rules
    // below.
    if (nodeDigits.length > 0 && parentDigits.length > 0 &&
        afterNode.size() == parentDigits.length + 2 && afterNode.front() == kSeparator &&
        afterNode.back() == kEnd) {
        return {nodeDigits.value, parentDigits.value};
    }
    // The last byte is the end, so the separator stands at size - 2 or before and the length below
    // cannot wrap around: ":," has colon 0 and an empty parent.
    if (const std::size_t colon = pair.find(kSeparator);
        colon != std::string_view::npos && pair.back() == kEnd) {
        const std::optional<int> node = number(pair.substr(0, colon));
        return {node, number(pair.substr(colon + 1, pair.size() - colon - 2))};
    }
    return {};
}

void TranscriptReader::makeRoomForTheCount(std::vector<int>& parents) const {
    if (!created_) return;
    try {
        parents.reserve(*created_);
    } catch (const std::bad_alloc&) {
    }
}

void TranscriptReader::readListingInParts(std::vector<int>& parents) {
    // The capacity falls short where makeRoomForTheCount could not get the memory; the listing is
    // then read on one thread, its array growing as pairs come. The cast to int below loses
    // nothing, as created_ was taken from a non-negative int.
    if (!created_ || parts_.threads < 2 || !in_.pendingAt() ||
        *created_ < static_cast<std::size_t>(parts_.fromNodes) || parents.capacity() < *created_) {
        return;
    }
    in_.moveTo(
        unionfind::readListingInParts(in_, static_cast<int>(*created_), parts_.threads, parents));
}

std::optional<TranscriptError> TranscriptReader::readListing(std::vector<int>& parents,
                                                             std::size_t line) {
    parents.clear();
    makeRoomForTheCount(parents);
    // Must follow makeRoomForTheCount, whose reserved capacity it tests, and come before any pair
    // is read, as the parts start at node 0 with parents empty.
    readListingInParts(parents);
    // Runs of pairs as unionfind writes them are read at once, once in each block; the word
    // by word reading below takes the rest, and says what is wrong.
    std::size_t blockTried = in_.blocksRead() + 1;
    auto nextWord = [this, &parents, &blockTried] {
        if (in_.blocksRead() != blockTried && parents.size() < INT_MAX) {
            blockTried = in_.blocksRead();
            in_.skip(
                readRegularPairs(in_.pendingBytes(), static_cast<int>(parents.size()), parents));
        }
        return in_.next();
    };
    for (word_ = nextWord(); word_ && in_.line() == line; word_ = nextWord()) {
        const std::string_view pair = *word_;
        const auto [node, parent] = readPair(pair);
        if (pair.size() > kMaxWordLength) {
            return TranscriptError{line, "the pair of node " + std::to_string(parents.size()) +
                                             " " + shown(pair) + " is longer than " +
                                             std::to_string(kMaxWordLength) +
                                             " characters, which unionfind never writes"};
        }
        // The array's size is the node due, so pairs must come in order without gaps or repeats.
        if (!node || !parent || *node != static_cast<int>(parents.size())) {
            // The node is handed on only if the parent was read as well. With node 3 due, "4:4,"
            // is reported as node 4 out of turn, but "4:x," as no pair at all.
            return pairError(pair, node && parent ? node : std::nullopt,
                             static_cast<int>(parents.size()), line);
        }
        // Reached only by a well-formed pair for node INT_MAX, so the size never passes INT_MAX
        // and the casts to int above hold.
        if (parents.size() == INT_MAX) {
            return TranscriptError{line, "the listing has more nodes than a count can have (" +
                                             std::to_string(INT_MAX) + ")"};
        }
        parents.push_back(*parent);
    }
    // The words ran out with the reader still on the header's line, so the listing may lack nodes
    // even if each pair was whole. A failed input is not reported as a cut-off listing.
    if (!word_ && in_.line() == line && !in_.failed()) {
        return TranscriptError{line, "the listing is cut off after " +
                                         std::to_string(parents.size()) +
                                         " nodes: its line does not end"};
    }
    return std::nullopt;
}

// Causes are tried from the most specific: a number beyond an int, then a node out of turn, then a
// word that is no pair.
TranscriptError TranscriptReader::pairError(std::string_view pair, std::optional<int> node, int due,
                                            std::size_t line) {
    const std::string where = " (node " + std::to_string(due) + ")";
    if (beyondIntError_) return {line, beyondIntError_->message + where};
    if (node) {
        return {line, "the listing gives node " + std::to_string(*node) + " where node " +
                          std::to_string(due) + " was due"};
    }
    // Made before the reader moves on, since pair is only a view of the word being reported.
    const std::string text = shown(pair) + " is not a pair \"node:parent,\"" + where;
    word_ = in_.next();
    // A faulty word that is the last of an unfinished line, such as "12:", is taken for a pair cut
    // short rather than a wrong one.
    if (!word_ && in_.line() == line && !in_.failed()) {
        return {line, "the listing is cut off in the pair of node " + std::to_string(due)};
    }
    return {line, text};
}

std::optional<int> TranscriptReader::number(std::string_view text) {
    const WordAsInt meaning = readWordAsInt(text);
    if (meaning.kind == WordAsInt::Kind::number) return meaning.value;
    if (meaning.kind == WordAsInt::Kind::beyondInt) keepBeyondInt(text);
    return std::nullopt;
}

// Every path that gets here ends in an error that stops the reading, so a kept error cannot turn
// up in the report of a later word.
void TranscriptReader::keepBeyondInt(std::string_view text) {
    beyondIntError_ = TranscriptError{in_.line(), shown(text) + " is beyond a signed 32-bit int"};
}

}  // namespace unionfind
