#pragma once
// The lines of the probe's PF_Network with the serials numbered in order of first appearance
// ("#1", "#2"...), since joins and splits replace objects, and without the elements' running
// names; printed lines that start with one of the other prefixes are kept and numbered too.
#include <algorithm>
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

// What is wrong with the links of numbered network lines: each joined circle's partner must
// name it back, lie at the same centre with the same size and face it (opposite normals), and a
// pipe is never joined to a pipe. Empty when all is well.
inline std::vector<std::string> networkFaults(std::vector<std::string> const& p_lines) {
  struct Circle {
    std::string name, kind, centre, normal, size, partner;
  };
  auto const words = [](std::string const& p_line) {
    std::vector<std::string> l_words;
    std::size_t l_at = 0;
    while ((l_at = p_line.find_first_not_of(' ', l_at)) != std::string::npos) {
      std::size_t const l_end = std::min(p_line.find(' ', l_at), p_line.size());
      l_words.push_back(p_line.substr(l_at, l_end - l_at));
      l_at = l_end;
    }
    return l_words;
  };
  // "[a,b,c]" with every component negated.
  auto const opposite = [](std::string const& p_normal) {
    std::string l_out = "[";
    std::size_t l_at = 1;
    while (l_at < p_normal.size()) {
      std::size_t const l_end = std::min(p_normal.find_first_of(",]", l_at), p_normal.size());
      std::string const l_value = p_normal.substr(l_at, l_end - l_at);
      l_out += l_value[0] == '-' ? l_value.substr(1) : l_value == "0" ? l_value : "-" + l_value;
      l_out += l_end < p_normal.size() ? p_normal[l_end] : ']';
      l_at = l_end + 1;
    }
    return l_out;
  };
  std::vector<Circle> l_circles;
  std::string l_element, l_kind;
  for (std::string const& l_line : p_lines) {
    std::vector<std::string> const l_words = words(l_line);
    if (l_words.size() >= 3 && l_words[0] == "element") {
      l_element = l_words[1];
      l_kind = l_words[2];
    } else if (l_words.size() >= 5 && l_words[0] == "cc") {
      std::size_t const l_bracket = l_words[2].find('[');
      l_circles.push_back({l_element + " " + l_words[1], l_kind, l_words[2].substr(0, l_bracket),
                           l_words[2].substr(l_bracket), l_words[3],
                           l_words[4] == "free" ? "" : l_words[4] + " " + l_words[5]});
    }
  }
  std::vector<std::string> l_faults;
  for (Circle const& l_circle : l_circles) {
    if (l_circle.partner.empty()) continue;
    Circle const* l_partner = nullptr;
    for (Circle const& l_other : l_circles)
      if (l_other.name == l_circle.partner) l_partner = &l_other;
    std::string const l_pair = l_circle.name + " - " + l_circle.partner;
    if (!l_partner) {
      l_faults.push_back(l_pair + ": no such circle");
      continue;
    }
    if (l_partner->partner != l_circle.name) l_faults.push_back(l_pair + ": not paired");
    if (l_partner->centre != l_circle.centre || l_partner->size != l_circle.size)
      l_faults.push_back(l_pair + ": not of one centre and size");
    if (l_partner->normal != opposite(l_circle.normal)) l_faults.push_back(l_pair + ": not facing");
    if (l_circle.kind == "pipe" && l_partner->kind == "pipe")
      l_faults.push_back(l_pair + ": pipe joined to a pipe");
  }
  return l_faults;
}

}  // namespace twtest
