// The phrases of the unionfind dialogue, which unionfind writes and unionfind-forest reads back.
#pragma once

#include <string_view>

namespace unionfind {

// These bytes are the program's fixed interface: saved runs hold them, and unionfind-forest
// finds the forest in them by these very phrases. A run reads, in order: the banner, the
// count prompt, the forest's constructor line, the wiring line, the parent listing, then for
// each query the prompt "For which node would you like to getGroup()? (between 0 & 7) ? " and
// the answer "The root for  3 is 5...".
inline constexpr std::string_view kBanner = "Union Find";
inline constexpr std::string_view kCountPrompt = "How many nodes would you like? (ex 20)";
inline constexpr std::string_view kWiringLine = "Connecting them in random ways for testing...";
inline constexpr std::string_view kQueryPromptOpening =
    "For which node would you like to getGroup()? (between 0 & ";
inline constexpr std::string_view kQueryPromptClosing = ") ? ";  // after the last node
inline constexpr std::string_view kAnswerOpening = "The root for  ";
inline constexpr std::string_view kAnswerMiddle = " is ";  // between the node and its root
inline constexpr std::string_view kAnswerClosing = "...";

}  // namespace unionfind
