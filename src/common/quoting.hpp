// Words from outside as the programs' messages show them.
#pragma once

#include <string>
#include <string_view>

namespace unionfind {

// Whether the character set of the program's locale is UTF-8. Each program takes its locale's
// character set from the environment (LC_ALL, LC_CTYPE, LANG) at start; the C locale's is ASCII.
bool localeIsUtf8();

// A word as a message can show it: quoted, its first 40 bytes, and every byte that a terminal
// would act on written as \xHH: controls, quotes and backslashes, and every byte past ASCII
// unless the text is UTF-8 and it is part of a printable character, which is shown as typed.
std::string shown(std::string_view word, bool utf8);

// A word as shown in the program's locale.
std::string shown(std::string_view word);

}  // namespace unionfind
