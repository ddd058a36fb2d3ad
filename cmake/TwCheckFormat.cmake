# Checks that every tracked source and header is formatted as the tree's .clang-format says.
#
#   cmake -DTW_ROOT=<tree> [-DTW_CLANG_FORMAT=<program>] -P cmake/TwCheckFormat.cmake
#
# Each file that differs is named with the first place that differs; `clang-format -i FILE`
# formats it.

cmake_minimum_required(VERSION 3.25)

if(NOT TW_ROOT)
  get_filename_component(TW_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
endif()
if(NOT TW_CLANG_FORMAT)
  find_program(TW_CLANG_FORMAT NAMES clang-format-14 clang-format)
  if(NOT TW_CLANG_FORMAT)
    message(FATAL_ERROR "clang-format not found (scripts/deps.sh installs it)")
  endif()
endif()

execute_process(COMMAND git ls-files -- "*.cpp" "*.h"
  WORKING_DIRECTORY ${TW_ROOT} RESULT_VARIABLE result OUTPUT_VARIABLE files ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TW_ROOT} is not a git work tree: ${error}")
endif()
string(STRIP "${files}" files)
string(REPLACE "\n" ";" files "${files}")
if(NOT files)
  message("no tracked sources")
  return()
endif()

# Four runs side by side (a pipeline of commands runs at once; clang-format reads no input here).
set(commands "")
set(parts "")
list(LENGTH files count)
math(EXPR share "(${count} + 3) / 4")
set(start 0)
set(index 0)
while(start LESS count)
  list(SUBLIST files ${start} ${share} part)
  list(APPEND commands COMMAND ${TW_CLANG_FORMAT} --dry-run -Werror ${part})
  string(REPLACE ";" "|" joined "${part}")
  set(part_${index} "${joined}")
  math(EXPR start "${start} + ${share}")
  math(EXPR index "${index} + 1")
endwhile()
execute_process(${commands} WORKING_DIRECTORY ${TW_ROOT} RESULTS_VARIABLE results
  OUTPUT_QUIET ERROR_QUIET)
set(failed "")
set(index 0)
foreach(r IN LISTS results)
  if(NOT r EQUAL 0)
    list(APPEND failed ${index})
  endif()
  math(EXPR index "${index} + 1")
endforeach()
if(failed)
  # The runs share one error pipe and their lines can interleave: the failing parts run again one
  # at a time for their messages.
  set(seen "")
  set(output "")
  foreach(index IN LISTS failed)
    string(REPLACE "|" ";" part "${part_${index}}")
    execute_process(COMMAND ${TW_CLANG_FORMAT} --dry-run -Werror ${part} WORKING_DIRECTORY ${TW_ROOT}
      OUTPUT_VARIABLE one ERROR_VARIABLE one)
    string(APPEND output "${one}")
    # One line per file: the first place clang-format would change.
    string(REGEX MATCHALL "[^\n]+: error: code should be clang-formatted[^\n]*" places "${one}")
    foreach(p IN LISTS places)
      string(REGEX REPLACE ":.*" "" f "${p}")
      if(NOT f IN_LIST seen)
        list(APPEND seen ${f})
        message("${p}")
      endif()
    endforeach()
  endforeach()
  list(LENGTH seen n)
  if(n EQUAL 0)
    message("${output}")
  endif()
  message(FATAL_ERROR "${n} file(s) not formatted: run clang-format -i on them")
endif()
message("${count} files formatted")
