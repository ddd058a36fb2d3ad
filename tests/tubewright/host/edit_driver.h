#pragma once
// Seeded random edits of piping networks for host tests: fixtures drawn by TW_CreatePipeline,
// then edits chosen by a seed with targets taken by document order and circle index, the
// network checked after each step and the document compared after each refused one. Commands
// add their edits to the table the driver draws from.
#include <platform/testing/fixture.h>
#include <platform/testing/snapshot.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "network_lines.h"

namespace twtest {

// The network lines of the first fixture: a pipe, an SR elbow (radius 80) and a pipe, joined.
inline std::vector<std::string> const& pipeElbowPipe() {
  static std::vector<std::string> const s_lines = {"element #1 pipe layer 1",
                                                   "  cc 0 (0,0,0)[-1,0,0] ND80 free",
                                                   "  cc 1 (1920,0,0)[1,0,0] ND80 #2 0",
                                                   "element #2 elbow layer 1",
                                                   "  cc 0 (1920,0,0)[-1,0,0] ND80 #1 1",
                                                   "  cc 1 (2000,80,0)[0,1,0] ND80 #3 0",
                                                   "element #3 pipe layer 1",
                                                   "  cc 0 (2000,80,0)[0,-1,0] ND80 #2 1",
                                                   "  cc 1 (2000,1500,0)[0,1,0] ND80 free"};
  return s_lines;
}

// A model drawn on the piping layers by TW_CreatePipeline: its name, its script (run on a new
// model), and how many pipes and elbows it has.
struct EditFixture {
  char const* name;
  std::string script;
  std::size_t pipes, elbows;
};

// Pipe-elbow-pipe; a loop of four pipes and four elbows; a chain of 20 pipes; two pipelines on
// two piping layers.
inline std::vector<EditFixture> const& editFixtures() {
  static std::vector<EditFixture> const s_fixtures = [] {
    std::string const l_start =
        "-TWP_UseLayer \"Piping network\"\n-_TW_CreatePipeline NominalDiameter DN80 Pipes "
        "\"ASME/Sch40\" ";
    std::string l_chain = l_start;
    for (int l_i = 0; l_i <= 20; ++l_i)
      l_chain +=
          std::to_string((l_i + 1) / 2 * 1000) + "," + std::to_string(l_i / 2 * 1000) + ",0 ";
    return std::vector<EditFixture>{
        {"pipe-elbow-pipe", l_start + "0,0,0 2000,0,0 2000,1500,0 _Enter\n", 2, 1},
        {"loop",
         l_start + "0,0,0 2000,0,0 2000,1500,0 _Enter\n-_TW_CreatePipeline 2000,1500,0 "
                   "2000,2500,0 -1000,2500,0 -1000,0,0 0,0,0\n",
         4, 4},
        {"chain of 20", l_chain + "_Enter\n", 20, 19},
        {"two piping layers",
         "-TWP_UseLayer \"Piping network::A\"\n-_TW_CreatePipeline NominalDiameter DN80 Pipes "
         "\"ASME/Sch40\" 0,0,0 2000,0,0 2000,1500,0 _Enter\n-TWP_UseLayer \"Piping "
         "network::B\"\n-_TW_CreatePipeline NominalDiameter DN80 Pipes \"ASME/Sch40\" "
         "0,3000,0 2000,3000,0 2000,4500,0 _Enter\n",
         4, 2},
    };
  }();
  return s_fixtures;
}

class EditDriver {
 public:
  typedef std::function<pf::RunResult(std::string const&)> Run;
  typedef std::function<pf::testing::DocumentSnapshot()> Snapshot;
  // The script of an edit of the numbered network lines (from the driver's numbers), empty
  // when it has no target there.
  typedef std::function<std::string(EditDriver&, std::vector<std::string> const&)> Edit;

  EditDriver(Run p_run, Snapshot p_snapshot, std::uint32_t p_seed)
      : a_run(std::move(p_run)), a_snapshot(std::move(p_snapshot)), a_random(p_seed) {}

  // The lines of the network, its solids and labels, numbered; their faults are added to
  // a_faults after the moment's text.
  std::vector<std::string> check(std::string const& p_when) {
    a_lines = networkLines(printedLines(a_run(g_networkScript)), g_checkedPrefixes);
    for (std::string const& l_fault : networkFaults(a_lines))
      a_faults.push_back(p_when + ": " + l_fault);
    return a_lines;
  }

  // A number in [0, p_count) from the seed (the same on every platform).
  std::size_t below(std::size_t p_count) { return p_count ? a_random() % p_count : 0; }

  // One edit drawn from the table (those without a target are drawn again), run and checked:
  // the network after a success, the document after anything else. The script run.
  std::string step() {
    // The lines of the last check stand until a command succeeds.
    std::vector<std::string> const l_lines = a_lines.empty() ? check("before the steps") : a_lines;
    std::string l_script;
    for (int l_try = 0; l_script.empty() && l_try < 20; ++l_try)
      l_script = a_edits[below(a_edits.size())](*this, l_lines);
    if (l_script.empty()) return l_script;
    ++a_steps;
    pf::testing::DocumentSnapshot const l_before = a_snapshot();
    pf::RunResult const l_run = a_run(l_script);
    std::string const l_when = "step " + std::to_string(a_steps) + " " + l_script;
    a_transcript += l_script;
    // A pipeline ending on a pipe ends the command there: the rest of the line is then read
    // as commands, which refuse it.
    if (firstEnd(l_run).find(" success") != std::string::npos) {
      if (l_script == "_Undo\n")
        --a_done;
      else
        ++a_done;
      check(l_when);
    } else if (!(a_snapshot() == l_before)) {
      a_faults.push_back(l_when + ": refused, the document changed");
    }
    return l_script;
  }

  // Undoes every edit that succeeded.
  void undoAll() {
    for (; a_done > 0; --a_done) a_run("_Undo\n");
  }

  // The lines' free circles as "X,Y,Z NX,NY,NZ", in document order and circle index.
  static std::vector<std::pair<std::string, std::string>> freeEnds(
      std::vector<std::string> const& p_lines) {
    std::vector<std::pair<std::string, std::string>> l_ends;
    for (std::string const& l_line : p_lines)
      if (l_line.rfind("  cc ", 0) == 0 && l_line.size() > 4 &&
          l_line.compare(l_line.size() - 4, 4, "free") == 0) {
        std::size_t const l_open = l_line.find('('), l_bracket = l_line.find('[');
        l_ends.emplace_back(l_line.substr(l_open + 1, l_line.find(')') - l_open - 1),
                            l_line.substr(l_bracket + 1, l_line.find(']') - l_bracket - 1));
      }
    return l_ends;
  }

  // A pipe of the lines: its number and its circle centres.
  struct PipeLines {
    std::string number;
    std::vector<std::string> centres;
  };
  // The pipes of the lines with the elements joined to each element, in document order.
  static std::vector<PipeLines> joins(std::vector<std::string> const& p_lines,
                                      std::map<std::string, std::set<std::string>>& p_joined) {
    std::vector<PipeLines> l_pipes;
    std::string l_element;
    bool l_pipe = false;
    for (std::string const& l_line : p_lines) {
      if (l_line.rfind("element ", 0) == 0) {
        l_element = l_line.substr(8, l_line.find(' ', 8) - 8);
        l_pipe = l_line.find(" pipe ") != std::string::npos;
        if (l_pipe) l_pipes.push_back({l_element, {}});
        p_joined[l_element];
      } else if (l_line.rfind("  cc ", 0) == 0) {
        std::size_t const l_open = l_line.find('('), l_hash = l_line.find(" #");
        if (l_pipe)
          l_pipes.back().centres.push_back(
              l_line.substr(l_open + 1, l_line.find(')') - l_open - 1));
        if (l_hash != std::string::npos)
          p_joined[l_element].insert(
              l_line.substr(l_hash + 1, l_line.find(' ', l_hash + 1) - l_hash - 1));
      }
    }
    return l_pipes;
  }

  // The pipes' first two circle centres, in document order.
  static std::vector<std::pair<std::string, std::string>> pipes(
      std::vector<std::string> const& p_lines) {
    std::map<std::string, std::set<std::string>> l_joined;
    std::vector<std::pair<std::string, std::string>> l_pipes;
    for (PipeLines const& l_pipe : joins(p_lines, l_joined))
      if (l_pipe.centres.size() >= 2) l_pipes.emplace_back(l_pipe.centres[0], l_pipe.centres[1]);
    return l_pipes;
  }

  // The axis direction at right angles to the normal "NX,NY,NZ" picked by the seed, as a step
  // of the length: "DX,DY,DZ".
  std::array<double, 3> across(std::array<double, 3> const& p_normal, double p_length) {
    std::vector<std::array<double, 3>> l_choices;
    for (int l_axis = 0; l_axis < 3; ++l_axis)
      if (std::fabs(p_normal[l_axis]) < 0.5)
        for (double const l_sign : {1.0, -1.0}) {
          std::array<double, 3> l_step{};
          l_step[l_axis] = l_sign * p_length;
          l_choices.push_back(l_step);
        }
    return l_choices[below(l_choices.size())];
  }

  static std::array<double, 3> numbers(std::string const& p_text) {
    std::array<double, 3> l_numbers{};
    std::sscanf(p_text.c_str(), "%lf,%lf,%lf", &l_numbers[0], &l_numbers[1], &l_numbers[2]);
    return l_numbers;
  }
  static std::string text(std::array<double, 3> const& p) {
    char l_buffer[96];
    std::snprintf(l_buffer, sizeof l_buffer, "%g,%g,%g", p[0], p[1], p[2]);
    return l_buffer;
  }
  static std::array<double, 3> plus(std::array<double, 3> p_a, std::array<double, 3> const& p_b,
                                    double p_times = 1) {
    for (int l_i = 0; l_i < 3; ++l_i) p_a[l_i] += p_times * p_b[l_i];
    return p_a;
  }

  // The edits of TW_CreatePipeline: from a free end (straight on, then a turn) and from a
  // tapping in the middle of a pipe; and undo.
  static std::vector<Edit> createPipelineEdits() {
    return {
        [](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
          auto const l_ends = freeEnds(p_lines);
          if (l_ends.empty()) return std::string();
          auto const& l_end = l_ends[p_driver.below(l_ends.size())];
          std::array<double, 3> const l_from = numbers(l_end.first);
          std::array<double, 3> const l_normal = numbers(l_end.second);
          std::array<double, 3> const l_corner =
              plus(l_from, l_normal, 500.0 + 100.0 * p_driver.below(11));
          std::array<double, 3> const l_last =
              plus(l_corner, p_driver.across(l_normal, 500.0 + 100.0 * p_driver.below(11)));
          return "-_TW_CreatePipeline " + l_end.first + " " + text(l_corner) + " " + text(l_last) +
                 " _Enter\n";
        },
        [](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
          auto const l_pipes = pipes(p_lines);
          if (l_pipes.empty()) return std::string();
          auto const& l_pipe = l_pipes[p_driver.below(l_pipes.size())];
          std::array<double, 3> const l_a = numbers(l_pipe.first), l_b = numbers(l_pipe.second);
          std::array<double, 3> l_axis = plus(l_b, l_a, -1);
          double const l_length = std::hypot(l_axis[0], l_axis[1], l_axis[2]);
          if (l_length < 800) return std::string();
          for (double& l_value : l_axis) l_value /= l_length;
          std::array<double, 3> const l_middle = plus(l_a, l_b, 1);
          std::array<double, 3> const l_tapping = {l_middle[0] / 2, l_middle[1] / 2,
                                                   l_middle[2] / 2};
          std::array<double, 3> const l_step =
              p_driver.across(l_axis, 400.0 + 100.0 * p_driver.below(10));
          return "-_TW_CreatePipeline NominalDiameter DN50 " + text(l_tapping) + " " +
                 text(plus(l_tapping, l_step)) + " _Enter\n";
        },
        [](EditDriver& p_driver, std::vector<std::string> const&) {
          return p_driver.a_done > 0 ? std::string("_Undo\n") : std::string();
        },
    };
  }

  // The edit of TW_Stretch: a pipe picked at one of its ends, some of the pipes parallel to it
  // in its network chosen at their middles (Enter when some are left), the end as the
  // reference point and a typed length.
  static std::vector<Edit> stretchEdits() {
    return {[](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
      std::map<std::string, std::set<std::string>> l_joined;
      std::vector<PipeLines> const l_pipes = joins(p_lines, l_joined);
      if (l_pipes.empty()) return std::string();
      PipeLines const& l_pipe = l_pipes[p_driver.below(l_pipes.size())];
      if (l_pipe.centres.size() != 2) return std::string();
      // The elements of its network.
      std::set<std::string> l_network = {l_pipe.number};
      for (std::vector<std::string> l_todo = {l_pipe.number}; !l_todo.empty();) {
        std::string const l_at = l_todo.back();
        l_todo.pop_back();
        for (std::string const& l_next : l_joined[l_at])
          if (l_network.insert(l_next).second) l_todo.push_back(l_next);
      }
      auto const axis = [](PipeLines const& p) {
        return plus(numbers(p.centres[1]), numbers(p.centres[0]), -1);
      };
      std::array<double, 3> const l_axis = axis(l_pipe);
      std::vector<std::string> l_middles;
      for (PipeLines const& l_other : l_pipes) {
        if (&l_other == &l_pipe || !l_network.count(l_other.number) || l_other.centres.size() < 2)
          continue;
        std::array<double, 3> const l_a = axis(l_other);
        std::array<double, 3> const l_cross = {l_axis[1] * l_a[2] - l_axis[2] * l_a[1],
                                               l_axis[2] * l_a[0] - l_axis[0] * l_a[2],
                                               l_axis[0] * l_a[1] - l_axis[1] * l_a[0]};
        if (std::hypot(l_cross[0], l_cross[1], l_cross[2]) >
            1e-6 * std::hypot(l_axis[0], l_axis[1], l_axis[2]) * std::hypot(l_a[0], l_a[1], l_a[2]))
          continue;
        std::array<double, 3> const l_sum =
            plus(numbers(l_other.centres[0]), numbers(l_other.centres[1]));
        l_middles.push_back(text({l_sum[0] / 2, l_sum[1] / 2, l_sum[2] / 2}));
      }
      std::string const& l_end = l_pipe.centres[p_driver.below(2)];
      std::string l_script = "-_TW_Stretch " + l_end + " ";
      std::size_t const l_chosen = p_driver.below(std::min<std::size_t>(l_middles.size(), 2) + 1);
      for (std::size_t l_i = 0; l_i < l_chosen; ++l_i) {
        std::size_t const l_at = p_driver.below(l_middles.size());
        l_script += "<move " + l_middles[l_at] + "> " + l_middles[l_at] + " ";
        l_middles.erase(l_middles.begin() + static_cast<long>(l_at));
      }
      if (!l_middles.empty()) l_script += "_Enter ";
      long const l_length = 100 * (static_cast<long>(p_driver.below(30)) - 15);
      return l_script + l_end + " " + std::to_string(l_length ? l_length : 1500) + "\n";
    }};
  }

  // A point of a pipe of the lines at a fraction of its length picked by the seed, with the
  // pipe's middle; none without a pipe.
  static bool pointOnPipe(EditDriver& p_driver, std::vector<std::string> const& p_lines,
                          std::string& p_point, std::string& p_middle) {
    auto const l_pipes = pipes(p_lines);
    if (l_pipes.empty()) return false;
    auto const& l_pipe = l_pipes[p_driver.below(l_pipes.size())];
    std::array<double, 3> const l_a = numbers(l_pipe.first), l_b = numbers(l_pipe.second);
    std::array<double, 3> const l_axis = plus(l_b, l_a, -1);
    p_point = text(plus(l_a, l_axis, 0.1 * static_cast<double>(1 + p_driver.below(8))));
    p_middle = text(plus(l_a, l_axis, 0.5));
    return true;
  }

  // The edits of TW_AddComponent and TW_Cut: a ball valve put on a pipe chosen by its middle,
  // at a point along it; a pipe cut at a point along it.
  static std::vector<Edit> insertionEdits() {
    return {
        [](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
          std::string l_point, l_middle;
          if (!pointOnPipe(p_driver, p_lines, l_point, l_middle)) return std::string();
          return "-_TW_AddComponent " + l_middle + " \"Valves/Ball\" " + l_point + "\n";
        },
        [](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
          std::string l_point, l_middle;
          if (!pointOnPipe(p_driver, p_lines, l_point, l_middle)) return std::string();
          return "-_TW_Cut " + l_point + "\n";
        },
    };
  }

  // The circle centres of each element of the kind ("elbow", "component"), in document order.
  static std::vector<std::vector<std::string>> elementCentres(
      std::vector<std::string> const& p_lines, std::string const& p_kind) {
    std::vector<std::vector<std::string>> l_elements;
    bool l_kept = false;
    for (std::string const& l_line : p_lines) {
      if (l_line.rfind("element ", 0) == 0) {
        l_kept = l_line.find(" " + p_kind + " ") != std::string::npos;
        if (l_kept) l_elements.emplace_back();
      } else if (l_kept && l_line.rfind("  cc ", 0) == 0) {
        std::size_t const l_open = l_line.find('(');
        l_elements.back().push_back(l_line.substr(l_open + 1, l_line.find(')') - l_open - 1));
      }
    }
    return l_elements;
  }

  // The edits of TW_ChangeElbows, TW_Replace and TW_TurnAround: an elbow picked by an end and
  // given another class (all elbows of its pipeline or this one); a placed valve picked and
  // replaced by a valve of its own family or of Valves/Gate150; a valve turned about an axis
  // through a point beside it.
  static std::vector<Edit> changeEdits() {
    return {
        [](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
          std::vector<std::vector<std::string>> const l_elbows = elementCentres(p_lines, "elbow");
          if (l_elbows.empty()) return std::string();
          std::vector<std::string> const& l_elbow = l_elbows[p_driver.below(l_elbows.size())];
          static char const* const s_classes[] = {"CurvatureFactor:1.5xDN:ASME/Sch40",
                                                  "CurvatureFactor:1.0xDN:ASME/Sch40"};
          std::string const l_mode =
              p_driver.below(2) ? "SelectionMode=AllElbows " : "SelectionMode=SelectElbows ";
          return std::string("@answer dialog 11005 select 11009 \"") +
                 s_classes[p_driver.below(2)] + "\" ok\n-_TW_ChangeElbows " + l_mode +
                 l_elbow[p_driver.below(l_elbow.size())] + " _Enter\n";
        },
        [](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
          std::vector<std::vector<std::string>> const l_valves =
              elementCentres(p_lines, "component");
          if (l_valves.empty()) return std::string();
          std::vector<std::string> const& l_valve = l_valves[p_driver.below(l_valves.size())];
          static char const* const s_families[] = {"Valves/Ball", "Valves/Gate150"};
          return std::string("@answer dialog 11008 tree 11014 \"") + s_families[p_driver.below(2)] +
                 "\" ok\n-_TW_Replace " + l_valve[p_driver.below(l_valve.size())] + " _Enter\n";
        },
        [](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
          std::vector<std::vector<std::string>> const l_valves =
              elementCentres(p_lines, "component");
          if (l_valves.empty() || l_valves.front().size() != 2) return std::string();
          std::vector<std::string> const& l_valve = l_valves[p_driver.below(l_valves.size())];
          std::array<double, 3> const l_middle =
              plus(numbers(l_valve[0]), plus(numbers(l_valve[1]), numbers(l_valve[0]), -1), 0.5);
          return "-_TW_TurnAround " + l_valve[p_driver.below(2)] + " " +
                 text(plus(l_middle, {0, 0, 100})) + "\n";
        },
    };
  }

  // Two free ends of the lines at one centre, facing each other.
  static bool hasMatchingEnds(std::vector<std::string> const& p_lines) {
    auto const l_ends = freeEnds(p_lines);
    for (std::size_t l_i = 0; l_i < l_ends.size(); ++l_i)
      for (std::size_t l_j = l_i + 1; l_j < l_ends.size(); ++l_j)
        if (l_ends[l_i].first == l_ends[l_j].first &&
            plus(numbers(l_ends[l_i].second), numbers(l_ends[l_j].second)) ==
                std::array<double, 3>{})
          return true;
    return false;
  }

  // The edits of TW_Connect and TW_Disconnect: two free ends picked at their centres and joined
  // (the layer question unanswered: ends on two layers are refused); every matching pair joined
  // at once, when there is one; the element nearest to a pipe's middle disconnected from all its
  // neighbours, or the pipe's coaxial section from the rest.
  static std::vector<Edit> connectEdits() {
    return {
        [](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
          auto const l_ends = freeEnds(p_lines);
          if (l_ends.size() < 2) return std::string();
          std::size_t const l_first = p_driver.below(l_ends.size());
          std::size_t l_second = p_driver.below(l_ends.size() - 1);
          if (l_second >= l_first) ++l_second;
          return "-_TW_Connect " + l_ends[l_first].first + " " + l_ends[l_second].first + "\n";
        },
        [](EditDriver&, std::vector<std::string> const& p_lines) {
          return hasMatchingEnds(p_lines) ? std::string("-_TW_Connect ConnectAllMatchingCircles\n")
                                          : std::string();
        },
        [](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
          std::string l_point, l_middle;
          if (!pointOnPipe(p_driver, p_lines, l_point, l_middle)) return std::string();
          char const* const l_mode =
              p_driver.below(2) ? "" : "Completion CoaxialSection Disconnect ";
          return "-_TW_Disconnect " + std::string(l_mode) + l_middle + " _Enter\n";
        },
    };
  }

  // The edit of TW_Slide: a component picked at its first circle, the point moved to the middle
  // of its first two circles, then a typed abscissa along the axis it slides on.
  static std::vector<Edit> slideEdits() {
    return {[](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
      std::vector<std::vector<std::string>> l_components;
      bool l_in = false;
      for (std::string const& l_line : p_lines) {
        if (l_line.rfind("element ", 0) == 0) {
          l_in = l_line.find(" component ") != std::string::npos;
          if (l_in) l_components.emplace_back();
        } else if (l_in && l_line.rfind("  cc ", 0) == 0) {
          std::size_t const l_open = l_line.find('(');
          l_components.back().push_back(l_line.substr(l_open + 1, l_line.find(')') - l_open - 1));
        }
      }
      if (l_components.empty()) return std::string();
      std::vector<std::string> const& l_centres = l_components[p_driver.below(l_components.size())];
      if (l_centres.size() < 2) return std::string();
      std::array<double, 3> const l_sum = plus(numbers(l_centres[0]), numbers(l_centres[1]));
      return "-_TW_Slide " + l_centres[0] + " <move " +
             text({l_sum[0] / 2, l_sum[1] / 2, l_sum[2] / 2}) + "> " +
             std::to_string(100 * p_driver.below(15)) + "\n";
    }};
  }

  // The edit of TW_Rotate: a circle of the lines chosen by a point inside its element on its
  // axis, a radius and a half in, turned by a quarter or a half either way, its neighbours
  // turning or not.
  static std::vector<Edit> rotateEdits() {
    return {[](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
      std::vector<std::pair<std::string, std::string>> l_circles;
      std::vector<double> l_radii;
      for (std::string const& l_line : p_lines) {
        std::size_t const l_nd = l_line.find("] ND");
        if (l_line.rfind("  cc ", 0) != 0 || l_nd == std::string::npos) continue;
        std::size_t const l_open = l_line.find('('), l_bracket = l_line.find('[');
        l_circles.emplace_back(l_line.substr(l_open + 1, l_line.find(')') - l_open - 1),
                               l_line.substr(l_bracket + 1, l_nd - l_bracket - 1));
        l_radii.push_back(std::stod(l_line.substr(l_nd + 4)) / 2);
      }
      if (l_circles.empty()) return std::string();
      std::size_t const l_at = p_driver.below(l_circles.size());
      std::array<double, 3> const l_point = plus(
          numbers(l_circles[l_at].first), numbers(l_circles[l_at].second), -0.4 * l_radii[l_at]);
      static char const* const s_angles[] = {"90", "-90", "180"};
      std::string const l_neighbours = p_driver.below(2) ? "RotateNeighbours=True " : "";
      return "-_TW_Rotate " + l_neighbours + text(l_point) + " " + s_angles[p_driver.below(3)] +
             "\n";
    }};
  }

  // The edit of TW_Avoidance: a pipe picked at a quarter of its axis from one end (the origin
  // of the detour), the reference typed at a fifth of the axis (pick mode "Vertex") or at its
  // middle ("Middle"), the target at three fifths, 300 to one side; SR elbows.
  static std::vector<Edit> avoidanceEdits() {
    return {[](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
      auto const l_pipes = pipes(p_lines);
      if (l_pipes.empty()) return std::string();
      auto const& l_pipe = l_pipes[p_driver.below(l_pipes.size())];
      bool const l_fromEnd = p_driver.below(2);
      std::array<double, 3> const l_a = numbers(l_fromEnd ? l_pipe.second : l_pipe.first);
      std::array<double, 3> const l_b = numbers(l_fromEnd ? l_pipe.first : l_pipe.second);
      std::array<double, 3> const l_axis = plus(l_b, l_a, -1);
      double const L =
          std::sqrt(l_axis[0] * l_axis[0] + l_axis[1] * l_axis[1] + l_axis[2] * l_axis[2]);
      if (L < 1) return std::string();
      std::array<double, 3> const l_unit = {l_axis[0] / L, l_axis[1] / L, l_axis[2] / L};
      bool const l_middle = p_driver.below(2);
      char l_reference[32];
      std::snprintf(l_reference, sizeof l_reference, "%g", (l_middle ? 0.5 : 0.2) * L);
      std::array<double, 3> const l_target =
          plus(plus(l_a, l_axis, 0.6), p_driver.across(l_unit, 300));
      return std::string("-_TW_Avoidance ") + text(plus(l_a, l_axis, 0.25)) +
             " Elbows \"CurvatureFactor:1.0xDN:ASME/Sch40\" Pick=" +
             (l_middle ? "Middle " : "Vertex ") + l_reference + " " + text(l_target) + "\n";
    }};
  }

  // The edit of TW_DrawAxes: the axes of a pipe chosen by its middle, real or of its coaxial
  // section, drawn as curves, then unselected so that the next edits find no selection.
  static std::vector<Edit> drawAxesEdits() {
    return {[](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
      std::string l_point, l_middle;
      if (!pointOnPipe(p_driver, p_lines, l_point, l_middle)) return std::string();
      char const* const l_axes = p_driver.below(2) ? "CoaxialSections" : "RealAxes";
      return "@unselect all\n@select near " + l_middle + "\n-_TW_DrawAxes Axes=" + l_axes +
             "\n@unselect all\n";
    }};
  }

  // The edit of TW_ReplaceDiameters: the pipeline of a circle picked at its centre given new
  // sizes, one per size of the lines' elements (smallest first: one of the two next to it),
  // then unselected. A size the pipeline cannot take is refused: the command is cancelled.
  static std::vector<Edit> replaceDiametersEdits() {
    return {[](EditDriver& p_driver, std::vector<std::string> const& p_lines) {
      std::vector<std::string> l_centres;
      std::set<int> l_sizes;
      for (std::string const& l_line : p_lines) {
        std::size_t const l_nd = l_line.find("] ND");
        if (l_line.rfind("  cc ", 0) != 0 || l_nd == std::string::npos) continue;
        std::size_t const l_open = l_line.find('(');
        l_centres.push_back(l_line.substr(l_open + 1, l_line.find(')') - l_open - 1));
        l_sizes.insert(std::stoi(l_line.substr(l_nd + 4)));
      }
      if (l_centres.empty()) return std::string();
      static int const s_sizes[] = {15, 20, 25, 32, 40, 50, 65, 80, 100, 125, 150, 200};
      std::string l_script = "@answer dialog 11009";
      int l_combo = 11016;
      for (int const l_size : l_sizes) {
        int const* const l_at = std::find(std::begin(s_sizes), std::end(s_sizes), l_size);
        if (l_at == std::end(s_sizes)) return std::string();
        int const* const l_new = p_driver.below(2)
                                     ? (l_at + 1 == std::end(s_sizes) ? l_at : l_at + 1)
                                     : (l_at == std::begin(s_sizes) ? l_at : l_at - 1);
        l_script += " select " + std::to_string(l_combo) + " \"DN" + std::to_string(*l_new) + "\"";
        l_combo += 2;
      }
      return l_script + " ok\n-_TW_ReplaceDiameters " +
             l_centres[p_driver.below(l_centres.size())] + "\n@unselect all\n";
    }};
  }

  // The record of the end of the run's first command.
  static std::string firstEnd(pf::RunResult const& p_run) {
    for (std::string const& l_record : p_run.records)
      if (l_record.rfind("end ", 0) == 0) return l_record;
    return std::string();
  }
  // Every command of the run succeeded.
  static bool endsWell(pf::RunResult const& p_run) {
    for (std::string const& l_record : p_run.records)
      if (l_record.rfind("end ", 0) == 0 && l_record.find(" success") == std::string::npos)
        return false;
    return p_run.exitCode == 0;
  }

  std::vector<Edit> a_edits = [] {
    std::vector<Edit> l_edits = createPipelineEdits();
    for (Edit const& l_edit : stretchEdits()) l_edits.push_back(l_edit);
    for (Edit const& l_edit : insertionEdits()) l_edits.push_back(l_edit);
    for (Edit const& l_edit : changeEdits()) l_edits.push_back(l_edit);
    for (Edit const& l_edit : slideEdits()) l_edits.push_back(l_edit);
    for (Edit const& l_edit : rotateEdits()) l_edits.push_back(l_edit);
    for (Edit const& l_edit : drawAxesEdits()) l_edits.push_back(l_edit);
    for (Edit const& l_edit : replaceDiametersEdits()) l_edits.push_back(l_edit);
    return l_edits;
  }();
  std::vector<std::string> a_faults;  // "when: fault"
  std::string a_transcript;           // the scripts run by steps
  std::size_t a_steps = 0;
  std::size_t a_done = 0;  // successful edits not undone

 private:
  Run a_run;
  Snapshot a_snapshot;
  std::vector<std::string> a_lines;  // of the last check
  std::mt19937 a_random;
};

}  // namespace twtest
