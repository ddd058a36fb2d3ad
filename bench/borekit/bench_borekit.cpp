// Saving and opening the port circles of a model (100k circles over 20 sizes, inside a document
// save and a document read) against the bare archive write and read of the same chunks: each
// circle's chunk and the size chunk inside it opened and closed by the archive itself, the bytes
// between them copied. The rows "...AgainstBare" run both by turns (paired.h).

#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <platform/on/archive.h>

#include "nominalSize/io/Binary.h"
#include "nominalSize/io/UsedKeys.h"

#include "../support/chunkTree.h"
#include "../support/paired.h"

namespace {

typedef io::UsedCatalogData<nominalSize::Key> Used;
constexpr int g_circles = 100000;
constexpr unsigned g_sizes = 20;

std::vector<nominalSize::Circle> const& circles() {
  // Built once, on the first call, and shared by all the benchmarks here, so they work on
  // identical circles.
  static std::vector<nominalSize::Circle> const l_circles = [] {
    nominalSize::Key::Clear_Instances();
    // The temporaries are dropped at once; the keys are fetched again through Keys(), so
    // constructing one must be enough to list it. The sizes run from DN 10 with NPS 3 up to DN 200
    // with NPS 60.
    for (unsigned l_i = 1; l_i <= g_sizes; ++l_i)
      nominalSize::Key(nominalSize::DN(10 * l_i), nominalSize::NPS(3 * l_i));
    std::list<nominalSize::Key> const l_keys = nominalSize::Key::Keys();
    // Copied from the list to a vector because the loop below picks keys by index: circle 25 takes
    // index 5.
    std::vector<nominalSize::Key> const l_byIndex(l_keys.begin(), l_keys.end());
    std::vector<nominalSize::Circle> l_result;
    l_result.reserve(g_circles);
    for (int l_i = 0; l_i < g_circles; ++l_i) {
      // The y component of the normal is always 1, so no normal is zero, while x and z cycle
      // through 15 different directions.
      ON_Plane const l_plane(ON_3dPoint(l_i, 2.0 * l_i, 0.5 * l_i),
                             ON_3dVector(l_i % 3, 1, l_i % 5));
      l_result.emplace_back(l_plane, l_byIndex[l_i % g_sizes]);
    }
    return l_result;
  }();
  return l_circles;
}

std::vector<unsigned char> save() {
  // The map is static state of Used and must be in place before the first write. A new one for
  // each call means that no size counts as already written by an earlier run, so each run does the
  // same work.
  Used::WrittenData() = boost::make_shared<Used::WrittenMap>();
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  for (nominalSize::Circle const& l_circle : circles()) l_out.write(l_circle);
  Used::WrittenData().reset();
  return l_archive.takeBytes();
}

void SaveCircles(benchmark::State& p_state) {
  // Builds the circles before the timed loop, which would otherwise include their construction in
  // its first pass.
  circles();
  for (auto _ : p_state) benchmark::DoNotOptimize(save());
  p_state.SetItemsProcessed(p_state.iterations() * g_circles);
}

// The circles read from p_bytes.
void open(std::vector<unsigned char> const& p_bytes) {
  nominalSize::Circle l_circle;
  // The counterpart of the map in save(): installed before the first read, released after the
  // last, and new for each call.
  Used::ReadData_() = boost::make_shared<Used::ReadData>();
  pf::MemoryArchive l_archive(p_bytes.data(), p_bytes.size());
  io::ReadBinaryArchive l_in(l_archive);
  // The count is not taken from the archive, so p_bytes must hold exactly what save() wrote.
  for (int l_i = 0; l_i < g_circles; ++l_i) io::Access::Read(l_in, l_circle);
  Used::ReadData_().reset();
  benchmark::DoNotOptimize(l_circle);
}

void OpenCircles(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = save();
  for (auto _ : p_state) open(l_bytes);
  p_state.SetItemsProcessed(p_state.iterations() * g_circles);
}

void BareWrite(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = save();
  // The loop over p_state is left to writeTree; the tree is derived from the very bytes that
  // save() produces, so both sides handle the same chunks.
  benchBare::writeTree(p_state, benchBare::tree(l_bytes), l_bytes);
}

void BareRead(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = save();
  benchBare::readTree(p_state, benchBare::tree(l_bytes), l_bytes);
}

void SaveAgainstBare(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = save();
  benchBare::Tree const l_tree = benchBare::tree(l_bytes);
  benchPaired::pairedLoop(
      p_state, [&] { return benchPaired::seconds([&] { benchmark::DoNotOptimize(save()); }); },
      [&] {
        return benchPaired::seconds(
            [&] { benchmark::DoNotOptimize(benchBare::treeBytes(l_tree)); });
      });
  p_state.counters["chunks"] = static_cast<double>(l_tree.chunks);
}

void OpenAgainstBare(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = save();
  benchBare::Tree const l_tree = benchBare::tree(l_bytes);
  // Allocated once, outside both timed calls, so the bare side does not pay for memory.
  std::vector<unsigned char> l_target(l_tree.bytes.size());
  // Collects the result of each bare read with &=, so one failure in any turn is still visible
  // after the loop and turns the row into an error.
  bool l_ok = true;
  benchPaired::pairedLoop(
      p_state, [&] { return benchPaired::seconds([&] { open(l_bytes); }); },
      [&] {
        return benchPaired::seconds(
            [&] { l_ok &= benchBare::readTreeOnce(l_tree, l_bytes, l_target); });
      });
  if (!l_ok) p_state.SkipWithError("the chunks do not read back");
  p_state.counters["chunks"] = static_cast<double>(l_tree.chunks);
}

}  // namespace

BENCHMARK(SaveCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BareWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BareRead)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveAgainstBare)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAgainstBare)->Unit(benchmark::kMillisecond);
