# The format check on small git trees with the tree's .clang-format, one per case.
#   cmake -DTW_SOURCE_DIR=<tree> -DTW_SCRATCH=<folder> -DTW_CLANG_FORMAT=<program> -P format_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

file(READ ${TW_SOURCE_DIR}/.clang-format style)

# format_case(NAME TRACKED path=variable... [UNTRACKED path=variable...] [EXPECT text...]): each
# file holds the text of the variable (C++ texts hold semicolons, which CMake lists would split).
function(format_case name)
  cmake_parse_arguments(A "" "" "TRACKED;UNTRACKED;EXPECT" ${ARGN})
  set(tree ${TW_SCRATCH}/${name})
  tw_write_tree(${tree} .clang-format "${style}")
  foreach(group TRACKED UNTRACKED)
    foreach(entry IN LISTS A_${group})
      string(REGEX MATCH "^([^=]+)=(.+)$" _ "${entry}")
      file(WRITE ${tree}/${CMAKE_MATCH_1} "${${CMAKE_MATCH_2}}")
    endforeach()
    if(group STREQUAL "TRACKED")
      execute_process(COMMAND git init -q WORKING_DIRECTORY ${tree})
      execute_process(COMMAND git add -A WORKING_DIRECTORY ${tree})
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DTW_ROOT=${tree} -DTW_CLANG_FORMAT=${TW_CLANG_FORMAT}
    -P ${TW_SOURCE_DIR}/cmake/TwCheckFormat.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  tw_expect(${name} "${result}" "${output}" ${A_EXPECT})
  set(tw_failed_cases ${tw_failed_cases} PARENT_SCOPE)
endfunction()

set(good "int f(int p_x) { return p_x + 1; }\n")
set(header "#pragma once\n\nnamespace a {\nint g();\n}  // namespace a\n")
set(bad "int  f( int p_x )\n{\n  return p_x+1;\n}\n")
set(pinned "void f(int p_x) {\n  // clang-format off\n  check( p_x>0 );\n  // clang-format on\n}\n")

format_case(Formatted TRACKED good.cpp=good a/b.h=header UNTRACKED loose.cpp=bad)

format_case(TrackedFilesNotFormatted
  TRACKED good.cpp=good bad.h=bad sub/also_bad.cpp=bad notes.txt=bad
  UNTRACKED loose.cpp=bad
  EXPECT "bad.h:1:" "sub/also_bad.cpp:1:" "2 file(s) not formatted" "!loose.cpp" "!notes.txt"
         "!good.cpp")

# Assertion lines kept as they read between the off and on markers.
format_case(MarkedLinesKept TRACKED pinned.cpp=pinned)

tw_finish()
