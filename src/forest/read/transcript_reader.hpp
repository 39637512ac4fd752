// Reading a transcript of a unionfind run from its words: the parent listing and the answers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unionfind/union_find.hpp>
#include <variant>
#include <vector>

#include "common/dialogue_text.hpp"
#include "common/word_reader.hpp"
#include "forest/read/transcript.hpp"

namespace unionfind {

// The words of a phrase, as a WordReader splits them.
std::vector<std::string_view> wordsOf(std::string_view phrase);

// Reads a transcript as words, a line at a time. The listing is the line that starts with
// the forest's listing header, followed by one "node:parent," word per node in order. An
// answer ("The root for  X is R...") and the constructor's line ("UnionFind constructor:
// Creating N nodes ") may begin anywhere in a line, even glued to what stands before them: a
// pipe puts an answer right after the prompts it answers, and a terminal session saved by
// `script` can hold a typed "3" with its answer after it, "3The root for  3 is 5...". All else
// (the banner, the prompts, messages, typing that was echoed) is passed over. The numbers
// follow the dialogue's own rules.
class TranscriptReader {
  public:
    // How a long listing is read where the input can be read at any place (a file, not a
    // pipe): in parts, on this many threads, from a listing of this many nodes on.
    struct Parts {
        unsigned threads;
        int fromNodes;
    };

    // Reads the transcript from the words of in, a long listing in parts on every core the
    // process may run on.
    explicit TranscriptReader(WordReader& in);

    // Reads the transcript from the words of in, a long listing in the parts given.
    TranscriptReader(WordReader& in, Parts parts) : in_(in), parts_(parts) {}

    // The transcript, or what is wrong with it.
    [[nodiscard]] std::variant<Transcript, TranscriptError> read();

    // How many nodes of the listing it has read so far: what a message names should memory
    // run out while it reads.
    std::size_t nodesRead() const { return transcript_.parents.size(); }

  private:
    // Reads every line into transcript: the listing, the answers and the constructor's count.
    [[nodiscard]] std::optional<TranscriptError> readInto(Transcript& transcript);

    // Whether word ends with end: a phrase glued to what stands before it.
    static bool endsWith(std::string_view word, std::string_view end);

    // Whether the next words of this line are these, passing over them if they are.
    bool passOver(const std::vector<std::string_view>& words, std::size_t from, std::size_t line);

    // From the word that ends with "The" on: "root for X is R...", then the end of the line.
    [[nodiscard]] std::optional<TranscriptError> readAnswer(
        std::vector<Transcript::Answer>& answers, std::size_t line);

    // A word the reader had to cut is never one that unionfind wrote.
    [[nodiscard]] std::optional<TranscriptError> cutOff(std::string_view word,
                                                        const std::string& what) const;

    // From the word that ends with "UnionFind" on: "constructor: Creating N nodes". A count
    // that a listing read before it disagrees with is refused here, as the listing is where
    // the count comes first.
    [[nodiscard]] std::optional<TranscriptError> noteCreatedCount(const Transcript& transcript,
                                                                  std::size_t line);

    // A pair of the listing, one word: the node, the separator, the parent, and the end's
    // first byte; either number is missing where the word is no such pair.
    struct Pair {
        std::optional<int> node;
        std::optional<int> parent;
    };
    [[nodiscard]] Pair readPair(std::string_view pair);

    // The count the run announced saves growing the array step by step, which copies all it
    // holds at each step and needs room for both copies: room for the whole count is asked
    // for at once (it takes no memory until the pairs fill it), and where it cannot be had,
    // the array grows as the pairs come.
    void makeRoomForTheCount(std::vector<int>& parents) const;

    // Where the run announced a long listing and the input can be read at any place: the
    // listing read in parts, up to where they stop, the reader moved past it.
    void readListingInParts(std::vector<int>& parents);

    // From the header on: every "node:parent," of the line, node numbers counting up from 0.
    [[nodiscard]] std::optional<TranscriptError> readListing(std::vector<int>& parents,
                                                             std::size_t line);

    // What is wrong with a pair of the listing, where node `due` was expected; node is the
    // node a well-formed pair gives.
    [[nodiscard]] TranscriptError pairError(std::string_view pair, std::optional<int> node, int due,
                                            std::size_t line);

    // A number by the dialogue's rules; a number beyond an int is kept as the error to report.
    std::optional<int> number(std::string_view text);

    // Out of line, so that number() stays small enough to be read twice a node inline.
    [[gnu::noinline]] void keepBeyondInt(std::string_view text);

    const std::string_view listingHeader_ = wordsOf(kListingHeader).front();
    const std::vector<std::string_view> answerOpening_ = wordsOf(kAnswerOpening);
    const std::vector<std::string_view> answerMiddle_ = wordsOf(kAnswerMiddle);
    const std::vector<std::string_view> constructorOpening_ = wordsOf(kConstructorOpening);
    const std::vector<std::string_view> constructorClosing_ = wordsOf(kConstructorClosing);
    WordReader& in_;
    Parts parts_;
    Transcript transcript_;
    std::optional<std::string_view> word_;
    std::optional<std::size_t> created_;  // the count on the constructor's line, if any
    std::optional<TranscriptError> beyondIntError_;
};

}  // namespace unionfind
