// The phrases of the unionfind dialogue, which unionfind writes, unionfind-forest reads back,
// and the page of unionfind-forest --html answers with.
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

// The refusals of a query, on standard error after the program's name and ": ": a word that is
// no number, "\"x\" is not a node number; enter a node from 0 to 7", and a number that is no
// node, "node \"9\" is out of range; enter a node from 0 to 7" (or, in an empty forest, "...;
// there are no nodes to look up").
inline constexpr std::string_view kProgramName = "unionfind";
inline constexpr std::string_view kNotANodeNumber = " is not a node number; ";
inline constexpr std::string_view kOutOfRangeOpening = "node ";
inline constexpr std::string_view kOutOfRangeClosing = " is out of range; ";
inline constexpr std::string_view kNodesAccepted = "enter a node from 0 to ";  // the last node
inline constexpr std::string_view kNoNodes = "there are no nodes to look up";

}  // namespace unionfind
