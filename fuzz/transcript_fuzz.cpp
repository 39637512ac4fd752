// Feeds the bytes to the transcript reading of unionfind-forest, in blocks of a size the first
// byte picks. Whatever the bytes, reading and checking end without a fault; a transcript that
// is taken is a forest, and written out again as unionfind writes it, it reads back the same
// and measures the same (once with its places kept, once on the one-pass way where that
// applies) as a plain walk up from every node; its page draws each of its nodes once. Read in
// parts and measured on threads, any bytes give what one thread gives.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/dialogue_text.hpp"
#include "common/word_reader.hpp"
#include "forest/draw/page/forest_page.hpp"
#include "forest/measure/forest_shape.hpp"
#include "forest/read/transcript_reader.hpp"
#include "packed_numbers.hpp"
#include "plain_forest.hpp"

using unionfind::ForestShape;
using unionfind::Transcript;
using unionfind::TranscriptReader;
using unionfind::WordReader;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool read(std::string_view bytes, std::size_t blockSize, Transcript& transcript, ForestShape& shape,
          std::vector<unionfind::Place>* places = nullptr) {
    WordReader in(bytes, blockSize);
    std::variant<Transcript, unionfind::TranscriptError> read = TranscriptReader(in).read();
    if (std::holds_alternative<unionfind::TranscriptError>(read)) return false;
    transcript = std::get<Transcript>(std::move(read));
    if (places != nullptr) {
        auto placed = unionfind::checkAndPlace(transcript);
        if (std::holds_alternative<unionfind::TranscriptError>(placed)) return false;
        shape = std::get<unionfind::PlacedForest>(placed).measured.shape;
        *places = std::get<unionfind::PlacedForest>(std::move(placed)).places;
        return true;
    }
    auto measured = unionfind::checkAndMeasure(transcript);
    if (std::holds_alternative<unionfind::TranscriptError>(measured)) return false;
    shape = std::get<unionfind::MeasuredForest>(measured).shape;
    return true;
}

bool sameShape(const ForestShape& a, const ForestShape& b) {
    return a.nodes == b.nodes && a.trees == b.trees && a.largestTreeSize == b.largestTreeSize &&
           a.largestTreeRoot == b.largestTreeRoot && a.deepestNode == b.deepestNode &&
           a.greatestDepth == b.greatestDepth && a.depthSum == b.depthSum &&
           a.nodesAtDepth == b.nodesAtDepth;
}

std::string asUnionfindWritesIt(const Transcript& transcript) {
    using namespace unionfind;
    const std::string lastNode = std::to_string(static_cast<int>(transcript.parents.size()) - 1);
    std::string text(kListingHeader);
    for (std::size_t x = 0; x < transcript.parents.size(); ++x) {
        text += std::to_string(x) + std::string(kPairSeparator) +
                std::to_string(transcript.parents[x]) + std::string(kPairEnd);
    }
    text += "\n";
    for (const Transcript::Answer& answer : transcript.answers) {
        text += std::string(kQueryPromptOpening) + lastNode + std::string(kQueryPromptClosing) +
                std::string(kAnswerOpening) + std::to_string(answer.node) +
                std::string(kAnswerMiddle) + std::to_string(answer.root) +
                std::string(kAnswerClosing) + "\n";
    }
    return text;
}

bool sameError(const unionfind::TranscriptError& a, const unionfind::TranscriptError& b) {
    return a.line == b.line && a.message == b.message;
}

// Read in parts on three threads, as a file with a long listing is, the bytes give what one
// thread reads: the same transcript or the same refusal; measured on three threads, the same
// shape and depths or the same refusal.
void requireTheSameOnThreads(std::string_view bytes, std::size_t blockSize) {
    WordReader oneIn(bytes, blockSize);
    WordReader partsIn(bytes, blockSize);
    const auto one = TranscriptReader(oneIn, {1, 0}).read();
    const auto inParts = TranscriptReader(partsIn, {3, 1}).read();
    require(one.index() == inParts.index());
    if (const auto* error = std::get_if<unionfind::TranscriptError>(&one)) {
        require(sameError(*error, std::get<unionfind::TranscriptError>(inParts)));
        return;
    }
    const Transcript& a = std::get<Transcript>(one);
    const Transcript& b = std::get<Transcript>(inParts);
    require(a.parents == b.parents && a.listingLine == b.listingLine &&
            a.answers.size() == b.answers.size());
    for (std::size_t i = 0; i < a.answers.size(); ++i) {
        require(a.answers[i].node == b.answers[i].node && a.answers[i].root == b.answers[i].root &&
                a.answers[i].line == b.answers[i].line);
    }
    const auto onOne = unionfind::checkAndMeasure(a, 1);
    const auto onThree = unionfind::checkAndMeasure(a, 3);
    require(onOne.index() == onThree.index());
    if (const auto* error = std::get_if<unionfind::TranscriptError>(&onOne)) {
        require(sameError(*error, std::get<unionfind::TranscriptError>(onThree)));
        return;
    }
    const auto& measuredOnOne = std::get<unionfind::MeasuredForest>(onOne);
    const auto& measuredOnThree = std::get<unionfind::MeasuredForest>(onThree);
    require(sameShape(measuredOnOne.shape, measuredOnThree.shape) &&
            measuredOnOne.shape.nodeZeroTreeSize == measuredOnThree.shape.nodeZeroTreeSize &&
            measuredOnOne.shape.oneNodeTrees == measuredOnThree.shape.oneNodeTrees &&
            measuredOnOne.lookupDepths == measuredOnThree.lookupDepths);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Small blocks try every cut of a word and are read word by word; one block for all tries
    // the runs of whole pairs read at once. The two must take and refuse the same transcripts.
    const std::size_t smallBlock = 1 + data[0] % 16;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    Transcript transcript;
    ForestShape shape;
    std::vector<unionfind::Place> places;
    Transcript wordByWord;
    ForestShape shapeWordByWord;
    const bool taken = read(input, input.size() + 1, transcript, shape, &places);
    require(taken == read(input, smallBlock, wordByWord, shapeWordByWord));
    requireTheSameOnThreads(input, smallBlock);
    if (!taken) return 0;
    require(wordByWord.parents == transcript.parents &&
            wordByWord.answers.size() == transcript.answers.size());

    const int N = static_cast<int>(transcript.parents.size());
    // Measured as a plain walk up from every node measures it.
    const ForestShape walked = unionfind::walkedShape(transcript.parents);
    require(sameShape(shape, walked));
    // Each answer's root, and its node's depth, as the walk finds them.
    const std::vector<int> depths =
        std::get<unionfind::MeasuredForest>(unionfind::checkAndMeasure(transcript)).lookupDepths;
    require(depths.size() == transcript.answers.size());
    for (std::size_t i = 0; i < transcript.answers.size(); ++i) {
        int node = transcript.answers[i].node;
        int steps = 0;
        for (; transcript.parents[static_cast<std::size_t>(node)] != node; ++steps) {
            require(steps < N);
            node = transcript.parents[static_cast<std::size_t>(node)];
        }
        require(node == transcript.answers[i].root && steps == depths[i]);
    }

    Transcript again;
    ForestShape shapeAgain;
    require(read(asUnionfindWritesIt(transcript), 7, again, shapeAgain));
    require(again.parents == transcript.parents &&
            again.answers.size() == transcript.answers.size());
    for (std::size_t i = 0; i < again.answers.size(); ++i) {
        require(again.answers[i].node == transcript.answers[i].node &&
                again.answers[i].root == transcript.answers[i].root);
    }
    require(sameShape(shapeAgain, walked));

    // Its page draws every node once, within what a page draws, and ends whole.
    std::string page;
    {
        unionfind::OutputBuffer out(page);
        const unionfind::WiringExpectation expected =
            unionfind::expectedOfRandomWiring(N, ForestShape::kDepthsCounted);
        unionfind::ForestPage("standard input", transcript, shape, expected,
                              unionfind::lookedUpNodes(transcript, depths),
                              static_cast<std::size_t>(N), false)
            .write(out);
    }
    // The nodes drawn, as the page packs them for its script: their count, the trees left
    // out, then for each the nodes skipped before it, its parent's place where the page lists
    // the parents, and what it hides.
    const std::string opening = "id=\"drawn-nodes\" data-parents=\"";
    const std::size_t at = page.find(opening);
    require(at != std::string::npos);
    const bool listed = page.compare(at + opening.size(), 7, "listed\"") == 0;
    const std::size_t from = page.find('>', at) + 1;
    const unionfind::PackedNumbers read = unionfind::readPackedNumbers(
        std::string_view(page).substr(from, page.find('<', from) - from));
    require(!read.tooLong);
    const std::vector<long long>& numbers = read.numbers;
    require(numbers.size() >= 2);
    std::vector<int> drawn(transcript.parents.size(), 0);
    long long node = -1;
    const std::size_t perNode = listed ? 3 : 2;
    require(numbers.size() >= 2 + perNode * static_cast<std::size_t>(numbers[0]));
    for (long long i = 0; i < numbers[0]; ++i) {
        node += numbers[2 + perNode * static_cast<std::size_t>(i)] + 1;
        require(node >= 0 && node < N);
        ++drawn[static_cast<std::size_t>(node)];
    }
    require(std::all_of(drawn.begin(), drawn.end(), [](int times) { return times == 1; }));
    require(page.size() >= 8 && page.compare(page.size() - 8, 8, "</html>\n") == 0);
    return 0;
}
