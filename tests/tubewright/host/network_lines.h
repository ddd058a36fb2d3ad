#pragma once
// The lines of the probe's PF_Network with the serials numbered in order of first appearance
// ("#1", "#2"...), since joins and splits replace objects, and without the elements' running
// names; printed lines that start with one of the other prefixes are kept and numbered too.
#include <map>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"

namespace twtest {

inline std::vector<std::string> networkLines(std::vector<std::string> const& p_printed,
                                             std::vector<std::string> const& p_others = {}) {
  std::map<std::string, std::string> l_numbers;
  std::vector<std::string> l_lines;
  auto const kept = [&](std::string const& p_line) {
    if (p_line.rfind("element ", 0) == 0 || p_line.rfind("  cc ", 0) == 0) return true;
    for (std::string const& l_prefix : p_others)
      if (p_line.rfind(l_prefix, 0) == 0) return true;
    return false;
  };
  for (std::string l_line : p_printed) {
    if (!kept(l_line)) continue;
    std::string l_out;
    if (l_line.rfind("element ", 0) == 0) {
      // "element #S KIND NAME layer L"
      std::size_t const l_name = l_line.find(' ', l_line.find(' ', 8) + 1);
      l_line.erase(l_name, l_line.find(" layer ") - l_name);
    }
    for (std::size_t l_at = 0; l_at < l_line.size();) {
      if (l_line[l_at] != '#') {
        l_out += l_line[l_at++];
        continue;
      }
      std::size_t const l_end = l_line.find_first_not_of("0123456789", l_at + 1);
      std::string const l_serial = l_line.substr(l_at, l_end - l_at);
      auto const l_it = l_numbers.emplace(l_serial, "#" + std::to_string(l_numbers.size() + 1));
      l_out += l_it.first->second;
      l_at = l_end == std::string::npos ? l_line.size() : l_end;
    }
    l_lines.push_back(l_out);
  }
  return l_lines;
}

inline std::vector<std::string> networkLines(pf::RunResult const& p_run,
                                             std::vector<std::string> const& p_others = {}) {
  return networkLines(printedLines(p_run), p_others);
}

}  // namespace twtest
