// The unionfind dialogue's run, from the banner to the end of the input.
#pragma once

#include "common/exit_status.hpp"
#include "common/messages.hpp"
#include "common/word_reader.hpp"

namespace unionfind {

// The whole run: the count, the forest wired at random by rand(), seeded with seed, its
// listing, then the queries, each answered with its node's root. Returns the status to end
// with.
[[nodiscard]] ExitStatus runDialogue(WordReader& in, RunStreams& streams, unsigned seed);

}  // namespace unionfind
