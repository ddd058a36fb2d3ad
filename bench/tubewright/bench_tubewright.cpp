// The piping standards against bare baselines in the same program:
//   - a pipe-classes file of 250 classes x 20 sizes in categories against its bare xml::readFile;
//   - a CSV table of 10^5 lines against reading it and splitting each line with one expression;
//   - save and open of 10^4 pipe references over 20 classes against the bare archive write and
//     read of the same chunks and bytes;
//   - save and open of the data of 10^4 elbows over 20 curvature-factor classes against the bare
//     archive write and read of the same chunks and bytes (the elbow chunks alone, and the whole
//     tree of chunks, nested ones included), and by turns against both;
//   - discrete candidates at a 1-degree step with 10 angles against a bare loop over the same
//     directions.

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>
#include <boost/make_shared.hpp>
#include <boost/regex.hpp>

#include <platform/on/archive.h>
#include <platform/rhino.h>

#include "AngleValues.h"
#include "common/io/Chunk.h"
#include "common/xml/File.h"
#include "elbow/CurvatureFactorClass.h"
#include "elbow/DirectionController.h"
#include "elbow/io/CurvatureCurvedPipe.h"
#include "elbow/io/UsedCurvatureClasses.h"
#include "hostkit/Doc.h"
#include "info/ElbowInfo.h"
#include "nominalSize/Units.h"
#include "nominalSize/io/UsedKeys.h"
#include "pipe/Class.h"
#include "pipe/io/Pipe.h"
#include "pipe/io/UsedPipes.h"
#include "tracekit/File.h"

#include "../../tests/tubewright/elbow_support.h"
#include "../support/bareArchive.h"
#include "../support/paired.h"

namespace {

namespace fs = boost::filesystem;
using pipingStandard::pipe::Class;
// Each save or open pass below installs a fresh WrittenData or ReadData_ here before its first
// record and resets it after the last, so no pass finds what an earlier one recorded.
typedef io::UsedCatalogData<pipingStandard::pipe::Pipe*> Used;

// Has to stay a multiple of ten: classesFile() writes g_classes / 10 classes into each of its ten
// categories, while the item counts use g_classes * g_sizes, 250 * 20 = 5000.
constexpr int g_classes = 250;
constexpr unsigned g_sizes = 20;
// Serves both as the line count of the CSV table and as the largest DN that folder() registers, so
// each table line names a known size. Change one use and the other has to follow.
constexpr unsigned g_lines = 100000;
// Spread over 20 classes of 20 sizes, these hit 400 different pipes, each 25 times, so the records
// are mostly repeats of pipes already written.
constexpr int g_references = 10000;
constexpr int g_referenceClasses = 20;

// A folder for the files and the trace; the sizes DN 1..10^5.
fs::path const& folder() {
  // The static runs the lambda on the first call only. Code that looks up sizes calls folder()
  // first for this side effect, even where it has no use for the path.
  static fs::path const l_folder = [] {
    fs::path const l_path = fs::temp_directory_path() / fs::unique_path("tw-bench-%%%%-%%%%");
    fs::create_directories(l_path);
    logging::trace::File::a_Path = l_path;
    nominalSize::Key::Clear_Instances();
    // The temporaries are dropped at once; constructing a Key from a DN and an NPS is what lets
    // dn() find it later through Get_Instance.
    for (unsigned l_dn = 1; l_dn <= g_lines; ++l_dn)
      nominalSize::Key(nominalSize::DN(l_dn), nominalSize::NPS(l_dn));
    nominalSize::Units::NotifyUnitChange();
    return l_path;
  }();
  return l_folder;
}

// Finds a size only among the registered keys, so folder() must have run before the first call.
nominalSize::Key dn(unsigned p) { return nominalSize::Key::Get_Instance(nominalSize::DN(p)); }

// 250 classes of 20 items, ten categories of 25 classes.
fs::path const& classesFile() {
  static fs::path const l_file = [] {
    // Calling folder() here also registers the sizes that the loader needs for the DN values
    // written below.
    fs::path const l_path = folder() / "pipe-classes.xml";
    std::ofstream l_out(l_path.string());
    l_out << "<pipe-classes>\n";
    for (int l_category = 0; l_category < 10; ++l_category) {
      l_out << "<category name='C" << l_category << "' OD-unit='mm' thickness-unit='mm'>\n";
      // The names P0 to P24 come back in each category, so a class is identified by category and
      // name together.
      for (int l_class = 0; l_class < g_classes / 10; ++l_class) {
        l_out << " <pipe-class name='P" << l_class << "'>\n";
        // The decimals are appended as text to whole numbers: size 3 gives DN 30, OD 36.3 and
        // thickness 4.2 (1 + 3 % 4), size 4 gives DN 40, OD 48.3 and thickness 1.2.
        for (unsigned l_size = 1; l_size <= g_sizes; ++l_size)
          l_out << "  <item DN='" << 10 * l_size << "' OD='" << 12 * l_size << ".3' thickness='"
                << 1 + l_size % 4 << ".2'/>\n";
        l_out << " </pipe-class>\n";
      }
      l_out << "</category>\n";
    }
    l_out << "</pipe-classes>\n";
    // l_out is closed when the lambda returns, so the file is complete on disk before a caller
    // gets the path.
    return l_path;
  }();
  return l_file;
}

void LoadPipeClassesFile(benchmark::State& p_state) {
  // Fetched ahead of the loop so that writing the file on first use is not timed.
  fs::path const& l_file = classesFile();
  for (auto _ : p_state) {
    pipingStandard::pipe::io::loadPipeClassesFile(l_file);
    p_state.PauseTiming();
    // Emptied outside the timing, so each round loads into an empty registry and the cost of
    // destroying the classes stays out of the result.
    Class::Registry::Clear_Instances();
    p_state.ResumeTiming();
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_classes * g_sizes);
}

void BareXmlReadFile(benchmark::State& p_state) {
  fs::path const& l_file = classesFile();
  // Only reads the XML and builds no classes; the difference from LoadPipeClassesFile on the same
  // file is what the piping model adds.
  for (auto _ : p_state) benchmark::DoNotOptimize(xml::readFile(l_file, L"pipe-classes"));
  p_state.SetItemsProcessed(p_state.iterations() * g_classes * g_sizes);
}

// One class whose pipes come from a table of 10^5 lines, CR LF.
fs::path const& tableFile() {
  static fs::path const l_file = [] {
    fs::path const l_table = folder() / "table.csv";
    // Binary mode keeps the line ends exactly as written below, whatever the platform does to text
    // files.
    std::ofstream l_out(l_table.string(), std::ios::binary);
    // DN 8 becomes the line "8;12;1.1": 1.5 * 8, then 0.1 + 8 % 7.
    for (unsigned l_dn = 1; l_dn <= g_lines; ++l_dn)
      l_out << l_dn << ';' << 1.5 * l_dn << ';' << 0.1 + l_dn % 7 << "\r\n";
    fs::path const l_path = folder() / "table.xml";
    // The temporary stream closes at the end of this statement. The import path is relative, and
    // table.csv lies in the same folder as this file.
    std::ofstream(l_path.string())
        << "<pipe-classes><pipe-class name='T' OD-unit='mm' thickness-unit='mm'>"
           "<import-csv path='table.csv' separator=';'><DN/><OD/><thickness/></import-csv>"
           "</pipe-class></pipe-classes>\n";
    return l_path;
  }();
  return l_file;
}

void ImportCsv(benchmark::State& p_state) {
  fs::path const& l_file = tableFile();
  for (auto _ : p_state) {
    pipingStandard::pipe::io::loadPipeClassesFile(l_file);
    p_state.PauseTiming();
    // Without this the next round would import class T into a registry that already holds it.
    Class::Registry::Clear_Instances();
    p_state.ResumeTiming();
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_lines);
}

void BareReadAndSplit(benchmark::State& p_state) {
  // Called only to have table.csv written; the XML path it returns is not needed here.
  tableFile();
  fs::path const l_table = folder() / "table.csv";
  // Compiled once outside the loop, so the rounds pay for matching but not for building the
  // expression.
  boost::wregex const l_separator(L";");
  for (auto _ : p_state) {
    std::ifstream l_in(l_table.string(), std::ios::binary);
    std::string l_line;
    std::size_t l_fields = 0;
    while (std::getline(l_in, l_line)) {
      // The stream is binary and getline stops at the LF, so the CR is still at the end of the
      // line and would otherwise become part of the last field.
      if (!l_line.empty() && l_line.back() == '\r') l_line.pop_back();
      // Widening character by character is enough because the table holds only ASCII digits,
      // points and semicolons.
      std::wstring const l_wide(l_line.begin(), l_line.end());
      // Submatch -1 yields the pieces between the separators, so "8;12;1.1" counts as three
      // fields.
      for (boost::wsregex_token_iterator l_it(l_wide.begin(), l_wide.end(), l_separator, -1), l_end;
           l_it != l_end; ++l_it)
        ++l_fields;
    }
    // The count is the only result of the splitting; using it keeps the optimiser from dropping
    // the work.
    benchmark::DoNotOptimize(l_fields);
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_lines);
}

// 20 classes of 20 sizes; 10^4 references spread over them.
std::vector<pipingStandard::pipe::Pipe*> const& references() {
  static std::vector<pipingStandard::pipe::Pipe*> l_pipes;
  folder();
  // The pipes belong to classes in the registry, which other benchmarks clear. The kept pointers
  // are therefore returned only while the registry holds the expected 20 classes; after a clear,
  // everything is built anew.
  if (!l_pipes.empty() && Class::Registry::Get_Instances().size() == g_referenceClasses)
    return l_pipes;
  Class::Registry::Clear_Instances();
  l_pipes.clear();
  std::vector<Class*> l_classes;
  for (int l_class = 0; l_class < g_referenceClasses; ++l_class) {
    // Creating a Class also enters it in the registry: the size test above and the loop in
    // elbows() both find these classes there.
    l_classes.push_back(new Class(L"R" + std::to_wstring(l_class)));
    for (unsigned l_size = 1; l_size <= g_sizes; ++l_size) {
      using boost::units::si::meters;
      // The three lengths agree with each other: for size 5 they are 0.06 m outside, 0.054 m
      // inside and a wall of 0.003 m, and 0.06 - 2 * 0.003 = 0.054.
      double const l_od = 0.012 * l_size;
      l_classes.back()
          ->add(dn(10 * l_size),
                nominalSize::PipeDiameter(l_od * meters, 0.9 * l_od * meters, 0.05 * l_od * meters))
          .set_attributeValue(L"note", L"n" + std::to_wstring(l_size));
    }
  }
  // The class changes at each step and the size after every 20: reference 437 takes class 437 % 20
  // = 17 and size 1 + 21 % 20 = 2, so DN 20 of R17. The pattern repeats after 400.
  for (int l_i = 0; l_i < g_references; ++l_i) {
    Class* const l_class = l_classes[l_i % g_referenceClasses];
    // get() hands out a const pipe, while the archive and the Used data work with plain Pipe
    // pointers.
    l_pipes.push_back(const_cast<pipingStandard::pipe::Pipe*>(
        &l_class->get(dn(10 * (1 + (l_i / g_referenceClasses) % g_sizes)))));
  }
  return l_pipes;
}

std::vector<unsigned char> saveReferences() {
  // Must be in place before the first pipe is written and stay until the last, since all the
  // references of one save share it.
  Used::WrittenData() = boost::make_shared<Used::WrittenMap>();
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  for (pipingStandard::pipe::Pipe* l_pipe : references()) {
    // Lives until the end of the loop body, so each reference gets one top-level chunk of its own;
    // the reading loop and the bare rounds count on one chunk per reference.
    io::WriteChunk const l_chunk(l_out, io::Version(1, 0));
    l_out.write(l_pipe);
  }
  Used::WrittenData().reset();
  return l_archive.takeBytes();
}

void SavePipeReferences(benchmark::State& p_state) {
  // Builds the classes and pointers untimed; otherwise the first saveReferences() would do it
  // inside the loop.
  references();
  for (auto _ : p_state) benchmark::DoNotOptimize(saveReferences());
  p_state.SetItemsProcessed(p_state.iterations() * g_references);
}

void OpenPipeReferences(benchmark::State& p_state) {
  // Besides the bytes, this leaves the 20 classes in the registry for the references to be read
  // against.
  std::vector<unsigned char> const l_bytes = saveReferences();
  pipingStandard::pipe::Pipe* l_pipe = nullptr;
  for (auto _ : p_state) {
    // Made new in each round, so that every round pays for the first sight of each pipe as well as
    // for the repeats.
    Used::ReadData_() = boost::make_shared<Used::ReadData>();
    pf::MemoryArchive l_archive(l_bytes.data(), l_bytes.size());
    io::ReadBinaryArchive l_in(l_archive);
    for (int l_i = 0; l_i < g_references; ++l_i) {
      io::ReadChunk const l_chunk(l_in);
      io::Access::Read(l_in, l_pipe);
    }
    Used::ReadData_().reset();
  }
  benchmark::DoNotOptimize(l_pipe);
  p_state.SetItemsProcessed(p_state.iterations() * g_references);
}

// The bare rounds write and read the same top-level chunks and bytes through the archive.
void BareArchiveWrite(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = saveReferences();
  benchBare::writeChunks(p_state, benchBare::payloads(l_bytes), l_bytes);
}

void BareArchiveRead(benchmark::State& p_state) {
  // The chunk count equals g_references because saveReferences() opens one top-level chunk per
  // reference.
  benchBare::readChunks(p_state, saveReferences(), g_references);
}

typedef io::UsedCatalogData<nominalSize::Key> UsedSizes;
typedef io::UsedCatalogData<pipingStandard::elbow::CurvatureClass*> UsedClasses;
typedef io::UsedCatalogData<tw::elbow::io::CurvedPipePtr> UsedCurvedPipes;

// One curvature-factor class on each of the 20 reference classes; 10^4 elbows over their bends.
std::vector<info::ElbowData> const& elbows() {
  static std::vector<info::ElbowData> l_elbows;
  // Unlike references(), this list is never rebuilt, though its elbows rest on classes in the
  // registry. The elbow benchmarks are registered in one block, and none of them clears the
  // registry after the list is built.
  if (!l_elbows.empty()) return l_elbows;
  references();
  std::vector<tw::elbow::CurvatureFactorClass*> l_classes;
  // references() has just made sure that the registry holds exactly the 20 classes, so the index
  // l_i % g_referenceClasses below stays in range.
  for (auto const& l_entry : Class::Registry::Get_Instances())
    l_classes.push_back(new tw::elbow::CurvatureFactorClass(
        nominalSize::CurvatureFactor(L"R15", 1.5), l_entry.second));
  // Same spread over classes and sizes as in references(); the second value runs from 1 to 10000,
  // so no two elbows are equal.
  for (int l_i = 0; l_i < g_references; ++l_i)
    l_elbows.emplace_back(l_classes[l_i % g_referenceClasses]->curvedPipe(
                              dn(10 * (1 + (l_i / g_referenceClasses) % g_sizes))),
                          1.0 + l_i);
  return l_elbows;
}

// Elbows are saved and opened with the records of a whole-model save and open (sizes, elbow
// classes, curved pipes), as the plug-in's document watcher keeps them.
std::vector<unsigned char> saveElbows() {
  UsedSizes::WrittenData() = boost::make_shared<UsedSizes::WrittenMap>();
  UsedClasses::WrittenData() = boost::make_shared<UsedClasses::WrittenMap>();
  UsedCurvedPipes::WrittenData() = boost::make_shared<UsedCurvedPipes::WrittenMap>();
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  // No chunk is opened here, unlike in saveReferences(): the chunks in the bytes come from
  // ElbowData::write itself.
  for (info::ElbowData const& l_elbow : elbows()) l_elbow.write(l_out);
  UsedSizes::WrittenData().reset();
  UsedClasses::WrittenData().reset();
  UsedCurvedPipes::WrittenData().reset();
  return l_archive.takeBytes();
}

void SaveElbows(benchmark::State& p_state) {
  elbows();
  for (auto _ : p_state) benchmark::DoNotOptimize(saveElbows());
  p_state.SetItemsProcessed(p_state.iterations() * g_references);
}

// The elbows of the bytes read into p_elbow in turn, with the records of a whole-model open.
void openElbows(std::vector<unsigned char> const& p_bytes, info::ElbowData& p_elbow) {
  info::Keys const l_nds;
  UsedSizes::ReadData_() = boost::make_shared<UsedSizes::ReadData>();
  UsedClasses::ReadData_() = boost::make_shared<UsedClasses::ReadData>();
  UsedCurvedPipes::ReadData_() = boost::make_shared<UsedCurvedPipes::ReadData>();
  pf::MemoryArchive l_archive(p_bytes.data(), p_bytes.size());
  io::ReadBinaryArchive l_in(l_archive);
  // Each read overwrites the same p_elbow, so the bytes must hold at least g_references records
  // and only the last elbow remains afterwards.
  for (int l_i = 0; l_i < g_references; ++l_i) p_elbow.read(l_in, l_nds);
  UsedSizes::ReadData_().reset();
  UsedClasses::ReadData_().reset();
  UsedCurvedPipes::ReadData_().reset();
  benchmark::DoNotOptimize(p_elbow.a_tangentLength);
}

void OpenElbows(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = saveElbows();
  // One object for all rounds, which keeps its construction and destruction out of the timing.
  info::ElbowData l_elbow;
  for (auto _ : p_state) openElbows(l_bytes, l_elbow);
  p_state.SetItemsProcessed(p_state.iterations() * g_references);
}

void BareElbowBytesWrite(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = saveElbows();
  benchBare::writeChunks(p_state, benchBare::payloads(l_bytes), l_bytes);
}

void BareElbowBytesRead(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = saveElbows();
  // The number of chunks is taken from the bytes themselves, not assumed to be one per elbow.
  benchBare::readChunks(p_state, l_bytes, benchBare::payloads(l_bytes).size());
}

// The same bytes as the same tree of chunks, the nested ones included.
void BareElbowTreeWrite(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = saveElbows();
  benchBare::writeTree(p_state, benchBare::tree(l_bytes), l_bytes);
}

void BareElbowTreeRead(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = saveElbows();
  benchBare::readTree(p_state, benchBare::tree(l_bytes), l_bytes);
}

// Save and open by turns with the write or read of the same top-level chunks (the counters of
// benchPaired::pairedLoop), then of the same tree of chunks: "tree_ratio", the median ratio of
// the tree to the top-level chunks, is what the archive's nested chunks alone cost;
// "ratio_to_tree", the median ratio of the measured turn to the tree, what the rest costs.
template <class Measured, class Chunks, class Tree>
void elbowsByTurns(benchmark::State& p_state, Measured&& p_measured, Chunks&& p_chunks,
                   Tree&& p_tree) {
  // With 6 ms measured, 2 ms for the chunks and 3 ms for the tree, a pair gives a tree ratio of
  // 1.5 and a ratio to the tree of 2, whose product is the 6 / 2 = 3 against the chunks. This
  // holds within one pair; the medians need not multiply exactly.
  std::vector<double> l_treeRatios, l_toTree;
  double l_measured = 0;
  // The time is also kept in l_measured, because the second callback divides it by the tree's
  // time; the measured turn therefore has to come before it.
  benchPaired::pairedLoop(
      p_state, [&] { return l_measured = benchPaired::seconds(p_measured); },
      [&] {
        double const l_chunks = benchPaired::seconds(p_chunks);
        double const l_tree = benchPaired::seconds(p_tree);
        // A time of zero is recorded as ratio 0 instead of being divided by.
        l_treeRatios.push_back(l_chunks > 0 ? l_tree / l_chunks : 0);
        l_toTree.push_back(l_tree > 0 ? l_measured / l_tree : 0);
        // Only the chunks' time goes back to pairedLoop, so its own ratio is not affected by the
        // tree write or read done in the same turn.
        return l_chunks;
      });
  p_state.counters["tree_ratio"] = benchPaired::median(l_treeRatios);
  p_state.counters["ratio_to_tree"] = benchPaired::median(l_toTree);
}

void SaveElbowsAgainstChunks(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = saveElbows();
  benchBare::Payloads const l_payloads = benchBare::payloads(l_bytes);
  benchBare::Tree const l_tree = benchBare::tree(l_bytes);
  elbowsByTurns(
      p_state, [&] { benchmark::DoNotOptimize(saveElbows()); },
      [&] { benchmark::DoNotOptimize(benchBare::chunksOf(l_payloads)); },
      [&] { benchmark::DoNotOptimize(benchBare::treeBytes(l_tree)); });
  // 1 when both bare writes reproduce the saved bytes exactly, else 0. Compared after the loop, so
  // it costs no measured time; a 0 only shows in the counter and does not stop the row.
  p_state.counters["same_bytes"] =
      benchBare::chunksOf(l_payloads) == l_bytes && benchBare::treeBytes(l_tree) == l_bytes;
}

void OpenElbowsAgainstChunks(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = saveElbows();
  std::size_t const l_chunks = benchBare::payloads(l_bytes).size();
  benchBare::Tree const l_tree = benchBare::tree(l_bytes);
  info::ElbowData l_elbow;
  // Both buffers outlive the rounds, so their memory can be reused; l_plain has its full size from
  // the start.
  benchBare::Bytes l_target, l_plain(l_tree.bytes.size());
  bool l_ok = true;
  elbowsByTurns(
      p_state, [&] { openElbows(l_bytes, l_elbow); },
      [&] { benchBare::readChunksOnce(l_bytes, l_chunks, l_target); },
      [&] { l_ok &= benchBare::readTreeOnce(l_tree, l_bytes, l_plain); });
  if (!l_ok) p_state.SkipWithError("the tree does not read back");
}

// In degrees, and shared by the controller and the bare loop so that both look for the same bends.
std::set<float> const g_angles = {9.f, 18.f, 27.f, 36.f, 45.f, 54.f, 63.f, 72.f, 81.f, 90.f};
double const g_step = M_PI / 180;

void DiscreteCandidates(benchmark::State& p_state) {
  // Registers the sizes, which dn(50) needs when this benchmark is run alone.
  folder();
  Class::Registry::Clear_Instances();
  tw::setAngleValues(g_angles);
  nominalSize::Key const l_key = dn(50);
  // Bends of 100 mm whose elbows only keep their position.
  tubewright_test::TestCurvatureClass l_class(L"B", new Class(L"P"));
  l_class.bend(l_key, 0.1);
  CRhinoDoc l_host;
  hostkit::Doc l_doc(l_host);
  // The vertex lies at the origin and the pipe arrives along +x; BareDirectionLoop uses the same
  // geometry as constants.
  pipingStandard::elbow::PipelineVertex l_vertex{ON_3dPoint(0, 0, 0)};
  deducedVariable::s<ON_3dVector> l_direction{ON_3dVector(1, 0, 0)};
  deducedVariable::s<pipingStandard::elbow::PipelineVertex*> l_vertexCell{&l_vertex};
  deducedVariable::s<double> l_free{1000.0};
  deducedVariable::s<nominalSize::Key> l_keyCell{l_key};
  pipingStandard::elbow::DiscreteDC l_controller(l_direction, l_vertexCell, l_free, &l_class,
                                                 l_keyCell, &l_doc);
  ON_Plane const l_plane;  // world XY: the incoming direction lies in it
  for (auto _ : p_state) {
    // Set anew in each round, since candidates() works on the variable itself; the next round has
    // to start from the same point.
    ON_3dPoint l_point(300, 200, 0);
    l_controller.candidates(l_point, l_plane, g_step);
    benchmark::DoNotOptimize(l_point);
  }
  Class::Registry::Clear_Instances();
}

// The same directions, tests and closest points without the controller.
void BareDirectionLoop(benchmark::State& p_state) {
  std::vector<double> l_radians;
  for (float l_angle : g_angles) l_radians.push_back(l_angle * M_PI / 180);
  ON_3dVector const l_d(1, 0, 0);
  ON_3dVector const l_x(1, 0, 0), l_y(0, 1, 0);
  // A hundredth of a degree: far less than the step, so only directions on the wanted angle pass,
  // yet wide enough to absorb rounding.
  double const l_tolerance = M_PI / 180 / 100;
  for (auto _ : p_state) {
    ON_3dPoint const l_point(300, 200, 0);
    double l_best = 1e300;
    ON_3dPoint l_result;
    for (double l_a : l_radians) {
      // Folds an angle into 0 to pi; the angles from 9 to 90 degrees come out unchanged.
      double const l_need = std::acos(std::cos(l_a));
      // The angle is computed from a whole-number index, so rounding errors do not add up around
      // the turn.
      for (int l_i = 0; l_i * g_step < 2 * M_PI; ++l_i) {
        double const l_theta = l_i * g_step;
        // The angle is measured from the reverse of the incoming direction, at pi. For 45 degrees
        // the directions at 135 and 225 pass, so each wanted angle is met twice.
        double l_delta = std::fabs(l_theta - M_PI);
        if (l_delta > M_PI) l_delta = std::fabs(l_delta - 2 * M_PI);
        if (std::fabs(l_delta - l_need) >= l_tolerance) continue;
        ON_3dVector const l_dir = std::cos(l_theta) * l_x + std::sin(l_theta) * l_y;
        double const l_c = l_d * l_dir;
        // sqrt(2 / (c + 1) - 1) is the tangent of half the angle between the two directions, and
        // 100 is the bend radius in mm: at 90 degrees the leg is 100, at 135 degrees about 241.4.
        // c = -1 would divide by zero, but only a wanted angle of 0 leads there, and g_angles has
        // none.
        double const l_t = 100.0 * std::sqrt(2 / (l_c + 1) - 1);
        ON_3dPoint const l_origin = ON_3dPoint(0, 0, 0) + l_t * l_dir;
        // The maximum with 0 keeps the point on the ray that starts at the end of the bend. At 90
        // degrees the ray starts at (0, 100, 0), the projection is 100 and the closest point is
        // (0, 200, 0), 300 away. At 135 degrees the projection is negative, so the start itself is
        // taken.
        ON_3dPoint const l_closest = l_origin + std::max(0.0, (l_point - l_origin) * l_dir) * l_dir;
        double const l_distance = l_closest.DistanceTo(l_point);
        // The comparison is strict, so of two equally near points the one found first is kept.
        if (l_distance < l_best) {
          l_best = l_distance;
          l_result = l_closest;
        }
      }
    }
    benchmark::DoNotOptimize(l_result);
  }
}

}  // namespace

BENCHMARK(LoadPipeClassesFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BareXmlReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BareReadAndSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(SavePipeReferences)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPipeReferences)->Unit(benchmark::kMillisecond);
BENCHMARK(BareArchiveWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BareArchiveRead)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveElbows)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenElbows)->Unit(benchmark::kMillisecond);
BENCHMARK(BareElbowBytesWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BareElbowBytesRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BareElbowTreeWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BareElbowTreeRead)->Unit(benchmark::kMillisecond);
// The longer minimum time gives more pairs, on which the medians rest.
BENCHMARK(SaveElbowsAgainstChunks)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(OpenElbowsAgainstChunks)->Unit(benchmark::kMillisecond)->MinTime(2);
// Stands after the elbow rows because it clears the class registry on which the kept elbows
// depend.
BENCHMARK(DiscreteCandidates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareDirectionLoop)->Unit(benchmark::kMicrosecond);
