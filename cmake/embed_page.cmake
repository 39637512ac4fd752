# Writes a header that holds the page's markup, script and styles as string constants, so
# that unionfind-forest --html writes them into its one self-contained file. Run as
#   cmake -DTEMPLATE=forest.html -DSCRIPT_FOLDER=script -DJOINED=forest.js -DSTYLE=forest.css
#         -DOUTPUT=page_assets.hpp -P embed_page.cmake
# The script's modules in SCRIPT_FOLDER are joined from its main.js, and the joined script is
# written to JOINED too.
include(${CMAKE_CURRENT_LIST_DIR}/join_script.cmake)
file(READ "${TEMPLATE}" template)
join_script("${SCRIPT_FOLDER}" main.js script)
file(WRITE "${JOINED}.new" "${script}")
file(COPY_FILE "${JOINED}.new" "${JOINED}" ONLY_IF_DIFFERENT)
file(REMOVE "${JOINED}.new")
file(READ "${STYLE}" style)
string(FIND "${template}" ")page\"" delimiter)
if(NOT delimiter EQUAL -1)
  message(FATAL_ERROR "The page's markup holds )page\", which would end it early")
endif()
foreach(name script style)
  # A raw string ends at its delimiter, and an inline script or style at its closing tag.
  string(FIND "${${name}}" ")page\"" delimiter)
  string(TOLOWER "${${name}}" lowered)
  string(FIND "${lowered}" "</script" closing_script)
  string(FIND "${lowered}" "</style" closing_style)
  if(NOT delimiter EQUAL -1 OR NOT closing_script EQUAL -1 OR NOT closing_style EQUAL -1)
    message(FATAL_ERROR "The page's ${name} holds )page\", </script or </style, which would end it early")
  endif()
endforeach()
# The script in parts, each cut at the end of a line and shorter than the 65,536 characters a
# compiler need take in one string literal.
set(script_parts "")
set(rest "${script}")
string(LENGTH "${rest}" left)
while(left GREATER 60000)
  string(SUBSTRING "${rest}" 0 60000 head)
  string(FIND "${head}" "\n" cut REVERSE)
  math(EXPR cut "${cut} + 1")
  string(SUBSTRING "${rest}" 0 ${cut} part)
  string(SUBSTRING "${rest}" ${cut} -1 rest)
  string(APPEND script_parts "    R\"page(${part})page\",\n")
  string(LENGTH "${rest}" left)
endwhile()
string(APPEND script_parts "    R\"page(${rest})page\",\n")
file(WRITE "${OUTPUT}.new"
  "// The page's markup, script and styles, written at build time from src/forest/draw/page/: edit those files.\n"
  "#pragma once\n\n#include <string_view>\n\nnamespace unionfind {\n\n"
  "inline constexpr std::string_view kPageTemplate = R\"page(${template})page\";\n\n"
  "// The script, in parts written one after the other.\n"
  "inline constexpr std::string_view kPageScriptParts[] = {\n${script_parts}};\n\n"
  "inline constexpr std::string_view kPageStyle = R\"page(${style})page\";\n\n"
  "}  // namespace unionfind\n")
# Only a change rewrites the header, so that nothing is rebuilt for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
