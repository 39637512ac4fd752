# The joining of the page's script modules: a table of folders of modules, each joined from
# its main.js, and the line each must be refused with, or how the joined script must run.
# Run as cmake -DNODE=node -DWORK=folder -P join_script_test.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/../../../../cmake/join_script.cmake)

file(REMOVE_RECURSE "${WORK}")

# Writes a module of a case. Each text is a quoted argument of its own, so that its semicolons
# stay in it.
function(module case name text)
  file(WRITE "${WORK}/${case}/${name}" "${text}")
endfunction()

# Joins the case in a cmake of its own, as the build does, and checks its first error line.
function(expect_refused case wanted)
  set(folder "${WORK}/${case}")
  file(WRITE "${folder}.cmake"
    "include(${CMAKE_CURRENT_LIST_DIR}/../../../../cmake/join_script.cmake)\n"
    "join_script(\"${folder}\" main.js joined)\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P "${folder}.cmake" RESULT_VARIABLE status
                  ERROR_VARIABLE said OUTPUT_QUIET)
  string(FIND "${said}" "${wanted}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    message(SEND_ERROR "${case}: wanted \"${wanted}\", got status ${status}:\n${said}")
  endif()
endfunction()

set(plain "// a\nconst one = 1;\nexport { one };\n")
module(cycle main.js "import { one } from './a.js';\none;\n")
module(cycle a.js "import { two } from './b.js';\nconst one = two;\nexport { one };\n")
module(cycle b.js "import { one } from './a.js';\nconst two = one;\nexport { two };\n")
expect_refused(cycle "script/a.js: its imports lead back to it, a cycle")
module(renamed main.js "import { one as uno } from './a.js';\nuno;\n")
module(renamed a.js "${plain}")
expect_refused(renamed "script/main.js: \"one as uno\" is not a plain name")
module(default main.js "import one from './a.js';\none;\n")
module(default a.js "${plain}")
expect_refused(default "script/main.js: an import not of the form")
module(below main.js "const x = 1;\nimport { one } from './a.js';\nx + one;\n")
module(below a.js "${plain}")
expect_refused(below "script/main.js: an import or export not in its place")
module(two_exports main.js "import { one } from './a.js';\none;\n")
module(two_exports a.js "export { one };\nconst one = 1;\nexport { one };\n")
expect_refused(two_exports "script/a.js: an import or export not in its place")
module(default_export main.js "import { one } from './a.js';\none;\n")
module(default_export a.js "const one = 1;\nexport default one;\n")
expect_refused(default_export "script/a.js: an import or export not in its place")
module(dynamic main.js "import('./a.js');\n")
module(dynamic a.js "${plain}")
expect_refused(dynamic "script/main.js: an import or export not in its place")
module(missing main.js "import { one } from './b.js';\none;\n")
module(missing a.js "${plain}")
expect_refused(missing "script/b.js: imported, but there is no such module")
module(unimported main.js "console.log(1);\n")
module(unimported a.js "${plain}")
expect_refused(unimported "script/a.js: no module imports it")

# A module imported twice is joined once, before both, and each sees the names it imports.
set(folder "${WORK}/diamond")
module(diamond main.js "// main\nimport { b } from './b.js';\nimport {\n  a,\n  twice,\n} from './a.js';\nconsole.log(b, a, twice(2));\n")
module(diamond a.js "// a\nconst a = 'a;';\nconst twice = (x) => 2 * x;\nexport { a, twice };\n")
module(diamond b.js "import { a } from './a.js';\n// b's own a\nconst b = `b of \${a}`;\nexport {\n  b,\n};\n")
join_script("${folder}" main.js joined)
file(WRITE "${folder}/joined.mjs" "${joined}")
execute_process(COMMAND ${NODE} "${folder}/joined.mjs" OUTPUT_VARIABLE printed RESULT_VARIABLE status)
string(REGEX MATCHALL "// script/a.js" once "${joined}")
list(LENGTH once times)
if(NOT status EQUAL 0 OR NOT printed STREQUAL "b of a; a; 4\n" OR NOT times EQUAL 1)
  message(SEND_ERROR "diamond: printed \"${printed}\" (status ${status}), a joined ${times} times")
endif()
file(REMOVE_RECURSE "${WORK}")
