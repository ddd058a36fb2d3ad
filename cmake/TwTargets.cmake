# Target helpers: every library, plug-in, test and benchmark of the project is made through these,
# so warnings, include roots, link rules and the header check are the same everywhere.

set(TW_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# The link table: one row per library, program and plug-in of the tree (targets made under tests/
# and bench/ have none). FOLDERS hold the row's sources and headers: a file belongs to the
# innermost folder listed, and a folder listed by two rows (a library being folded into another)
# belongs to both. LINKS are the rows it may link and include headers of, directly. tw_library and
# tw_link check targets and links against it at configure time; the test command checks every
# #include of the folders against it (cmake/TwCheckIncludes.cmake). Rows of libraries not built
# yet are here so that their folders are checked as soon as they exist.
set(TW_RULES)
macro(tw_rule name)
  cmake_parse_arguments(_R "" "" "FOLDERS;LINKS" ${ARGN})
  list(APPEND TW_RULES ${name})
  set(TW_FOLDERS_${name} ${_R_FOLDERS})
  set(TW_LINKS_${name} ${_R_LINKS})
endmacro()

# The header libraries under common/ (with the core library), shared by every deliverable.
set(TW_COMMON twcore common_instance common_io common_xml common_units)

# Platform stand-ins: they see each other only.
tw_rule(pf_geom     FOLDERS platform/geom)
tw_rule(settingskit FOLDERS platform/settingskit LINKS pf_geom)
tw_rule(pf_session  FOLDERS platform/session     LINKS pf_geom)
tw_rule(pf_win32    FOLDERS platform/win32       LINKS pf_session pf_geom)
tw_rule(pf_ui       FOLDERS platform/ui          LINKS pf_win32 pf_session pf_geom)
tw_rule(panekit     FOLDERS platform/panekit     LINKS pf_ui pf_win32 pf_geom)
tw_rule(pf_host     FOLDERS platform/host        LINKS pf_ui pf_win32 pf_session pf_geom)
tw_rule(pf_testing  FOLDERS platform/testing     LINKS pf_host pf_ui pf_win32 pf_session pf_geom)
tw_rule(pf_probe    FOLDERS platform/testing/probe LINKS pf_host pf_ui pf_win32 pf_session pf_geom)
tw_rule(twhost      FOLDERS platform/twhost      LINKS pf_host pf_session pf_geom)

# The core library and the header libraries.
tw_rule(twcore          FOLDERS common/core)
tw_rule(common_instance FOLDERS common/instance LINKS twcore)
tw_rule(common_io       FOLDERS common/io       LINKS twcore pf_geom)
tw_rule(common_units    FOLDERS common/units    LINKS twcore)
tw_rule(common_xml      FOLDERS common/xml      LINKS twcore common_io)

# Static and header libraries compiled into the deliverables that use them.
tw_rule(regio           FOLDERS regio           LINKS twcore pf_win32)
tw_rule(config          FOLDERS config          LINKS twcore regio pf_win32)
tw_rule(deducedVariable FOLDERS deducedVariable LINKS twcore)
tw_rule(interval_       FOLDERS interval_       LINKS twcore)
tw_rule(polyneq         FOLDERS polyneq         LINKS interval_ deducedVariable twcore)
tw_rule(graph           FOLDERS graph           LINKS twcore)
tw_rule(fillet          FOLDERS fillet          LINKS deducedVariable geomkit settingskit pf_geom twcore)
tw_rule(constraint      FOLDERS constraint
  LINKS interval_ polyneq deducedVariable graph geomkit settingskit pf_geom common_instance twcore)
# aster has no target of its own: it is compiled into partkit, and taken from there.
tw_rule(aster           FOLDERS aster           LINKS geomkit settingskit pf_geom twcore common_io)
tw_rule(assembling      FOLDERS assembling
  LINKS aster partkit common_io common_instance twcore pf_geom)
tw_rule(on_serialization FOLDERS on/serialization LINKS pf_geom twcore)

# The deliverables.
tw_rule(tracekit   FOLDERS tracekit          LINKS pf_geom ${TW_COMMON})
tw_rule(hostkit    FOLDERS hostkit           LINKS tracekit pf_host pf_ui pf_win32 pf_geom ${TW_COMMON})
tw_rule(widgetkit  FOLDERS widgetkit         LINKS panekit pf_ui pf_win32 pf_geom ${TW_COMMON})
tw_rule(geomkit    FOLDERS on                LINKS settingskit pf_geom ${TW_COMMON})
tw_rule(borekit    FOLDERS nominalSize
  LINKS geomkit settingskit pf_geom deducedVariable on_serialization ${TW_COMMON})
tw_rule(propkit    FOLDERS common/attribute/propkit LINKS pf_host pf_ui pf_geom ${TW_COMMON})
# partkit's components carry attribute values, so it links propkit as well; its destructors
# trace the checks they cannot throw for.
tw_rule(partkit    FOLDERS component extend aster
  LINKS borekit geomkit propkit tracekit settingskit pf_geom deducedVariable ${TW_COMMON})
tw_rule(Tubewright FOLDERS src include pick gui
  LINKS propkit borekit partkit geomkit hostkit tracekit widgetkit settingskit
        pf_host pf_ui pf_win32 pf_geom
        aster assembling constraint deducedVariable graph interval_ polyneq fillet config regio
        on_serialization ${TW_COMMON})
tw_rule(Extrafield FOLDERS extrafield        LINKS propkit pf_host pf_ui pf_geom ${TW_COMMON})

# A row may only name rows.
foreach(_r IN LISTS TW_RULES)
  foreach(_d IN LISTS TW_LINKS_${_r})
    if(NOT _d IN_LIST TW_RULES)
      message(FATAL_ERROR "link table: the row of ${_r} names ${_d}, which has no row")
    endif()
  endforeach()
endforeach()

set(TW_WARNINGS -Wall -Wextra -Werror)

# Files below a tests/ or test/ folder of the tree belong to the tests (where the tree itself sits
# does not matter).
function(_tw_drop_test_files var)
  set(kept)
  foreach(f IN LISTS ${var})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
    if(NOT rel MATCHES "(^|/)tests?/")
      list(APPEND kept ${f})
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# tw_library(NAME KIND [RECURSE] [INCLUDE dir] [DIRS dir...])
#   KIND: SHARED, STATIC, OBJECT, INTERFACE or MODULE (a plug-in).
#   Sources are the *.cpp files of DIRS (default: this folder), headers the *.h files.
#   A plug-in of the tree (a MODULE with a row) is compiled once, as NAME_objects (where compile
#   settings go), linked into the plug-in and into NAME_static, the static library its tests and
#   benchmarks link: they take only the units they need, and the sources are not compiled again.
function(tw_library name kind)
  cmake_parse_arguments(A "RECURSE;NO_HEADER_CHECK" "INCLUDE" "DIRS" ${ARGN})
  _tw_has_row(${name} ${CMAKE_CURRENT_SOURCE_DIR} checked)
  file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(checked AND NOT here IN_LIST TW_FOLDERS_${name})
    message(FATAL_ERROR "link table: ${name} is made in ${here}, which its row does not list")
  endif()
  if(NOT A_DIRS)
    set(A_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(srcs)
  set(hdrs)
  foreach(d IN LISTS A_DIRS)
    if(NOT IS_ABSOLUTE ${d})
      set(d ${CMAKE_CURRENT_SOURCE_DIR}/${d})
    endif()
    get_filename_component(base ${d} NAME)
    if(A_RECURSE OR base STREQUAL "include")
      # An include folder holds its headers below a folder of the library's name.
      file(GLOB_RECURSE s CONFIGURE_DEPENDS ${d}/*.cpp)
      file(GLOB_RECURSE h CONFIGURE_DEPENDS ${d}/*.h)
    else()
      file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp)
      file(GLOB h CONFIGURE_DEPENDS ${d}/*.h)
    endif()
    list(APPEND srcs ${s})
    list(APPEND hdrs ${h})
  endforeach()
  _tw_drop_test_files(srcs)
  _tw_drop_test_files(hdrs)
  if(NOT A_INCLUDE)
    set(A_INCLUDE ${CMAKE_SOURCE_DIR})
  elseif(NOT IS_ABSOLUTE ${A_INCLUDE})
    set(A_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR}/${A_INCLUDE})
  endif()

  if(kind STREQUAL "INTERFACE")
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${A_INCLUDE})
    target_compile_features(${name} INTERFACE cxx_std_17)
  else()
    if(NOT srcs)
      # A library whose code is all in its headers still needs one unit.
      set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_unit.cpp)
      file(WRITE ${stub} "// ${name}\n")
      set(srcs ${stub})
    endif()
    set(compiled ${name})
    if(kind STREQUAL "MODULE" AND checked)
      set(compiled ${name}_objects)
      add_library(${compiled} OBJECT ${srcs})
      add_library(${name} MODULE)
      target_link_libraries(${name} PRIVATE ${compiled})
      add_library(${name}_static STATIC)
      target_link_libraries(${name}_static PUBLIC ${compiled})
      set_target_properties(${name} PROPERTIES TW_OBJECTS ${compiled})
    else()
      add_library(${name} ${kind} ${srcs})
    endif()
    set_property(GLOBAL APPEND PROPERTY TW_PCH_TARGETS ${compiled})
    if(TW_UNITY_LIBS)
      # As for the test programs: a batch's anonymous namespaces look like a header's to g++.
      set_target_properties(${compiled} PROPERTIES UNITY_BUILD ON
                                                   UNITY_BUILD_BATCH_SIZE ${TW_UNITY_BATCH})
      target_compile_options(${compiled} PRIVATE -Wno-subobject-linkage)
    endif()
    target_include_directories(${compiled} PUBLIC ${A_INCLUDE})
    target_compile_options(${compiled} PRIVATE ${TW_WARNINGS})
    target_compile_features(${compiled} PUBLIC cxx_std_17)
    if(kind STREQUAL "SHARED" OR kind STREQUAL "MODULE")
      target_link_options(${name} PRIVATE ${TW_NO_UNDEFINED})
    endif()
    if(kind STREQUAL "MODULE")
      set_target_properties(${name} PROPERTIES PREFIX "")
    endif()
  endif()
  if(NOT A_NO_HEADER_CHECK AND hdrs)
    set_property(GLOBAL APPEND PROPERTY TW_HEADER_TARGETS ${name})
    set_property(GLOBAL PROPERTY TW_HEADERS_${name} ${hdrs})
  endif()
endfunction()

# Targets made under tests/ and bench/ link like the library they test; they have no row.
function(_tw_has_row name dir out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  if(rel MATCHES "^(tests|bench)(/|$)")
    set(${out} FALSE PARENT_SCOPE)
  elseif(name IN_LIST TW_RULES)
    set(${out} TRUE PARENT_SCOPE)
  else()
    message(FATAL_ERROR "link table: ${name} (made in ${rel}) has no row in cmake/TwTargets.cmake")
  endif()
endfunction()

# tw_link(NAME [PUBLIC|PRIVATE|INTERFACE] dep...): target_link_libraries with the link rules checked.
# A dep of the tree must be in NAME's row; imported targets and system libraries are free.
function(tw_link name)
  get_target_property(dir ${name} SOURCE_DIR)
  _tw_has_row(${name} ${dir} checked)
  if(checked)
    foreach(dep IN LISTS ARGN)
      if(dep MATCHES "^(PUBLIC|PRIVATE|INTERFACE)$")
        continue()
      endif()
      if(dep IN_LIST TW_RULES)
        if(NOT dep IN_LIST TW_LINKS_${name})
          string(REPLACE ";" " " allowed "${TW_LINKS_${name}}")
          message(FATAL_ERROR "link rule: ${name} may not link ${dep} (allowed: ${allowed})")
        endif()
      elseif(TARGET ${dep})
        get_target_property(imported ${dep} IMPORTED)
        if(NOT imported)
          message(FATAL_ERROR "link table: ${dep}, linked by ${name}, has no row in cmake/TwTargets.cmake")
        endif()
      endif()
    endforeach()
  endif()
  target_link_libraries(${name} ${ARGN})
  get_target_property(objects ${name} TW_OBJECTS)
  if(objects)
    # The plug-in's units are compiled, and its static library used, with the same links.
    set(deps ${ARGN})
    list(FILTER deps EXCLUDE REGEX "^(PUBLIC|PRIVATE|INTERFACE)$")
    target_link_libraries(${objects} PUBLIC ${deps})
  endif()
endfunction()

# tw_test(NAME SOURCES src... LIBS lib... [ENV NAME=VALUE...] [NO_MAIN] [EACH_CASE suite...])
# One executable per library under tests/; each suite becomes a CTest entry whose cases run in
# one process; the cases of an EACH_CASE suite are entries of their own, each in its own process.
function(tw_test name)
  cmake_parse_arguments(A "NO_MAIN" "" "SOURCES;LIBS;ENV;EACH_CASE" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${TW_WARNINGS} ${TW_TEST_PROGRAM_FLAGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  set_property(GLOBAL APPEND PROPERTY TW_PCH_TARGETS ${name})
  set_property(TARGET ${name} PROPERTY TW_PCH_TESTS ON)
  if(TW_UNITY_TESTS)
    # A batch includes its sources, so their anonymous namespaces look like a header's to g++.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TW_UNITY_BATCH})
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  if(NOT A_NO_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  # Each suite is a test (cmake/TwSuiteTests.cmake), listed when ctest starts.
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(environment "TW_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "TW_BINARY_DIR=${CMAKE_BINARY_DIR}" ${A_ENV})
  string(JOIN "]==] [==[" environment ${environment})
  set(each_case)
  if(A_EACH_CASE)
    string(JOIN "]==] [==[" each_case ${A_EACH_CASE})
    set(each_case "EACH_CASE [==[${each_case}]==]")
  endif()
  string(CONCAT content
    "if(EXISTS [==[$<TARGET_FILE:${name}>]==])\n"
    "  if(NOT EXISTS [==[${base}_suites.cmake]==] OR\n"
    "     NOT [==[${base}_suites.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${name}>]==])\n"
    "    include([==[${CMAKE_SOURCE_DIR}/cmake/TwSuiteTests.cmake]==])\n"
    "    tw_suite_tests(PROGRAM [==[$<TARGET_FILE:${name}>]==]\n"
    "                   CTEST_FILE [==[${base}_suites.cmake]==]\n"
    "                   RESULTS [==[${CMAKE_BINARY_DIR}/test-results]==]\n"
    "                   ENVIRONMENT [==[${environment}]==] ${each_case})\n"
    "  endif()\n"
    "  include([==[${base}_suites.cmake]==])\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT ${base}_include.cmake CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()

# tw_heap_reuse_test(PROGRAM NAME FILTER): the program's cases that FILTER selects run again as
# the test HeapReuse.NAME, with the sanitizer's quarantine off, so that freed blocks are handed
# out again at once and what the cases make cannot follow where the heap put an object.
function(tw_heap_reuse_test program name filter)
  add_test(NAME HeapReuse.${name} COMMAND ${program} --gtest_filter=${filter}
    --gtest_output=xml:${CMAKE_BINARY_DIR}/test-results/${program}/HeapReuse.${name}.xml)
  set_tests_properties(HeapReuse.${name} PROPERTIES
    ENVIRONMENT "TW_SOURCE_DIR=${CMAKE_SOURCE_DIR};TW_BINARY_DIR=${CMAKE_BINARY_DIR}"
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::quarantine_size_mb=0:thread_local_quarantine_size_kb=0" TIMEOUT 300)
endfunction()

# tw_bench(NAME SOURCES src... LIBS lib...)
# In the benchmark configuration every program is a test as well (ctest --test-dir build/bench):
# two short repetitions of each of its benchmarks, which must all run (no error row) and end with
# exit status 0.
function(tw_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${TW_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY TW_PCH_TARGETS ${name})
  if(TW_BUILD_BENCH)
    add_test(NAME bench.${name}.RunsToItsEnd COMMAND ${name} --benchmark_min_time=0.001
      --benchmark_repetitions=2)
    set_tests_properties(bench.${name}.RunsToItsEnd PROPERTIES
      FAIL_REGULAR_EXPRESSION "ERROR OCCURRED" TIMEOUT 600)
  endif()
endfunction()

# Every public header compiles on its own: one unit per header, built with everything else. The
# units are only parsed (-fsyntax-only, through cmake/TwSyntaxOnly.sh): no code, no objects.
function(tw_finish_header_check)
  if(NOT TW_HEADER_CHECK)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY TW_HEADER_TARGETS)
  if(NOT targets)
    return()
  endif()
  add_custom_target(header_check ALL)
  foreach(t IN LISTS targets)
    get_property(hdrs GLOBAL PROPERTY TW_HEADERS_${t})
    set(units)
    foreach(h IN LISTS hdrs)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${h})
      string(MAKE_C_IDENTIFIER ${rel} id)
      set(unit ${CMAKE_BINARY_DIR}/header_check/${t}/${id}.cpp)
      if(NOT EXISTS ${unit})
        file(WRITE ${unit} "#include \"${h}\"\n#include \"${h}\"\n")
      endif()
      list(APPEND units ${unit})
    endforeach()
    add_library(hc_${t} OBJECT EXCLUDE_FROM_ALL ${units})
    target_compile_options(hc_${t} PRIVATE ${TW_WARNINGS})
    set_target_properties(hc_${t} PROPERTIES
      CXX_COMPILER_LAUNCHER "sh;${TW_CMAKE_DIR}/TwSyntaxOnly.sh")
    get_target_property(kind ${t} TYPE)
    get_target_property(objects ${t} TW_OBJECTS)
    if(objects)
      target_link_libraries(hc_${t} PRIVATE ${objects})
    elseif(kind STREQUAL "MODULE_LIBRARY")
      target_include_directories(hc_${t} PRIVATE $<TARGET_PROPERTY:${t},INCLUDE_DIRECTORIES>)
      target_compile_definitions(hc_${t} PRIVATE $<TARGET_PROPERTY:${t},COMPILE_DEFINITIONS>)
    else()
      target_link_libraries(hc_${t} PRIVATE ${t})
    endif()
    add_dependencies(header_check hc_${t})
  endforeach()
endfunction()

# Precompiled headers: the standard and Boost headers most units include, the host's headers
# where the target links the host library, and GoogleTest's in the tests. Targets of a few units
# gain nothing and are left out. The header check has none, so each header still compiles alone.
set(TW_PCH_COMMON <algorithm> <cmath> <functional> <list> <map> <memory> <set> <sstream> <string>
    <utility> <vector> <boost/optional.hpp> <boost/shared_ptr.hpp> <boost/make_shared.hpp>
    <boost/filesystem/path.hpp> <boost/function.hpp> <boost/lexical_cast.hpp>
    <boost/container/small_vector.hpp> <boost/units/quantity.hpp>
    <boost/units/systems/si/length.hpp>)
set(TW_PCH_HOST <platform/rhino.h>)
set(TW_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h>)
set(TW_PCH_MIN_UNITS 3)

# Sets out to TRUE when target t links dep, directly or through other targets.
function(_tw_links_to t dep out)
  set(seen)
  set(todo ${t})
  while(todo)
    list(POP_FRONT todo cur)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" cur "${cur}")
    if(cur IN_LIST seen OR NOT TARGET ${cur})
      continue()
    endif()
    list(APPEND seen ${cur})
    get_target_property(aliased ${cur} ALIASED_TARGET)
    if(aliased)
      list(APPEND todo ${aliased})
      continue()
    endif()
    if(cur STREQUAL dep AND NOT cur STREQUAL t)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(kind ${cur} TYPE)
    if(NOT kind STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${cur} LINK_LIBRARIES)
      if(links)
        list(APPEND todo ${links})
      endif()
    endif()
    get_target_property(links ${cur} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND todo ${links})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(tw_finish_precompiled_headers)
  if(NOT TW_PCH)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY TW_PCH_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(srcs ${t} SOURCES)
    list(FILTER srcs INCLUDE REGEX "\\.cpp$")
    list(LENGTH srcs units)
    if(units LESS TW_PCH_MIN_UNITS)
      continue()
    endif()
    set(hdrs ${TW_PCH_COMMON})
    _tw_links_to(${t} pf_host host)
    if(host)
      list(APPEND hdrs ${TW_PCH_HOST})
    endif()
    get_target_property(tests ${t} TW_PCH_TESTS)
    if(tests)
      list(APPEND hdrs ${TW_PCH_TESTS})
    endif()
    # With g++, targets of one kind share one precompiled header, made by a target of its own
    # that has no definitions of its own (g++ takes a header only where every definition it was
    # made with is given again). A kind is what the header holds; the definitions its headers
    # test are the same in every target (TW_COMMON_DEFINITIONS).
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_precompile_headers(${t} PRIVATE ${hdrs})
      continue()
    endif()
    set(kind pch_common)
    if(host)
      string(APPEND kind _host)
    endif()
    if(tests)
      string(APPEND kind _tests)
    endif()
    # Executables are compiled as position-independent executables, the rest as
    # position-independent code, and g++ keeps the two apart.
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      string(APPEND kind _executables)
    endif()
    if(NOT TARGET tw_${kind})
      set(stub ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
      file(CONFIGURE OUTPUT ${stub} CONTENT "// the precompiled header of the ${kind} targets\n")
      add_library(tw_${kind} OBJECT EXCLUDE_FROM_ALL ${stub})
      if(type STREQUAL "EXECUTABLE")
        set_target_properties(tw_${kind} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(tw_${kind} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
      endif()
      if(host)
        target_link_libraries(tw_${kind} PRIVATE pf_host)
      endif()
      if(tests)
        target_link_libraries(tw_${kind} PRIVATE GTest::gtest GTest::gmock)
        target_compile_options(tw_${kind} PRIVATE ${TW_TEST_PROGRAM_FLAGS})
      endif()
      target_precompile_headers(tw_${kind} PRIVATE ${hdrs})
    endif()
    target_precompile_headers(${t} REUSE_FROM tw_${kind})
  endforeach()
endfunction()
