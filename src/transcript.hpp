#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages.hpp"
#include "word_reader.hpp"

namespace unionfind {

// What unionfind wrote in one run, as far as the forest goes: the parent listing and the
// answers to the lookups. Nothing here is checked against anything else yet: parents may
// lie outside the forest or form cycles, and answers may be wrong (see checkTranscript).
struct Transcript {
    struct Answer {
        int node;
        int root;
        std::size_t line;
    };
    std::vector<int> parents;     // entry i is the parent the listing gives node i
    std::size_t listingLine = 0;  // 0 when there is no listing
    std::vector<Answer> answers;  // in the order of the transcript
};

// A transcript that cannot be shown: what is wrong, and the line it is on (0 for the whole).
struct TranscriptError {
    std::size_t line;
    std::string message;
};

// Reads a transcript as words, a line at a time. The listing is the line that starts with
// "printParents(node#:parent#):", followed by one "node:parent," word per node in order; an
// answer is a line "The root for  X is R...", which a pipe puts right after the prompts it
// answers. Every other line (the banner, the prompts, the constructor's line, messages, the
// input a terminal echoed) is passed over. The numbers follow the dialogue's own rules.
class TranscriptReader {
  public:
    explicit TranscriptReader(WordReader& in) : in_(in) {}

    std::optional<TranscriptError> read(Transcript& transcript) {
        word_ = in_.next();
        while (word_) {
            const std::size_t line = in_.line();
            if (*word_ == kListingHeader) {
                if (transcript.listingLine != 0) {
                    return TranscriptError{line, "a second parent listing (the first is on line " +
                                                     std::to_string(transcript.listingLine) +
                                                     "): give the transcript of one run"};
                }
                transcript.listingLine = line;
                if (auto error = readListing(transcript.parents, line)) return error;
                if (created_ && *created_ != transcript.parents.size()) {
                    return TranscriptError{line, "the run created " + std::to_string(*created_) +
                                                     " nodes, but the listing lists " +
                                                     std::to_string(transcript.parents.size())};
                }
                continue;  // readListing stopped at the first word of the next line
            }
            passOverPrompts(line);
            if (word_ && in_.line() == line && *word_ == "The") {
                if (auto error = readAnswer(transcript.answers, line)) return error;
            }
            while (word_ && in_.line() == line) {
                if (*word_ == "constructor:") {
                    noteCreatedCount(line);
                } else {
                    word_ = in_.next();
                }
            }
        }
        if (transcript.listingLine == 0) {
            return TranscriptError{0, std::string("no parent listing: no line starts with \"") +
                                          std::string(kListingHeader) + " \""};
        }
        return std::nullopt;
    }

  private:
    static constexpr std::string_view kListingHeader = "printParents(node#:parent#):";

    // "For which node would you like to getGroup()? (between 0 & K) ? ", word by word; K is
    // whatever the run's upper bound was.
    static constexpr std::array<std::string_view, 13> kPromptWords = {
        "For",         "which",    "node", "would", "you", "like", "to",
        "getGroup()?", "(between", "0",    "&",     "",    "?"};
    static constexpr std::size_t kAnyWord = 11;

    void passOverPrompts(std::size_t line) {
        while (word_ && in_.line() == line && *word_ == kPromptWords[0]) {
            for (std::size_t i = 0; i < kPromptWords.size(); ++i) {
                if (!word_ || in_.line() != line) return;
                if (i != kAnyWord && *word_ != kPromptWords[i]) return;
                word_ = in_.next();
            }
        }
    }

    // From "The" on: "root for X is R...", then the end of the line.
    std::optional<TranscriptError> readAnswer(std::vector<Transcript::Answer>& answers,
                                              std::size_t line) {
        constexpr std::array<std::string_view, 3> kOpening = {"The", "root", "for"};
        for (const std::string_view expected : kOpening) {
            if (!word_ || in_.line() != line || *word_ != expected) return std::nullopt;
            word_ = in_.next();
        }
        const TranscriptError malformed{
            line, "an answer that is not \"The root for  NODE is ROOT...\", or is cut off"};
        std::optional<int> node;
        std::optional<int> root;
        if (word_ && in_.line() == line) node = number(*word_);
        if (node) word_ = in_.next();
        if (node && word_ && in_.line() == line && *word_ == "is") {
            word_ = in_.next();
            constexpr std::string_view kEnd = "...";
            if (word_ && in_.line() == line && word_->size() > kEnd.size() &&
                word_->substr(word_->size() - kEnd.size()) == kEnd) {
                root = number(word_->substr(0, word_->size() - kEnd.size()));
                word_ = in_.next();
            }
        }
        if (!root || (word_ && in_.line() == line)) {
            return beyondIntError_ ? beyondIntError_ : malformed;
        }
        answers.push_back({*node, *root, line});
        return std::nullopt;
    }

    // From "constructor:" on: "Creating N nodes", as the forest's constructor announces itself.
    void noteCreatedCount(std::size_t line) {
        word_ = in_.next();
        if (!word_ || in_.line() != line || *word_ != "Creating") return;
        word_ = in_.next();
        if (!word_ || in_.line() != line) return;
        const WordAsInt count = readWordAsInt(*word_);
        word_ = in_.next();
        if (count.kind == WordAsInt::Kind::number && count.value >= 0 && word_ &&
            in_.line() == line && *word_ == "nodes") {
            created_ = static_cast<std::size_t>(count.value);
        }
    }

    // From the header on: every "node:parent," of the line, node numbers counting up from 0.
    std::optional<TranscriptError> readListing(std::vector<int>& parents, std::size_t line) {
        parents.clear();
        // The count the run announced saves growing the array step by step, up to a size that
        // any machine has room for; the array grows as the pairs come past it, or when the
        // room cannot be had.
        constexpr std::size_t kMostReserved = std::size_t{1} << 26;
        if (created_) {
            try {
                parents.reserve(std::min(*created_, kMostReserved));
            } catch (const std::bad_alloc&) {
            }
        }
        for (word_ = in_.next(); word_ && in_.line() == line; word_ = in_.next()) {
            const std::string_view pair = *word_;
            std::optional<int> node;
            std::optional<int> parent;
            // Nearly every pair is plain digits, ':', plain digits, ',': read in one pass.
            const PlainDigits nodeDigits = readPlainDigits(pair);
            const std::string_view afterNode = pair.substr(nodeDigits.length);
            const PlainDigits parentDigits =
                readPlainDigits(afterNode.substr(afterNode.empty() ? 0 : 1));
            if (nodeDigits.length > 0 && parentDigits.length > 0 &&
                afterNode.size() == parentDigits.length + 2 && afterNode.front() == ':' &&
                afterNode.back() == ',') {
                node = nodeDigits.value;
                parent = parentDigits.value;
            } else if (const std::size_t colon = pair.find(':');
                       colon != std::string_view::npos && pair.back() == ',') {
                node = number(pair.substr(0, colon));
                parent = number(pair.substr(colon + 1, pair.size() - colon - 2));
            }
            if (!node || !parent || *node != static_cast<int>(parents.size())) {
                return pairError(pair, node && parent ? node : std::nullopt,
                                 static_cast<int>(parents.size()), line);
            }
            if (parents.size() == INT_MAX) {
                return TranscriptError{line, "the listing has more nodes than a count can have (" +
                                                 std::to_string(INT_MAX) + ")"};
            }
            parents.push_back(*parent);
        }
        if (!word_ && in_.line() == line && !in_.failed()) {
            return TranscriptError{line, "the listing is cut off after " +
                                             std::to_string(parents.size()) +
                                             " nodes: its line does not end"};
        }
        return std::nullopt;
    }

    // What is wrong with a pair of the listing, where node `due` was expected; node is the
    // node a well-formed pair gives.
    TranscriptError pairError(std::string_view pair, std::optional<int> node, int due,
                              std::size_t line) {
        const std::string where = " (node " + std::to_string(due) + ")";
        if (beyondIntError_) return {line, beyondIntError_->message + where};
        if (node) {
            return {line, "the listing gives node " + std::to_string(*node) + " where node " +
                              std::to_string(due) + " was due"};
        }
        const std::string text = shown(pair) + " is not a pair \"node:parent,\"" + where;
        word_ = in_.next();
        if (!word_ && in_.line() == line && !in_.failed()) {
            return {line, "the listing is cut off in the pair of node " + std::to_string(due)};
        }
        return {line, text};
    }

    // A number by the dialogue's rules; a number beyond an int is kept as the error to report.
    std::optional<int> number(std::string_view text) {
        const WordAsInt meaning = readWordAsInt(text);
        if (meaning.kind == WordAsInt::Kind::number) return meaning.value;
        if (meaning.kind == WordAsInt::Kind::beyondInt) keepBeyondInt(text);
        return std::nullopt;
    }

    // Out of line, so that number() stays small enough to be read twice a node inline.
    [[gnu::noinline]] void keepBeyondInt(std::string_view text) {
        beyondIntError_ =
            TranscriptError{in_.line(), shown(text) + " is beyond a signed 32-bit int"};
    }

    WordReader& in_;
    std::optional<std::string_view> word_;
    std::optional<std::size_t> created_;  // the count on the constructor's line, if any
    std::optional<TranscriptError> beyondIntError_;
};

}  // namespace unionfind
