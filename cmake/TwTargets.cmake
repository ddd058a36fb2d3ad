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

# tw_test(NAME SOURCES src... LIBS lib... [NO_MAIN])
# One executable per library under tests/; each case becomes a CTest entry.
function(tw_test name)
  cmake_parse_arguments(A "NO_MAIN" "" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${TW_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  if(NOT A_NO_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TW_SOURCE_DIR=${CMAKE_SOURCE_DIR};TW_BINARY_DIR=${CMAKE_BINARY_DIR};${A_ENV}")
endfunction()

# tw_bench(NAME SOURCES src... LIBS lib...)
function(tw_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${TW_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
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
