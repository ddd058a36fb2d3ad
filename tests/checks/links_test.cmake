# The link rules at configure time: one small project per case, configured in a scratch folder
# with the real target helpers and link table.
#   cmake -DTW_SOURCE_DIR=<tree> -DTW_SCRATCH=<folder> [-DTW_GENERATOR=<generator>] -P links_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

if(NOT TW_GENERATOR)
  set(TW_GENERATOR "Unix Makefiles")
endif()

# links_case(NAME FOLDERS folder code [folder code...] [EXPECT text...]): each folder gets a
# CMakeLists.txt holding its code, added in order below a root that includes the helpers.
function(links_case name)
  cmake_parse_arguments(A "" "" "FOLDERS;EXPECT" ${ARGN})
  set(tree ${TW_SCRATCH}/${name})
  set(root "cmake_minimum_required(VERSION 3.25)\nproject(fixture NONE)\n")
  string(APPEND root "include(${TW_SOURCE_DIR}/cmake/TwTargets.cmake)\n")
  set(files "")
  set(folders ${A_FOLDERS})
  list(LENGTH folders n)
  while(n GREATER 0)
    list(POP_FRONT folders folder code)
    string(APPEND root "add_subdirectory(${folder})\n")
    list(APPEND files ${folder}/CMakeLists.txt "${code}\n")
    list(LENGTH folders n)
  endwhile()
  tw_write_tree(${tree}/src CMakeLists.txt "${root}" ${files})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree}/src -B ${tree}/build -G ${TW_GENERATOR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  tw_expect(${name} "${result}" "${output}" ${A_EXPECT})
  set(tw_failed_cases ${tw_failed_cases} PARENT_SCOPE)
endfunction()

links_case(WithinTheRow
  FOLDERS on "tw_library(geomkit INTERFACE)
add_library(Outside::lib INTERFACE IMPORTED)
tw_link(geomkit INTERFACE settingskit pf_geom twcore common_io Outside::lib dl)")

links_case(LibraryLinksAHigherOne
  FOLDERS on "tw_library(geomkit INTERFACE)\ntw_link(geomkit INTERFACE twcore hostkit)"
  EXPECT "link rule: geomkit may not link hostkit")

links_case(LibraryLinksASibling
  FOLDERS nominalSize "tw_library(borekit INTERFACE)\ntw_link(borekit INTERFACE geomkit propkit)"
  EXPECT "link rule: borekit may not link propkit")

links_case(LibraryLinksAStandInOutsideItsRow
  FOLDERS tracekit "tw_library(tracekit INTERFACE)\ntw_link(tracekit INTERFACE pf_host)"
  EXPECT "link rule: tracekit may not link pf_host")

links_case(StandInLinksALibrary
  FOLDERS platform/geom "tw_library(pf_geom INTERFACE)\ntw_link(pf_geom INTERFACE twcore)"
  EXPECT "link rule: pf_geom may not link twcore")

links_case(RowOfALibraryNotBuiltYet
  FOLDERS extrafield "tw_library(Extrafield INTERFACE)
tw_link(Extrafield INTERFACE propkit pf_host common_io)
tw_link(Extrafield INTERFACE hostkit)"
  EXPECT "link rule: Extrafield may not link hostkit")

links_case(LibraryWithoutARow
  FOLDERS mystery "tw_library(mystery INTERFACE)"
  EXPECT "link table: mystery (made in mystery) has no row")

links_case(LinkedTargetWithoutARow
  FOLDERS on "add_library(mystery INTERFACE)
tw_library(geomkit INTERFACE)
tw_link(geomkit INTERFACE mystery)"
  EXPECT "link table: mystery, linked by geomkit, has no row")

links_case(LibraryMadeOutsideItsFolders
  FOLDERS hostkit "tw_library(geomkit INTERFACE)"
  EXPECT "link table: geomkit is made in hostkit, which its row does not list")

links_case(TestTargetsLinkLikeTheirLibrary
  FOLDERS tests/geomkit "tw_library(geomkit_probe INTERFACE)
tw_link(geomkit_probe INTERFACE geomkit hostkit pf_host)")

tw_finish()
