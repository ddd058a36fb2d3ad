# The naming rules of .clang-tidy on one small unit: members a_, locals l_, parameters p_.
#   cmake -DTW_SOURCE_DIR=<tree> -DTW_SCRATCH=<folder> -DTW_CLANG_TIDY=<program> -P naming_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

set(unit ${TW_SCRATCH}/naming.cpp)
file(REMOVE_RECURSE ${TW_SCRATCH})
file(WRITE ${unit} [[
#include <vector>

struct Good {
  int a_count = 0;
  static int a_Total;
  int add(int p_value, std::vector<int> const& p_more) {
    int const l_twice = 2 * p_value;
    for (int l_item : p_more) a_count += l_item;
    static int l_calls = 0;
    ++l_calls;
    return a_count += l_twice;
  }
  bool operator==(Good const& p) const { return a_count == p.a_count; }
};

struct Bad {
  int count = 0;
  static int total;
  int add(int value) {
    int twice = 2 * value;
    return count += twice;
  }
};
]])
execute_process(
  COMMAND ${TW_CLANG_TIDY} --quiet --config-file=${TW_SOURCE_DIR}/.clang-tidy ${unit} -- -std=c++17
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
# clang-tidy exits 0 on warnings: the places decide.
if(output MATCHES "warning:")
  set(result 1)
endif()
tw_expect(naming "${result}" "${output}"
  "naming.cpp:17:7: warning: invalid case style for member 'count'"
  "naming.cpp:18:14: warning: invalid case style for class member 'total'"
  "naming.cpp:19:15: warning: invalid case style for parameter 'value'"
  "naming.cpp:20:9: warning: invalid case style for local variable 'twice'")
tw_finish()
