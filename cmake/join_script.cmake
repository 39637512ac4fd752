# Joins the page's script modules into the one script the page carries, each module after the
# modules it imports, each in a function scope of its own, so that the page stays one
# self-contained file and nothing is needed to build it but CMake. A module may only
#   import { a, b } from './other.js';   an earlier module's names, at the top, and
#   export { a, b };                      its own, once, at its end;
# any other form of import or export, an import of a module not in the folder, a cycle of
# imports, or a module that nothing imports is refused with one line naming the file.
# join_script(FOLDER ENTRY OUT_VAR): the joined text of ENTRY (a file name in FOLDER) and every
# module it imports, into OUT_VAR.

# The namespace a module's exports stand in, in the joined script.
function(_join_namespace file out_var)
  string(REGEX REPLACE "\\.js$" "" stem "${file}")
  set(${out_var} "module$${stem}" PARENT_SCOPE)
endfunction()

# Joins the names of "{ a, b, }" into "a, b", refusing anything but names.
function(_join_names file braces out_var)
  string(REGEX REPLACE "^[{][ \t\r\n]*" "" inside "${braces}")
  string(REGEX REPLACE "[ \t\r\n,]*[}]$" "" inside "${inside}")
  string(REGEX REPLACE "[ \t\r\n]*,[ \t\r\n]*" ";" names "${inside}")
  foreach(name IN LISTS names)
    if(NOT name MATCHES "^[A-Za-z_$][A-Za-z0-9_$]*$")
      message(FATAL_ERROR "script/${file}: \"${name}\" is not a plain name to import or export")
    endif()
  endforeach()
  list(JOIN names ", " joined)
  set(${out_var} "${joined}" PARENT_SCOPE)
endfunction()

# Visits a module: its imports first, then it, appended to the joined text.
function(_join_visit folder file)
  get_property(state GLOBAL PROPERTY "join_state_${file}")
  if(state STREQUAL "done")
    return()
  elseif(state STREQUAL "visiting")
    message(FATAL_ERROR "script/${file}: its imports lead back to it, a cycle")
  endif()
  if(NOT EXISTS "${folder}/${file}")
    message(FATAL_ERROR "script/${file}: imported, but there is no such module")
  endif()
  set_property(GLOBAL PROPERTY "join_state_${file}" visiting)
  file(READ "${folder}/${file}" text)
  set(rest "\n${text}")
  set(body "")
  # The imports, each in its plain form, at the module's top (after its comments).
  while(rest MATCHES "^(\n//[^\n]*|\n[ \t\r]*)*\nimport ")
    if(NOT rest MATCHES "^((\n//[^\n]*|\n[ \t\r]*)*)\nimport ([{][^}]*[}]) from '\\./([a-z_]+\\.js)';[ \t\r]*(\n.*)$")
      message(FATAL_ERROR "script/${file}: an import not of the form import { a, b } from './module.js';")
    endif()
    set(comments "${CMAKE_MATCH_1}")
    set(braces "${CMAKE_MATCH_3}")
    set(imported "${CMAKE_MATCH_4}")
    set(rest "${CMAKE_MATCH_5}")
    _join_names("${file}" "${braces}" names)
    _join_visit("${folder}" "${imported}")
    _join_namespace("${imported}" namespace)
    string(APPEND body "${comments}\nconst { ${names} } = ${namespace};")
  endwhile()
  # One export at the end, or none.
  set(exported "")
  if(rest MATCHES "^(.*)\nexport ([{][^}]*[}]);[ \t\r\n]*$")
    set(rest "${CMAKE_MATCH_1}")
    _join_names("${file}" "${CMAKE_MATCH_2}" exported)
  endif()
  if(rest MATCHES "\n[ \t]*(import|export)[^A-Za-z0-9_$]" OR rest MATCHES "[^A-Za-z0-9_$.]import[ \t]*[(.]")
    message(FATAL_ERROR "script/${file}: an import or export not in its place: imports at the top, one export { ... } at the end")
  endif()
  string(APPEND body "${rest}")
  _join_namespace("${file}" namespace)
  get_property(joined GLOBAL PROPERTY join_text)
  if(exported STREQUAL "")
    string(APPEND joined "\n// script/${file}\n{${body}\n}\n")
  else()
    string(APPEND joined "\n// script/${file}\nconst ${namespace} = (() => {${body}\nreturn { ${exported} };\n})();\n")
  endif()
  set_property(GLOBAL PROPERTY join_text "${joined}")
  set_property(GLOBAL PROPERTY "join_state_${file}" done)
endfunction()

function(join_script folder entry out_var)
  set_property(GLOBAL PROPERTY join_text "")
  _join_visit("${folder}" "${entry}")
  file(GLOB modules RELATIVE "${folder}" "${folder}/*.js")
  foreach(module IN LISTS modules)
    get_property(state GLOBAL PROPERTY "join_state_${module}")
    if(NOT state STREQUAL "done")
      message(FATAL_ERROR "script/${module}: no module imports it, so the page would not carry it")
    endif()
  endforeach()
  get_property(joined GLOBAL PROPERTY join_text)
  set(${out_var} "// The page's script, joined from src/forest/draw/page/script/ at build time: edit those files.\n${joined}" PARENT_SCOPE)
endfunction()
