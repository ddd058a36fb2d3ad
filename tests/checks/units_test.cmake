# The check that each unit is compiled once, on the compile commands of small builds.
#   cmake -DTW_SOURCE_DIR=<tree> -DTW_SCRATCH=<folder> -P units_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

# units_case(NAME UNITS path... [EXPECT text...]): a build folder inside the fixture tree whose
# compile commands compile each path (relative to the tree) once per mention.
function(units_case name)
  cmake_parse_arguments(A "" "" "UNITS;EXPECT" ${ARGN})
  set(tree ${TW_SCRATCH}/${name})
  set(json "[")
  set(separator "")
  foreach(u IN LISTS A_UNITS)
    string(APPEND json "${separator}\n{\n  \"directory\": \"${tree}/build\",\n"
      "  \"command\": \"c++ -c ${tree}/${u}\",\n  \"file\": \"${tree}/${u}\",\n"
      "  \"output\": \"x.o\"\n}")
    set(separator ",")
  endforeach()
  string(APPEND json "\n]\n")
  tw_write_tree(${tree} build/compile_commands.json "${json}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DTW_ROOT=${tree} -DTW_BUILD=${tree}/build
    -P ${TW_SOURCE_DIR}/cmake/TwCheckUnits.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  tw_expect(${name} "${result}" "${output}" ${A_EXPECT})
  set(tw_failed_cases ${tw_failed_cases} PARENT_SCOPE)
endfunction()

units_case(EachOnce UNITS on/a.cpp on/b.cpp hostkit/a.cpp)

# A test's own file in two test programs, and the header check's units in the build folder.
units_case(TestFilesAndGeneratedUnits
  UNITS on/a.cpp tests/on/fixture.cpp tests/on/fixture.cpp build/header_check/on/a_h.cpp
        build/header_check/on/a_h.cpp)

units_case(LibraryUnitCompiledAgain
  UNITS on/a.cpp on/b.cpp hostkit/c.cpp on/a.cpp extrafield/src/d.cpp on/a.cpp
        extrafield/src/d.cpp
  EXPECT "on/a.cpp: compiled 3 times" "extrafield/src/d.cpp: compiled 2 times"
         "2 unit(s) compiled more than once" "!on/b.cpp" "!hostkit/c.cpp")

tw_finish()
