# The include check on small trees, one per case, each with the real link table.
#   cmake -DTW_SOURCE_DIR=<tree> -DTW_SCRATCH=<folder> -P includes_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

function(includes_case name)
  cmake_parse_arguments(A "" "" "FILES;EXPECT" ${ARGN})
  set(tree ${TW_SCRATCH}/${name})
  tw_write_tree(${tree} ${A_FILES})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DTW_ROOT=${tree} -P ${TW_SOURCE_DIR}/cmake/TwCheckIncludes.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  tw_expect(${name} "${result}" "${output}" ${A_EXPECT})
  set(tw_failed_cases ${tw_failed_cases} PARENT_SCOPE)
endfunction()

set(core "common/core/TW_error.h" "//\n")
set(command "hostkit/Command.h" "//\n")

includes_case(WithinLinks
  FILES ${core}
    "platform/geom/include/platform/on.h" "//\n"
    "on/Line.h" "#include \"common/core/TW_error.h\"\n#include <platform/on.h>\n#include <vector>\n#include <boost/optional.hpp>\n"
    "on/Line.cpp" "#include \"Line.h\"\n#include \"on/Line.h\"\n")

includes_case(LibraryIncludesAHigherOne
  FILES ${command} "on/Line.h" "//\n"
    "on/Line.cpp" "#include \"on/Line.h\"\n\n#include \"hostkit/Command.h\"\n"
  EXPECT "on/Line.cpp:3: geomkit includes hostkit/Command.h, a header of hostkit,")

includes_case(EveryOffendingLine
  FILES ${command} "tracekit/trace.h" "//\n"
    "on/Line.cpp" "#include \"hostkit/Command.h\"\n// #include \"tracekit/trace.h\"\n  #  include \"tracekit/trace.h\"\n"
  EXPECT "on/Line.cpp:1: geomkit includes hostkit/Command.h"
         "on/Line.cpp:3: geomkit includes tracekit/trace.h, a header of tracekit,")

includes_case(LibraryIncludesAHostHeader
  FILES "platform/host/include/platform/host/pfhost.h" "//\n"
    "common/io/Chunk.h" "#pragma once\n#include <platform/host/pfhost.h>\n"
  EXPECT "common/io/Chunk.h:2: common_io includes platform/host/include/platform/host/pfhost.h, a header of pf_host,")

includes_case(StandInIncludesALibrary
  FILES ${core}
    "platform/geom/src/archive.cpp" "#include \"common/core/TW_error.h\"\n"
  EXPECT "platform/geom/src/archive.cpp:1: pf_geom includes common/core/TW_error.h, a header of twcore,")

includes_case(RelativePath
  FILES ${command}
    "on/domain2d/Point.cpp" "#include \"../../hostkit/Command.h\"\n"
  EXPECT "on/domain2d/Point.cpp:1: geomkit includes hostkit/Command.h")

includes_case(InnermostFolderOwns
  FILES "on/Line.h" "//\n"
    "on/serialization/Line.h" "#include \"on/Line.h\"\n"
  EXPECT "on/serialization/Line.h:1: on_serialization includes on/Line.h, a header of geomkit,")

includes_case(HeaderOfNoLibrary
  FILES "tests/support/files.h" "//\n"
    "hostkit/alert.cpp" "#include \"tests/support/files.h\"\n"
  EXPECT "hostkit/alert.cpp:1: hostkit includes tests/support/files.h, a header that belongs to no library")

includes_case(TestFoldersNotChecked
  FILES ${command}
    "on/tests/probe.cpp" "#include \"hostkit/Command.h\"\n"
    "tests/geomkit/line_test.cpp" "#include \"hostkit/Command.h\"\n")

includes_case(FolderOfALibraryNotBuiltYet
  FILES ${command}
    "common/attribute/propkit/include/attribute/sdk/Type.h" "//\n"
    "extrafield/src/Plugin.cpp" "#include \"attribute/sdk/Type.h\"\n#include \"hostkit/Command.h\"\n"
  EXPECT "extrafield/src/Plugin.cpp:2: Extrafield includes hostkit/Command.h")

includes_case(FolderSharedByTwoRows
  FILES "aster/Axis.h" "//\n"
    "component/Component.h" "#include \"aster/Axis.h\"\n"
    "hostkit/Layer.cpp" "#include \"aster/Axis.h\"\n"
  EXPECT "hostkit/Layer.cpp:1: hostkit includes aster/Axis.h, a header of aster or partkit,")

tw_finish()
