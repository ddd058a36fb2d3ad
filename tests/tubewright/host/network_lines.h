#pragma once
// The lines of the probe's PF_Network with the serials numbered in order of first appearance
// ("#1", "#2"...), since joins and splits replace objects, and without the elements' running
// names; printed lines that start with one of the other prefixes are kept and numbered too.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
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

// The probe commands whose lines networkFaults checks, and the prefixes of their lines beyond
// the network's own.
inline std::string const g_networkScript = "-PF_Network\n-PF_Solids\n-PF_Labels\n";
inline std::vector<std::string> const g_checkedPrefixes = {"solid ", "  face ", "label "};

// The circles of element lines whatever the order and numbering of the elements: per circle
// "KIND (x,y,z)[n] ND joined|free", sorted.
inline std::vector<std::string> circleShapes(std::vector<std::string> const& p_lines) {
  std::vector<std::string> l_shapes;
  std::string l_kind;
  for (std::string const& l_line : p_lines) {
    if (l_line.rfind("element ", 0) == 0) {
      std::size_t const l_at = l_line.find(' ', 8) + 1;
      l_kind = l_line.substr(l_at, l_line.find(' ', l_at) - l_at);
    } else if (l_line.rfind("  cc ", 0) == 0) {
      std::size_t const l_open = l_line.find('(');
      std::size_t const l_size = l_line.find(" ND", l_open);
      std::size_t const l_end = l_line.find(' ', l_size + 1);
      l_shapes.push_back(l_kind + " " + l_line.substr(l_open, l_end - l_open) +
                         (l_line.find(" free", l_end) != std::string::npos ? " free" : " joined"));
    }
  }
  std::sort(l_shapes.begin(), l_shapes.end());
  return l_shapes;
}

// A new model whose current layer is the piping root, and a DN 50 pipeline of Sch 40 pipes
// drawn through the points by TW_CreatePipeline.
inline std::string const g_newPipingModel = "-_New\n-TWP_UseLayer \"Piping network\"\n";
inline std::string drawDN50(std::string const& p_points) {
  return "-_TW_CreatePipeline NominalDiameter DN50 Pipes \"ASME/Sch40\" " + p_points + " _Enter\n";
}

// The network's own lines ("element" and "  cc") of numbered lines.
inline std::vector<std::string> elementLines(std::vector<std::string> const& p_lines) {
  std::vector<std::string> l_lines;
  for (std::string const& l_line : p_lines)
    if (l_line.rfind("element ", 0) == 0 || l_line.rfind("  cc ", 0) == 0)
      l_lines.push_back(l_line);
  return l_lines;
}

// What is wrong with numbered network lines: each joined circle's partner must name it back, lie
// at the same centre with the same size and face it (opposite normals), and a pipe is never
// joined to a pipe. With the lines of PF_Solids: every pipe and elbow has its class's
// diameters, a pipe's cylinders run between its two circles at the class's radii and an
// elbow's tori have them as minor radii with its circles on the bend. With those of PF_Labels:
// a label names elements of the network only (the lines of PF_Labels come last). Empty when all is
// well.
inline std::vector<std::string> networkFaults(std::vector<std::string> const& p_lines) {
  struct Circle {
    std::string name, kind, centre, normal, size, partner;
  };
  struct Face {
    std::string kind, from, to;
    double major = 0, radius = 0;
  };
  struct Solid {
    bool classed = false;
    double outside = 0, inside = 0;
    std::vector<Face> faces;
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
  // "(x,y,z)" or "x,y,z" read as three numbers.
  auto const point = [](std::string p_text) {
    std::array<double, 3> l_point{};
    for (char& l_char : p_text)
      if (l_char == '(' || l_char == ')' || l_char == ',') l_char = ' ';
    std::istringstream l_in(p_text);
    l_in >> l_point[0] >> l_point[1] >> l_point[2];
    return l_point;
  };
  auto const distance = [&](std::string const& p_from, std::string const& p_to) {
    std::array<double, 3> const l_from = point(p_from), l_to = point(p_to);
    return std::hypot(l_from[0] - l_to[0], l_from[1] - l_to[1], l_from[2] - l_to[2]);
  };
  // Printed to six digits.
  auto const near = [](double p_a, double p_b) {
    return std::fabs(p_a - p_b) <= 1e-5 * std::max(1.0, std::fabs(p_b));
  };
  // The point is at the radius from the centre, to the digits printed of their coordinates.
  auto const onBend = [&](std::string const& p_centre, std::string const& p_point,
                          double p_radius) {
    double l_scale = std::max(1.0, p_radius);
    for (std::string const& l_text : {p_centre, p_point})
      for (double const l_value : point(l_text)) l_scale = std::max(l_scale, std::fabs(l_value));
    return std::fabs(distance(p_centre, p_point) - p_radius) <= 2e-5 * l_scale;
  };
  std::vector<Circle> l_circles;
  std::map<std::string, std::string> l_kinds;  // of the elements
  std::map<std::string, Solid> l_solids;
  std::vector<std::string> l_faults;
  std::string l_element, l_kind, l_solid;
  for (std::string const& l_line : p_lines) {
    std::vector<std::string> const l_words = words(l_line);
    if (l_words.size() >= 3 && l_words[0] == "element") {
      l_element = l_words[1];
      l_kind = l_words[2];
      l_kinds[l_element] = l_kind;
    } else if (l_words.size() >= 5 && l_words[0] == "cc") {
      std::size_t const l_bracket = l_words[2].find('[');
      l_circles.push_back({l_element + " " + l_words[1], l_kind, l_words[2].substr(0, l_bracket),
                           l_words[2].substr(l_bracket), l_words[3],
                           l_words[4] == "free" ? "" : l_words[4] + " " + l_words[5]});
    } else if (l_words.size() >= 3 && l_words[0] == "solid") {
      l_solid = l_words[1];
      Solid& l_entry = l_solids[l_solid];
      l_entry.classed = l_words.size() >= 5;
      if (l_entry.classed) {
        l_entry.outside = std::stod(l_words[3]);
        l_entry.inside = std::stod(l_words[4]);
      }
    } else if (l_words.size() >= 4 && l_words[0] == "face" && l_words[1] == "cylinder") {
      std::size_t const l_dash = l_words[2].find(")-(");
      l_solids[l_solid].faces.push_back({"cylinder", l_words[2].substr(0, l_dash + 1),
                                         l_words[2].substr(l_dash + 2), 0, std::stod(l_words[3])});
    } else if (l_words.size() >= 5 && l_words[0] == "face" && l_words[1] == "torus") {
      l_solids[l_solid].faces.push_back(
          {"torus", l_words[2], "", std::stod(l_words[3]), std::stod(l_words[4])});
    } else if (l_words.size() >= 2 && l_words[0] == "label") {
      for (std::string const& l_word : l_words)
        if (l_word[0] == '#' && !l_kinds.count(l_word))
          l_faults.push_back("label " + l_words[1] + ": names " + l_word + ", not an element");
    }
  }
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
  if (l_solids.empty()) return l_faults;
  for (auto const& l_entry : l_kinds) {
    std::string const& l_name = l_entry.first;
    std::string const& l_type = l_entry.second;
    if (l_type != "pipe" && l_type != "elbow") continue;
    auto const l_found = l_solids.find(l_name);
    if (l_found == l_solids.end() || !l_found->second.classed) {
      l_faults.push_back(l_name + ": no solid of its class");
      continue;
    }
    Solid const& l_body = l_found->second;
    std::vector<std::string> l_centres;
    for (Circle const& l_circle : l_circles)
      if (l_circle.name.rfind(l_name + " ", 0) == 0) l_centres.push_back(l_circle.centre);
    std::vector<double> l_radii;
    for (Face const& l_face : l_body.faces) {
      if (l_face.kind != (l_type == "pipe" ? "cylinder" : "torus")) {
        l_faults.push_back(l_name + ": a " + l_face.kind + " face on a " + l_type);
        continue;
      }
      l_radii.push_back(l_face.radius);
      if (l_type == "pipe") {
        std::set<std::string> const l_ends = {l_face.from, l_face.to};
        if (l_centres.size() != 2 ||
            l_ends != std::set<std::string>(l_centres.begin(), l_centres.end()))
          l_faults.push_back(l_name + ": cylinder " + l_face.from + "-" + l_face.to +
                             " not between its circles");
      } else if (l_radii.size() == 1) {
        for (std::string const& l_centre : l_centres)
          if (!onBend(l_face.from, l_centre, l_face.major))
            l_faults.push_back(l_name + ": circle at " + l_centre + " not on the bend");
      }
    }
    std::sort(l_radii.begin(), l_radii.end());
    std::vector<double> l_wanted = {l_body.outside / 2};
    if (l_body.inside > 0) l_wanted.insert(l_wanted.begin(), l_body.inside / 2);
    bool l_match = l_radii.size() == l_wanted.size();
    for (std::size_t l_i = 0; l_match && l_i < l_radii.size(); ++l_i)
      l_match = near(l_radii[l_i], l_wanted[l_i]);
    if (!l_match) l_faults.push_back(l_name + ": radii not of its class");
  }
  return l_faults;
}

}  // namespace twtest
