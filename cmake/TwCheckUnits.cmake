# Checks that every source of the tree outside the test folders is compiled once in a build:
# a library's or plug-in's unit that a test or another target compiles again costs build time
# (link the library, or the plug-in's NAME_static, instead).
#
#   cmake -DTW_ROOT=<tree> -DTW_BUILD=<build folder> -P cmake/TwCheckUnits.cmake
#
# The units are read from the build's compile_commands.json. Files below a tests/ or test/
# folder of the tree, and files outside the tree or inside the build folder (the header check's
# generated units), are not checked. Each unit compiled more than once is printed with the
# number of times, and the check fails if there is one.

cmake_minimum_required(VERSION 3.25)

if(NOT TW_ROOT OR NOT TW_BUILD)
  message(FATAL_ERROR "usage: cmake -DTW_ROOT=<tree> -DTW_BUILD=<build folder> -P TwCheckUnits.cmake")
endif()
get_filename_component(root ${TW_ROOT} ABSOLUTE)
get_filename_component(build ${TW_BUILD} ABSOLUTE)
set(commands ${build}/compile_commands.json)
if(NOT EXISTS ${commands})
  message(FATAL_ERROR "${commands} not found (configure with CMAKE_EXPORT_COMPILE_COMMANDS)")
endif()

# CMake writes one "file" entry per unit, with an absolute path.
file(READ ${commands} json)
string(REGEX MATCHALL "\"file\": \"[^\"]*\"" entries "${json}")
set(units "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\"file\": \"(.*)\"$" "\\1" file "${entry}")
  get_filename_component(file "${file}" ABSOLUTE)
  file(RELATIVE_PATH in_build ${build} ${file})
  file(RELATIVE_PATH rel ${root} ${file})
  if(NOT in_build MATCHES "^\\.\\./" OR rel MATCHES "^\\.\\./" OR rel MATCHES "(^|/)tests?/")
    continue()
  endif()
  list(APPEND units "${rel}")
endforeach()

list(SORT units)
set(seen "")
set(twice 0)
set(previous "")
set(n 0)
# The sorted list holds the copies of a unit side by side; a last item that names no file ends
# the last run.
foreach(u IN LISTS units ITEMS "|")
  if(u STREQUAL previous)
    math(EXPR n "${n} + 1")
    continue()
  endif()
  if(n GREATER 1)
    message("${previous}: compiled ${n} times")
    math(EXPR twice "${twice} + 1")
  endif()
  list(APPEND seen "${u}")
  set(previous "${u}")
  set(n 1)
endforeach()
if(twice GREATER 0)
  message(FATAL_ERROR "${twice} unit(s) compiled more than once")
endif()
list(LENGTH seen n)
math(EXPR n "${n} - 1")
message("${n} units, each compiled once")
