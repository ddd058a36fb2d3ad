// Save and open of a piping model of 10^5 objects (the paired open also of 10^4 and 3 10^4, for
// the time per object across sizes) with the plug-in loaded in the host, against
// the bare file-archive write and read of the same bytes. The model is a chain of pipes of the
// sample catalog's default class (point objects carrying the pipes' piping data, each linked to
// the next, made by the bench plug-in of model_bench_plugin.cpp), saved with its model data and
// opened again into a new document (the read record, the model data, the links restored at the
// end of the open). The closing of the opened document is not timed; the host's event log is
// emptied between rounds. The rows "...AgainstBare" run each with its bare baseline by turns
// (thread CPU time; run them with --benchmark_min_time, a first round pays for fresh pages).
// SaveAgainstTree runs the save by turns with the saved file's bytes written with every chunk
// of the piping records opened and closed by a file archive (the host's own records copied as
// plain bytes): what the save costs beyond that tree of chunks. OpenAgainstTree: the open by
// turns with the read of the same tree of chunks from memory.
#include <platform/host/modelfile.h>
#include <platform/rhino.h>
#include <platform/session/session.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "../support/chunkTree.h"
#include "../support/filePieces.h"
#include "../support/keptHeap.h"
#include "../support/paired.h"
#include "../support/sampleHost.h"

namespace {

constexpr int g_objects = 100000;

pf::Host& host() { return benchSample::host({"Tubewright.so", "tubewright_model_bench.so"}); }

std::string path(char const* p_name) {
  return (benchSample::catalog() / (std::to_string(::getpid()) + "_" + p_name)).string();
}

// The model of p_objects pipes in the active document (made again when the active document
// holds another size), saved once per size to a file of its own.
std::string const& model(int p_objects = g_objects) {
  static std::map<int, std::string> s_files;
  static int s_active = 0;
  if (s_active != p_objects) {
    host().newDocument();
    pf::activeDocument()->EnableUndoRecording(false);
    pf::RunResult const l_run =
        host().run("-_TWB_PipeChain " + std::to_string(p_objects) + "\n", "bench.tws");
    if (l_run.exitCode != 0) throw std::runtime_error("TWB_PipeChain failed");
    s_active = p_objects;
  }
  auto l_file = s_files.find(p_objects);
  if (l_file == s_files.end()) {
    std::string const l_path = path(("model_" + std::to_string(p_objects) + ".3dm").c_str());
    if (!pf::ModelFile::save(*pf::activeDocument(), l_path, CRhinoFileWriteOptions()))
      throw std::runtime_error("the model cannot be saved");
    l_file = s_files.emplace(p_objects, l_path).first;
  }
  return l_file->second;
}

// The time per element of a paired row's measured side (µs).
void perElement(benchmark::State& p_state, int p_objects) {
  p_state.counters["measured_us_per_element"] =
      p_state.counters["measured_ms"] * 1e3 / static_cast<double>(p_objects);
}

void clearLogs() {
  if (pf::Session* const l_session = pf::Session::current()) l_session->clearLogs();
}

void Save(benchmark::State& p_state) {
  std::string const l_path = path("save.3dm");
  model();
  for (auto _ : p_state) {
    benchmark::DoNotOptimize(
        pf::ModelFile::save(*pf::activeDocument(), l_path, CRhinoFileWriteOptions()));
    p_state.PauseTiming();
    clearLogs();
    p_state.ResumeTiming();
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_objects);
  p_state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(l_path));
  std::filesystem::remove(l_path);
}

// The model opened into a new document; the objects read.
std::size_t open(std::string const& p_path, CRhinoDoc& p_doc) {
  pf::ModelImage l_image = pf::ModelFile::parseFile(p_path);
  p_doc.EnableUndoRecording(false);
  return pf::ModelFile::replay(l_image, p_doc, CRhinoFileReadOptions(), L"model.3dm").size();
}

void Open(benchmark::State& p_state) {
  std::string const& l_path = model();
  std::size_t l_objects = 0;
  for (auto _ : p_state) {
    auto* const l_doc = new CRhinoDoc;
    l_objects = open(l_path, *l_doc);
    p_state.PauseTiming();
    delete l_doc;
    clearLogs();
    p_state.ResumeTiming();
  }
  if (l_objects != static_cast<std::size_t>(g_objects)) p_state.SkipWithError("objects lost");
  p_state.SetItemsProcessed(p_state.iterations() * g_objects);
}

// The host's check pass of the open alone (the file read and parsed, nothing built).
void Parse(benchmark::State& p_state) {
  std::string const& l_path = model();
  for (auto _ : p_state) benchmark::DoNotOptimize(pf::ModelFile::parseFile(l_path));
}

// The same bytes through a file archive: one chunk per object's share of the file, the chunk
// headers under the CRC, as in the model file.
void BareWrite(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = benchPieces::fileBytes(model());
  std::string const l_path = path("bare.bin");
  for (auto _ : p_state) benchmark::DoNotOptimize(benchPieces::write(l_path, l_bytes, g_objects));
  p_state.counters["bytes"] = static_cast<double>(l_bytes.size());
  std::filesystem::remove(l_path);
}

void BareRead(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = benchPieces::fileBytes(model());
  std::string const l_path = path("bare_read.bin");
  benchPieces::write(l_path, l_bytes, g_objects);
  std::vector<unsigned char> l_buffer(l_bytes.size() / g_objects);
  for (auto _ : p_state) {
    benchPieces::read(l_path, g_objects, l_buffer);
    benchmark::DoNotOptimize(l_buffer.data());
  }
  std::filesystem::remove(l_path);
}

// The seconds of one save of the active document to p_path (the host's event log then emptied).
double timedSave(std::string const& p_path) {
  double const l_seconds = benchPaired::seconds([&] {
    benchmark::DoNotOptimize(
        pf::ModelFile::save(*pf::activeDocument(), p_path, CRhinoFileWriteOptions()));
  });
  clearLogs();
  return l_seconds;
}

// The save and the bare write by turns.
void SaveAgainstBare(benchmark::State& p_state) {
  std::string const l_path = path("save_turns.3dm");
  std::string const l_barePath = path("bare_turns.bin");
  std::vector<unsigned char> const l_bytes = benchPieces::fileBytes(model());
  benchPaired::pairedLoop(
      p_state, [&] { return timedSave(l_path); },
      [&] {
        return benchPaired::seconds(
            [&] { benchmark::DoNotOptimize(benchPieces::write(l_barePath, l_bytes, g_objects)); });
      });
  std::filesystem::remove(l_path);
  std::filesystem::remove(l_barePath);
}

// The save and the write of its tree of chunks by turns; counter "chunks" (per object).
void SaveAgainstTree(benchmark::State& p_state) {
  std::string const l_path = path("save_tree.3dm");
  std::string const l_treePath = path("tree_turns.bin");
  benchBare::Tree const l_tree = benchBare::tree(benchPieces::fileBytes(model()));
  benchPaired::pairedLoop(
      p_state, [&] { return timedSave(l_path); },
      [&] {
        return benchPaired::seconds([&] {
          pf::FileArchive l_archive(l_treePath, ON::archive_mode::write);
          l_archive.SetChunkHeaderCheck(true);
          benchBare::writeTreeInto(l_archive, l_tree);
          benchmark::DoNotOptimize(l_archive.Close());
        });
      });
  p_state.counters["chunks"] = static_cast<double>(l_tree.chunks) / g_objects;
  std::filesystem::remove(l_path);
  std::filesystem::remove(l_treePath);
}

// The open and the bare read by turns, for models of range(0) pipes; closing the opened
// document is not timed. Counter "measured_us_per_element" (the open's time per pipe).
void OpenAgainstBare(benchmark::State& p_state) {
  int const l_count = static_cast<int>(p_state.range(0));
  std::string const& l_path = model(l_count);
  std::string const l_barePath = path("bare_read_turns.bin");
  std::vector<unsigned char> const l_bytes = benchPieces::fileBytes(l_path);
  benchPieces::write(l_barePath, l_bytes, static_cast<std::size_t>(l_count));
  std::vector<unsigned char> l_buffer(l_bytes.size() / static_cast<std::size_t>(l_count));
  bool l_lost = false;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        auto* const l_doc = new CRhinoDoc;
        double const l_seconds = benchPaired::seconds([&] {
          if (open(l_path, *l_doc) != static_cast<std::size_t>(l_count)) l_lost = true;
        });
        delete l_doc;
        clearLogs();
        return l_seconds;
      },
      [&] {
        return benchPaired::seconds([&] {
          benchPieces::read(l_barePath, static_cast<std::size_t>(l_count), l_buffer);
          benchmark::DoNotOptimize(l_buffer.data());
        });
      });
  if (l_lost) p_state.SkipWithError("objects lost");
  perElement(p_state, l_count);
  std::filesystem::remove(l_barePath);
}

// The open and the read of its tree of chunks by turns: every chunk of the file opened and
// closed by a memory archive over the file's bytes (their check sums verified), the plain bytes
// between them copied; no object is built. Counter "chunks" (per object).
void OpenAgainstTree(benchmark::State& p_state) {
  std::string const& l_path = model();
  benchBare::Bytes const l_bytes = benchPieces::fileBytes(l_path);
  benchBare::Tree const l_tree = benchBare::tree(l_bytes);
  benchBare::Bytes l_target(l_tree.bytes.size());
  bool l_read = true;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        auto* const l_doc = new CRhinoDoc;
        double const l_seconds = benchPaired::seconds([&] { open(l_path, *l_doc); });
        delete l_doc;
        clearLogs();
        return l_seconds;
      },
      [&] {
        return benchPaired::seconds(
            [&] { l_read &= benchBare::readTreeOnce(l_tree, l_bytes, l_target); });
      });
  if (!l_read) p_state.SkipWithError("the tree does not read back");
  p_state.counters["chunks"] = static_cast<double>(l_tree.chunks) / g_objects;
}

}  // namespace

BENCHMARK(Save)->Unit(benchmark::kMillisecond);
BENCHMARK(Open)->Unit(benchmark::kMillisecond);
BENCHMARK(Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BareWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BareRead)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveAgainstBare)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAgainstBare)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveAgainstTree)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAgainstTree)->Unit(benchmark::kMillisecond);
