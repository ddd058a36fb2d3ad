# The clang check: every source of a target parsed by clang (-fsyntax-only) with the target's
# include folders, definitions and options, in a build made with another compiler, so that code
# only that compiler accepts fails the build. One stamp per source, made by the default build in
# parallel with the rest; a stamp is made again when its source or a header it includes changes.
option(TW_CLANG_CHECK "Parse the main plug-in's sources with clang as well (-fsyntax-only)" OFF)
if(TW_CLANG_CHECK AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  find_program(TW_CLANG_CHECK_COMPILER NAMES clang++-14 clang++ REQUIRED)
endif()

function(tw_clang_check target)
  if(NOT TW_CLANG_CHECK OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  # The compiler's own folders are not given again: as -I they would come before its C++ headers.
  set(inc "$<REMOVE_DUPLICATES:$<FILTER:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,EXCLUDE,^/usr(/local)?/include/?$>>")
  set(defs "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>>")
  set(flags -std=c++17 "$<$<BOOL:${inc}>:-I$<JOIN:${inc},$<SEMICOLON>-I>>"
    "$<$<BOOL:${defs}>:-D$<JOIN:${defs},$<SEMICOLON>-D>>" "$<FILTER:$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>,EXCLUDE,^-Wno-subobject-linkage$>")
  # The standard, Boost and host headers every source includes are parsed once, into a
  # precompiled header that each parse loads first.
  set(pch_header ${CMAKE_BINARY_DIR}/clang_check/${target}_common.h)
  set(pch ${pch_header}.pch)
  set(text "")
  foreach(h IN LISTS TW_PCH_COMMON TW_PCH_HOST)
    string(APPEND text "#include ${h}\n")
  endforeach()
  file(GENERATE OUTPUT ${pch_header} CONTENT "${text}")
  add_custom_command(OUTPUT ${pch}
    COMMAND ${TW_CLANG_CHECK_COMPILER} ${flags} -x c++-header ${pch_header} -o ${pch}
      -MD -MF ${pch}.d -MT ${pch}
    DEPENDS ${pch_header}
    DEPFILE ${pch}.d
    COMMENT "clang check: the common headers of ${target}"
    COMMAND_EXPAND_LISTS VERBATIM)
  set(stamps)
  foreach(src IN LISTS srcs)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${src})
      set(src ${dir}/${src})
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    set(stamp ${CMAKE_BINARY_DIR}/clang_check/${rel}.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${TW_CLANG_CHECK_COMPILER} ${flags} -include-pch ${pch} -fsyntax-only
        -MD -MF ${stamp}.d -MT ${stamp} ${src}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${src} ${pch}
      DEPFILE ${stamp}.d
      COMMENT "clang check ${rel}"
      COMMAND_EXPAND_LISTS VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(clang_check_${target} ALL DEPENDS ${stamps})
endfunction()
