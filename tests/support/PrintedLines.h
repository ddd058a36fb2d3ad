#pragma once
// Test helpers of host runs: the lines plug-ins printed, and the whole transcript for failure
// messages.
#include <platform/host/pfhost.h>

#include <string>
#include <vector>

namespace twtest {

// The print records of the run (without "print" and the quotes) that start with p_prefix.
inline std::vector<std::string> printedLines(pf::RunResult const& p_result,
                                             std::string const& p_prefix = "") {
  std::vector<std::string> l_lines;
  for (std::string l_record : p_result.records) {
    l_record.erase(0, l_record.find_first_not_of(' '));
    if (l_record.compare(0, 7, "print \"") != 0) continue;
    l_record = l_record.substr(7, l_record.size() - 8);
    if (l_record.compare(0, p_prefix.size(), p_prefix) == 0) l_lines.push_back(l_record);
  }
  return l_lines;
}

// Every record of the run, one per line.
inline std::string transcriptOf(pf::RunResult const& p_result) {
  std::string l_transcript;
  for (std::string const& l_record : p_result.records) l_transcript += l_record + "\n";
  return l_transcript;
}

}  // namespace twtest
