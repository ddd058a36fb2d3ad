// Pipelines drawn through the twhost program with the plug-in and its probe on copies of the sample
// catalog (long-radius elbows by default, as the designer's profile has them), wherever they lie:
// a drawing moved by any offset up to a million millimetres gives the same network moved (kinds,
// classes, sizes, links; coordinates within the model's tolerance); typed whole numbers along the
// axes give exact points and directions; a plant a kilometre across is drawn and joined whole.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "sample.h"

namespace drawing_translation_test {

namespace fs = boost::filesystem;

typedef std::array<double, 3> Offset;

// The designer's profile: long-radius butt-welding elbows are the default elbow class.
std::string const g_profile =
    "[Tubewright]\nAngleElementDefaultClass : string = "
    "\"TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40\"\n";

std::string const g_draw80 = "-_TW_CreatePipeline NominalDiameter DN80 Pipes \"ASME/Sch40\" ";

// A drawing: commands whose points are typed as "x,y,z" tokens; each runs in a new model whose
// current layer is the piping root.
struct Drawing {
  char const* name;
  std::string script;
};

// Straight runs, turns in the plane and out of it, pipelines beside and from one another. New
// rows go at the end.
std::vector<Drawing> const g_drawings = {
    {"a straight run", g_draw80 + "0,0,0 3000,0,0 _Enter\n"},
    {"one turn in the plane", g_draw80 + "0,0,0 2000,0,0 2000,1000,0 _Enter\n"},
    {"turns in the plane and out of it",
     g_draw80 + "0,0,0 2000,0,0 2000,1500,0 2000,1500,1200 -1000,1500,1200 _Enter\n"},
    {"a turn at 45 degrees", g_draw80 + "0,0,0 2000,0,0 3000,1000,0 _Enter\n"},
    {"two pipelines of two legs, the second 3 m beside the first",
     g_draw80 + "0,0,0 2000,0,0 2000,1000,0 _Enter\n" + g_draw80 +
         "0,3000,0 2000,3000,0 2000,4000,0 _Enter\n"},
    {"a pipeline continuing another's free end",
     g_draw80 + "0,0,0 2000,0,0 _Enter\n" + g_draw80 + "2000,0,0 3000,0,0 3000,2000,0 _Enter\n"},
    {"a branch ending on a tapping of a header",
     g_draw80 + "0,0,0 4000,0,0 _Enter\n" +
         "-_TW_CreatePipeline NominalDiameter DN50 Pipes \"ASME/Sch40\" 2000,2000,1000 "
         "2000,2000,0 2000,1000,0 2000,0,0\n"},
    {"closing head-on onto a pipe's free end", g_draw80 + "0,0,0 3000,0,0 _Enter\n" + g_draw80 +
                                                   "3000,2000,0 5000,2000,0 5000,0,0 3000,0,0\n"},
    {"closing at an angle onto a pipe's free end",
     g_draw80 + "0,0,0 3000,0,0 _Enter\n" + g_draw80 + "5000,3000,0 5000,1000,0 3000,0,0\n"},
    {"a branch ending on a tee's free end after a turn",
     g_draw80 + "0,0,0 6000,0,0 _Enter\n" +
         "-_TW_AddComponent 3000,0,0 \"Tees/Reducing\" ChangeComponent 3000,0,0\n"
         "-_TW_CreatePipeline NominalDiameter DN50 Pipes \"ASME/Sch40\" 1000,2500,0 3086,2500,0 "
         "3086,83,0\n"},
};

Offset const g_offsets[] = {{153000, 0, 0}, {0, 153000, 0}, {0, 0, 153000},
                            {1e6, 0, 0},    {0, 1e6, 0},    {0, 0, 1e6}};

std::string number(double p_value) {
  char l_buffer[32];
  return std::string(l_buffer, std::to_chars(l_buffer, l_buffer + sizeof l_buffer, p_value).ptr);
}

// The script with every point token "x,y,z" moved by the offset.
std::string moved(std::string const& p_script, Offset const& p_offset) {
  std::string l_out;
  std::size_t l_at = 0;
  while (l_at < p_script.size()) {
    std::size_t const l_end = std::min(p_script.find_first_of(" \n", l_at), p_script.size());
    std::string const l_token = p_script.substr(l_at, l_end - l_at);
    std::array<double, 3> l_point{};
    std::size_t l_read = 0, l_count = 0;
    while (l_count < 3 && l_read < l_token.size()) {
      char const* const l_from = l_token.data() + l_read;
      std::from_chars_result const l_result =
          std::from_chars(l_from, l_token.data() + l_token.size(), l_point[l_count]);
      if (l_result.ec != std::errc() || l_result.ptr == l_from) break;
      l_read = static_cast<std::size_t>(l_result.ptr - l_token.data());
      ++l_count;
      if (l_count < 3 && (l_read >= l_token.size() || l_token[l_read] != ',')) break;
      ++l_read;
    }
    if (l_count == 3 && l_read >= l_token.size())
      l_out += number(l_point[0] + p_offset[0]) + "," + number(l_point[1] + p_offset[1]) + "," +
               number(l_point[2] + p_offset[2]);
    else
      l_out += l_token;
    if (l_end < p_script.size()) l_out += p_script[l_end];
    l_at = l_end + 1;
  }
  return l_out;
}

// What one drawing left: the outcomes of its commands, what is wrong with its network (as the
// probe prints it, six significant digits), and its network's numbered lines (numbers whole).
struct Drawn {
  std::vector<std::string> outcomes;
  std::vector<std::string> faults;
  std::vector<std::string> network;
};

// The drawings, each in a new model, in one twhost run on a fresh copy of the sample catalog;
// p_status gets the run's exit status, p_errors its stderr.
std::vector<Drawn> drawnAll(std::vector<Drawing> const& p_drawings, Offset const& p_offset,
                            int& p_status, std::string& p_errors) {
  std::string l_script;
  for (Drawing const& l_drawing : p_drawings)
    l_script += twtest::g_newPipingModel + "@echo \"drawing\"\n" +
                moved(l_drawing.script, p_offset) + twtest::g_networkScript +
                "@echo \"whole\"\n-PF_Digits 0\n" + twtest::g_networkScript + "-PF_Digits 6\n";
  fs::path const l_catalog = twtest::copySample();
  fs::create_directories(l_catalog / "home");
  std::ofstream((l_catalog / "home" / "profile.txt").string()) << g_profile;
  std::string const l_transcript =
      twtest::runTwhost(l_catalog, l_script, "", p_status, "", &p_errors);
  boost::system::error_code l_error;
  fs::remove_all(l_catalog, l_error);

  std::vector<Drawn> l_drawn;
  std::vector<std::string> l_printed;
  auto const l_close = [&] {
    if (!l_drawn.empty())
      l_drawn.back().network = twtest::networkLines(l_printed, twtest::g_checkedPrefixes);
    l_printed.clear();
  };
  auto const l_faults = [&] {
    l_drawn.back().faults =
        twtest::networkFaults(twtest::networkLines(l_printed, twtest::g_checkedPrefixes));
    l_printed.clear();
  };
  std::size_t l_at = 0;
  while (l_at < l_transcript.size()) {
    std::size_t const l_end = std::min(l_transcript.find('\n', l_at), l_transcript.size());
    std::string const l_line = l_transcript.substr(l_at, l_end - l_at);
    l_at = l_end + 1;
    if (l_line == "note \"drawing\"") {
      l_close();
      l_drawn.emplace_back();
    } else if (l_drawn.empty()) {
      continue;
    } else if (l_line == "note \"whole\"") {
      l_faults();
    } else if (l_line.rfind("end TW_CreatePipeline ", 0) == 0) {
      l_drawn.back().outcomes.push_back(l_line);
    } else if (l_line.rfind("print \"", 0) == 0) {
      std::string const l_text = l_line.substr(7, l_line.size() - 8);
      bool l_kept = l_text.rfind("element ", 0) == 0 || l_text.rfind("  cc ", 0) == 0;
      for (std::string const& l_prefix : twtest::g_checkedPrefixes)
        l_kept = l_kept || l_text.rfind(l_prefix, 0) == 0;
      if (l_kept) l_printed.push_back(l_text);
    }
  }
  l_close();
  return l_drawn;
}

// A line's text with its numbers left out, and its numbers: those of a point "(x,y,z)" with the
// index of their coordinate, the others with -1.
struct Numbers {
  std::string text;
  std::vector<std::pair<double, int>> values;
};

Numbers numbersOf(std::string const& p_line) {
  Numbers l_numbers;
  int l_coordinate = -1;
  for (std::size_t l_at = 0; l_at < p_line.size();) {
    char const l_char = p_line[l_at];
    char const l_before = l_at == 0 ? ' ' : p_line[l_at - 1];
    bool const l_starts = (std::isdigit(static_cast<unsigned char>(l_char)) ||
                           (l_char == '-' && l_at + 1 < p_line.size() &&
                            std::isdigit(static_cast<unsigned char>(p_line[l_at + 1])))) &&
                          !std::isalnum(static_cast<unsigned char>(l_before)) && l_before != '#';
    if (l_starts) {
      double l_value = 0;
      std::from_chars_result const l_result =
          std::from_chars(p_line.data() + l_at, p_line.data() + p_line.size(), l_value);
      l_numbers.values.emplace_back(l_value, l_coordinate);
      l_numbers.text += '?';
      l_at = static_cast<std::size_t>(l_result.ptr - p_line.data());
      continue;
    }
    if (l_char == '(') l_coordinate = 0;
    if (l_char == ',' && l_coordinate >= 0) ++l_coordinate;
    if (l_char == ')') l_coordinate = -1;
    l_numbers.text += l_char;
    ++l_at;
  }
  return l_numbers;
}

// Whether the line of the moved drawing is the line of the drawing moved: the same text, each
// number within the model's tolerance of the first one's (a point's coordinate moved back).
::testing::AssertionResult sameMoved(std::string const& p_line, std::string const& p_moved,
                                     Offset const& p_offset) {
  double const l_tolerance = 1e-3;
  Numbers const l_first = numbersOf(p_line), l_second = numbersOf(p_moved);
  bool l_same = l_first.text == l_second.text && l_first.values.size() == l_second.values.size();
  for (std::size_t l_i = 0; l_same && l_i < l_first.values.size(); ++l_i) {
    int const l_index = l_second.values[l_i].second;
    double const l_back = l_second.values[l_i].first - (l_index >= 0 ? p_offset[l_index] : 0.);
    l_same = std::fabs(l_back - l_first.values[l_i].first) <= l_tolerance;
  }
  if (l_same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\n  " << p_line << "\n  " << p_moved;
}

std::string joined(std::vector<std::string> const& p_lines) {
  std::string l_text;
  for (std::string const& l_line : p_lines) l_text += l_line + "\n";
  return l_text;
}

// Every drawing moved by every offset gives its network moved, each command ending as it did.
TEST(DrawingTranslation, MovedDrawingsGiveTheirNetworksMoved) {
  int l_status = -1;
  std::string l_errors;
  std::vector<Drawn> const l_here = drawnAll(g_drawings, Offset{0, 0, 0}, l_status, l_errors);
  ASSERT_EQ(l_status, 0) << l_errors;
  ASSERT_EQ(l_here.size(), g_drawings.size());
  for (std::size_t l_d = 0; l_d < g_drawings.size(); ++l_d) {
    SCOPED_TRACE(g_drawings[l_d].name);
    EXPECT_EQ(l_here[l_d].faults, std::vector<std::string>{});
    for (std::string const& l_outcome : l_here[l_d].outcomes)
      EXPECT_EQ(l_outcome, "end TW_CreatePipeline success");
  }
  for (Offset const& l_offset : g_offsets) {
    SCOPED_TRACE("moved by " + number(l_offset[0]) + "," + number(l_offset[1]) + "," +
                 number(l_offset[2]));
    std::vector<Drawn> const l_there = drawnAll(g_drawings, l_offset, l_status, l_errors);
    EXPECT_EQ(l_status, 0) << l_errors;
    ASSERT_EQ(l_there.size(), g_drawings.size());
    for (std::size_t l_d = 0; l_d < g_drawings.size(); ++l_d) {
      SCOPED_TRACE(g_drawings[l_d].name);
      EXPECT_EQ(l_there[l_d].outcomes, l_here[l_d].outcomes);
      EXPECT_EQ(l_there[l_d].faults, std::vector<std::string>{});
      std::vector<std::string> const& l_lines = l_here[l_d].network;
      std::vector<std::string> const& l_moved = l_there[l_d].network;
      ASSERT_EQ(l_moved.size(), l_lines.size()) << joined(l_lines) << "moved:\n" << joined(l_moved);
      for (std::size_t l_i = 0; l_i < l_lines.size(); ++l_i)
        EXPECT_TRUE(sameMoved(l_lines[l_i], l_moved[l_i], l_offset));
    }
  }
}

// What a designer met: a pipeline 153 m from the first one is drawn like the first; typed whole
// numbers along the axes give circles exactly there, facing exactly along the axes, near the
// origin and a kilometre away, and the trace writes the points as typed (no rounding's noise).
TEST(DrawingTranslation, FarFromTheFirstAndAlongTheAxes) {
  struct Row {
    char const* name;
    std::string script;
    std::vector<std::string> network;  // numbered, numbers whole
  };
  Row const l_rows[] = {
      {"a second pipeline 153 m from the first",
       g_draw80 + "0,0,0 2000,0,0 2000,1000,0 _Enter\n" + g_draw80 +
           "0,153000,0 2000,153000,0 2000,154000,0 _Enter\n",
       {"element #1 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND80 free",
        "  cc 1 (1885.7,0,0)[1,0,0] ND80 #2 0", "element #2 elbow layer 1",
        "  cc 0 (1885.7,0,0)[-1,0,0] ND80 #1 1", "  cc 1 (2000,114.3,0)[0,1,0] ND80 #3 0",
        "element #3 pipe layer 1", "  cc 0 (2000,114.3,0)[0,-1,0] ND80 #2 1",
        "  cc 1 (2000,1000,0)[0,1,0] ND80 free", "element #4 pipe layer 1",
        "  cc 0 (0,153000,0)[-1,0,0] ND80 free", "  cc 1 (1885.7,153000,0)[1,0,0] ND80 #5 0",
        "element #5 elbow layer 1", "  cc 0 (1885.7,153000,0)[-1,0,0] ND80 #4 1",
        "  cc 1 (2000,153114.3,0)[0,1,0] ND80 #6 0", "element #6 pipe layer 1",
        "  cc 0 (2000,153114.3,0)[0,-1,0] ND80 #5 1", "  cc 1 (2000,154000,0)[0,1,0] ND80 free"}},
      {"along x, y and z a kilometre away",
       g_draw80 + "1000000,1000000,1000000 1002000,1000000,1000000 1002000,1001000,1000000 "
                  "1002000,1001000,1001500 _Enter\n",
       {"element #1 pipe layer 1", "  cc 0 (1e+06,1e+06,1e+06)[-1,0,0] ND80 free",
        "  cc 1 (1001885.7,1e+06,1e+06)[1,0,0] ND80 #2 0", "element #2 elbow layer 1",
        "  cc 0 (1001885.7,1e+06,1e+06)[-1,0,0] ND80 #1 1",
        "  cc 1 (1002000,1000114.3,1e+06)[0,1,0] ND80 #3 0", "element #3 pipe layer 1",
        "  cc 0 (1002000,1000114.3,1e+06)[0,-1,0] ND80 #2 1",
        "  cc 1 (1002000,1000885.7,1e+06)[0,1,0] ND80 #4 0", "element #4 elbow layer 1",
        "  cc 0 (1002000,1000885.7,1e+06)[0,-1,0] ND80 #3 1",
        "  cc 1 (1002000,1001000,1000114.3)[0,0,1] ND80 #5 0", "element #5 pipe layer 1",
        "  cc 0 (1002000,1001000,1000114.3)[0,0,-1] ND80 #4 1",
        "  cc 1 (1002000,1001000,1001500)[0,0,1] ND80 free"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fs::path const l_catalog = twtest::copySample();
    fs::create_directories(l_catalog / "home");
    std::ofstream((l_catalog / "home" / "profile.txt").string()) << g_profile;
    int l_status = -1;
    std::string l_errors;
    std::string const l_transcript = twtest::runTwhost(
        l_catalog, twtest::g_newPipingModel + "-PF_Digits 0\n" + l_row.script + "-PF_Network\n", "",
        l_status, "", &l_errors);
    std::string const l_trace = twtest::fileText(l_catalog / "trace.log");
    boost::system::error_code l_error;
    fs::remove_all(l_catalog, l_error);
    EXPECT_EQ(l_status, 0) << l_errors;
    std::vector<std::string> l_printed;
    for (std::size_t l_at = 0; l_at < l_transcript.size();) {
      std::size_t const l_end = std::min(l_transcript.find('\n', l_at), l_transcript.size());
      std::string const l_line = l_transcript.substr(l_at, l_end - l_at);
      l_at = l_end + 1;
      if (l_line.rfind("print \"", 0) == 0)
        l_printed.push_back(l_line.substr(7, l_line.size() - 8));
    }
    EXPECT_EQ(twtest::networkLines(l_printed), l_row.network);
    // No number of the trace's points and arcs is a rounding's noise.
    for (std::size_t l_at = 0; l_at < l_trace.size();) {
      std::size_t const l_end = std::min(l_trace.find('\n', l_at), l_trace.size());
      std::string const l_line = l_trace.substr(l_at, l_end - l_at);
      l_at = l_end + 1;
      if (l_line.rfind("AddPoint ", 0) == 0 || l_line.rfind("Arc: ", 0) == 0) {
        EXPECT_EQ(l_line.find("e-"), std::string::npos) << l_line;
        EXPECT_EQ(l_line.find("-0,"), std::string::npos) << l_line;
        EXPECT_EQ(l_line.find("-0]"), std::string::npos) << l_line;
      }
    }
  }
}

// The joined circles of numbered network lines (numbers whole) that do not name each other back,
// lie apart by more than the model's tolerance, do not face each other or differ in size.
std::vector<std::string> misjoined(std::vector<std::string> const& p_lines) {
  struct End {
    std::array<double, 3> centre, normal;
    std::string size, partner;
  };
  std::map<std::string, End> l_ends;
  std::string l_element;
  for (std::string const& l_line : p_lines) {
    if (l_line.rfind("element ", 0) == 0) {
      l_element = l_line.substr(8, l_line.find(' ', 8) - 8);
      continue;
    }
    if (l_line.rfind("  cc ", 0) != 0) continue;
    std::istringstream l_in(l_line.substr(5));
    std::string l_index, l_geometry, l_size, l_partner, l_partnerIndex;
    l_in >> l_index >> l_geometry >> l_size >> l_partner >> l_partnerIndex;
    for (char& l_char : l_geometry)
      if (l_char == '(' || l_char == ')' || l_char == '[' || l_char == ']' || l_char == ',')
        l_char = ' ';
    End l_end;
    std::istringstream l_numbers(l_geometry);
    for (double& l_value : l_end.centre) l_numbers >> l_value;
    for (double& l_value : l_end.normal) l_numbers >> l_value;
    l_end.size = l_size;
    l_end.partner = l_partner == "free" ? "" : l_partner + " " + l_partnerIndex;
    l_ends[l_element + " " + l_index] = l_end;
  }
  std::vector<std::string> l_faults;
  for (auto const& l_entry : l_ends) {
    End const& l_end = l_entry.second;
    if (l_end.partner.empty()) continue;
    auto const l_it = l_ends.find(l_end.partner);
    bool l_good = l_it != l_ends.end() && l_it->second.partner == l_entry.first &&
                  l_it->second.size == l_end.size;
    for (std::size_t l_i = 0; l_good && l_i < 3; ++l_i)
      l_good = std::fabs(l_it->second.centre[l_i] - l_end.centre[l_i]) <= 1e-3 &&
               std::fabs(l_it->second.normal[l_i] + l_end.normal[l_i]) <= 1e-9;
    if (!l_good) l_faults.push_back(l_entry.first + " - " + l_end.partner);
  }
  return l_faults;
}

// A plant a kilometre across: a DN 80 header of 1 km along x, then 200 DN 50 pipelines of four
// legs spread over the square (up, across, down, to the header), each ending on a tapping of the
// header, with every snap allowed: each one is drawn and joined, in one run.
TEST(DrawingTranslation, PlantOfTwoHundredPipelinesOverAKilometre) {
  int const l_count = 200;
  std::string l_script = twtest::g_newPipingModel + g_draw80 + "0,0,0 1000000,0,0 _Enter\n";
  for (int l_i = 0; l_i < l_count; ++l_i) {
    std::string const l_x = number(2500. + 5000. * l_i), l_x2 = number(4500. + 5000. * l_i);
    std::string const l_y = number(5000. * (1 + (l_i * 37) % 199));
    l_script += "-_TW_CreatePipeline NominalDiameter DN50 Pipes \"ASME/Sch40\" " + l_x2 + "," +
                l_y + ",0 " + l_x2 + "," + l_y + ",2000 " + l_x + "," + l_y + ",2000 " + l_x + "," +
                l_y + ",0 " + l_x + ",0,0\n";
  }
  l_script += "-PF_Digits 0\n-PF_Network\n";
  fs::path const l_catalog = twtest::copySample();
  fs::create_directories(l_catalog / "home");
  std::ofstream((l_catalog / "home" / "profile.txt").string()) << g_profile;
  int l_status = -1;
  std::string l_errors;
  std::string const l_transcript =
      twtest::runTwhost(l_catalog, l_script, "", l_status, "", &l_errors);
  boost::system::error_code l_error;
  fs::remove_all(l_catalog, l_error);
  EXPECT_EQ(l_status, 0) << l_errors;
  EXPECT_EQ(l_errors, "");
  std::vector<std::string> l_printed;
  std::size_t l_successes = 0;
  std::size_t l_at = 0;
  while (l_at < l_transcript.size()) {
    std::size_t const l_end = std::min(l_transcript.find('\n', l_at), l_transcript.size());
    std::string const l_line = l_transcript.substr(l_at, l_end - l_at);
    l_at = l_end + 1;
    if (l_line == "end TW_CreatePipeline success") ++l_successes;
    if (l_line.rfind("print \"", 0) == 0) l_printed.push_back(l_line.substr(7, l_line.size() - 8));
  }
  EXPECT_EQ(l_successes, static_cast<std::size_t>(l_count + 1));
  std::vector<std::string> const l_network = twtest::networkLines(l_printed);
  EXPECT_EQ(misjoined(l_network), std::vector<std::string>{});
  // Per pipeline: four pipes, three elbows and the tee that splits the header once more.
  std::map<std::string, std::size_t> l_kinds;
  std::size_t l_free = 0;
  for (std::string const& l_line : l_network) {
    if (l_line.rfind("element ", 0) == 0)
      ++l_kinds[l_line.substr(0, l_line.find(" layer ")).substr(l_line.find(' ', 8) + 1)];
    if (l_line.rfind("  cc ", 0) == 0 && l_line.find(" free") != std::string::npos) ++l_free;
  }
  EXPECT_EQ(l_kinds,
            (std::map<std::string, std::size_t>{{"pipe", 4 * l_count + l_count + 1},
                                                {"elbow", 3 * l_count},
                                                {"component", static_cast<std::size_t>(l_count)}}));
  // The two ends of the header and the first end of every pipeline.
  EXPECT_EQ(l_free, static_cast<std::size_t>(l_count + 2));
}

}  // namespace drawing_translation_test
