# Helpers of the checks' tests: each case writes a small tree into a scratch folder, runs a
# command on it and compares the outcome with what the case expects.
#
#   TW_SOURCE_DIR: the tree whose cmake/ scripts are under test; TW_SCRATCH: a folder to write in.

set(tw_failed_cases "")

# tw_write_tree(DIR path text [path text...]): DIR emptied, then each file written (a text may
# not be empty: CMake drops empty list items).
function(tw_write_tree dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  set(files ${ARGN})
  list(LENGTH files n)
  while(n GREATER 0)
    list(POP_FRONT files path text)
    file(WRITE ${dir}/${path} "${text}")
    list(LENGTH files n)
  endwhile()
endfunction()

# tw_expect(CASE RESULT OUTPUT [text...]): with no text (other than "!" ones) the command must
# succeed; otherwise it must fail and print each text. A text starting with "!" must not be
# printed. When texts of the FILE:LINE: form are given, no other place may be reported.
# Whitespace runs compare as one blank.
function(tw_expect case result output)
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
  set(problems "")
  set(fails FALSE)
  set(places 0)
  foreach(want IN LISTS ARGN)
    if(want MATCHES "^!(.*)")
      string(FIND "${flat}" "${CMAKE_MATCH_1}" at)
      if(at GREATER_EQUAL 0)
        string(APPEND problems "\n  printed: ${CMAKE_MATCH_1}")
      endif()
      continue()
    endif()
    set(fails TRUE)
    if(want MATCHES "^[^ :]+:[0-9]+:")
      math(EXPR places "${places} + 1")
    endif()
    string(FIND "${flat}" "${want}" at)
    if(at LESS 0)
      string(APPEND problems "\n  missing: ${want}")
    endif()
  endforeach()
  if(fails AND result EQUAL 0)
    string(APPEND problems "\n  succeeded, a failure was expected")
  elseif(NOT fails AND NOT result EQUAL 0)
    string(APPEND problems "\n  failed, success was expected")
  endif()
  if(places GREATER 0)
    string(REGEX MATCHALL "(^|\n)[^ \n:]+:[0-9]+:" got "${output}")
    list(LENGTH got got)
    if(NOT got EQUAL places)
      string(APPEND problems "\n  ${got} places reported, ${places} expected")
    endif()
  endif()
  if(problems)
    message("case ${case}:${problems}\n  output:\n${output}")
    set(tw_failed_cases ${tw_failed_cases} ${case} PARENT_SCOPE)
  endif()
endfunction()

# tw_finish(): fails the test, naming the cases that did not hold.
macro(tw_finish)
  if(tw_failed_cases)
    string(REPLACE ";" ", " l_names "${tw_failed_cases}")
    message(FATAL_ERROR "cases that did not hold: ${l_names}")
  endif()
endmacro()
