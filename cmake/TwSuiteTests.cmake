# The suites of a GoogleTest program as tests: one test per suite, all its cases run in one
# process, so that a program that starts the host or loads the plug-ins pays for that once per
# suite rather than once per case. Run by ctest before it runs the tests (the program's listing
# is read again when the program is newer than the file written from it).
#
# Each suite's cases write their results to RESULTS/SUITE.xml (GoogleTest's XML report), from
# which the test command counts and times the cases.
#
# tw_suite_tests(PROGRAM exe CTEST_FILE file RESULTS dir ENVIRONMENT NAME=VALUE...
#                [EACH_CASE suite...])
#   EACH_CASE: suites whose cases each get a test, and a process, of their own.
function(tw_suite_tests)
  cmake_parse_arguments(A "" "PROGRAM;CTEST_FILE;RESULTS" "ENVIRONMENT;EACH_CASE" ${ARGN})
  string(JOIN ";" environment ${A_ENVIRONMENT})
  execute_process(COMMAND "${A_PROGRAM}" --gtest_list_tests
                  TIMEOUT 60
                  OUTPUT_VARIABLE listing
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(REPLACE "\n" "\n    " listing "${listing}${errors}")
    message(FATAL_ERROR "cannot list the tests of ${A_PROGRAM} (exit ${status}):\n    ${listing}")
  endif()
  get_filename_component(program_name "${A_PROGRAM}" NAME)
  set(results "${A_RESULTS}/${program_name}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(cases_${suite})
    elseif(line MATCHES "^  ([^ ]+)" AND suite)
      list(APPEND cases_${suite} "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(text "")
  foreach(suite IN LISTS suites)
    list(LENGTH cases_${suite} count)
    # Read by ctest, under its old policies: no IN_LIST.
    list(FIND A_EACH_CASE "${suite}" found)
    set(each_case FALSE)
    if(found GREATER -1)
      set(each_case TRUE)
    endif()
    if(each_case)
      set(tests)
      foreach(case IN LISTS cases_${suite})
        list(APPEND tests "${suite}.${case}")
      endforeach()
      set(count 1)
    else()
      set(tests "${suite}")
    endif()
    # Five minutes a case, at most forty a test; the larger suites first.
    math(EXPR timeout "300 * ${count}")
    if(timeout GREATER 2400)
      set(timeout 2400)
    endif()
    foreach(test IN LISTS tests)
      set(filter "${test}")
      if(NOT each_case)
        set(filter "${test}.*")
      endif()
      string(REPLACE "/" "_" file "${test}")
      string(APPEND text
             "add_test([==[${test}]==] [==[${A_PROGRAM}]==] [==[--gtest_filter=${filter}]==] "
             "[==[--gtest_output=xml:${results}/${file}.xml]==])\n"
             "set_tests_properties([==[${test}]==] PROPERTIES ENVIRONMENT "
             "[==[${environment}]==] TIMEOUT ${timeout} COST ${count})\n")
    endforeach()
  endforeach()
  file(WRITE "${A_CTEST_FILE}" "${text}")
endfunction()

