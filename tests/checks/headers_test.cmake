# The header check on a small project configured and built in a scratch folder with the real
# target helpers: a header that needs an include it lacks, and one without an include guard.
#   cmake -DTW_SOURCE_DIR=<tree> -DTW_SCRATCH=<folder> [-DTW_GENERATOR=<generator>]
#         [-DTW_CXX=<compiler>] -P headers_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

if(NOT TW_GENERATOR)
  set(TW_GENERATOR "Unix Makefiles")
endif()

set(root [[
cmake_minimum_required(VERSION 3.25)
project(fixture CXX)
set(CMAKE_CXX_STANDARD 17)
include(@TW_SOURCE_DIR@/cmake/TwTargets.cmake)
set(TW_HEADER_CHECK ON)
add_subdirectory(on)
tw_finish_header_check()
]])
string(CONFIGURE "${root}" root @ONLY)
set(library "tw_library(geomkit STATIC)\n")
set(whole "#pragma once\n#include <string>\ninline std::string name() { return \"a\"; }\n")
set(lacking "#pragma once\ninline std::string label() { return \"b\"; }\n")
set(unguarded "struct Twice {};\n")

# headers_case(NAME header=variable... [EXPECT text...])
function(headers_case name)
  cmake_parse_arguments(A "" "" "HEADERS;EXPECT" ${ARGN})
  set(tree ${TW_SCRATCH}/${name})
  tw_write_tree(${tree}/src CMakeLists.txt "${root}" on/CMakeLists.txt "${library}")
  foreach(entry IN LISTS A_HEADERS)
    string(REGEX MATCH "^([^=]+)=(.+)$" _ "${entry}")
    file(WRITE ${tree}/src/on/${CMAKE_MATCH_1} "${${CMAKE_MATCH_2}}")
  endforeach()
  set(compiler "")
  if(TW_CXX)
    set(compiler -DCMAKE_CXX_COMPILER=${TW_CXX})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree}/src -B ${tree}/build -G ${TW_GENERATOR}
      ${compiler} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${tree}/build --target header_check
      RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  endif()
  if(result EQUAL 0)
    # Checked headers stay checked until they change.
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${tree}/build --target header_check
      RESULT_VARIABLE result OUTPUT_VARIABLE again ERROR_VARIABLE again)
    if(again MATCHES "Building CXX")
      set(output "${output}\nbuilt again:\n${again}")
      set(result 1)
    endif()
  endif()
  tw_expect(${name} "${result}" "${output}" ${A_EXPECT})
  set(tw_failed_cases ${tw_failed_cases} PARENT_SCOPE)
endfunction()

headers_case(SelfContained HEADERS Name.h=whole)
headers_case(HeaderLacksAnInclude HEADERS Name.h=whole Label.h=lacking
  EXPECT "src/on/Label.h" "does not name a type" "!src/on/Name.h")
headers_case(HeaderWithoutGuard HEADERS Twice.h=unguarded
  EXPECT "src/on/Twice.h" "redefinition of")
tw_finish()
