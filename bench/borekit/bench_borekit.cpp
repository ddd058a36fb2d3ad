// Saving and opening the port circles of a model (100k circles over 20 sizes, inside a document
// save and a document read) against the bare archive write and read of the same bytes.

#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <platform/on/archive.h>

#include "nominalSize/io/Binary.h"
#include "nominalSize/io/UsedKeys.h"

#include "../support/bareArchive.h"

namespace {

typedef io::UsedCatalogData<nominalSize::Key> Used;
constexpr int g_circles = 100000;
constexpr unsigned g_sizes = 20;

std::vector<nominalSize::Circle> const& circles() {
  static std::vector<nominalSize::Circle> const l_circles = [] {
    nominalSize::Key::Clear_Instances();
    for (unsigned l_i = 1; l_i <= g_sizes; ++l_i)
      nominalSize::Key(nominalSize::DN(10 * l_i), nominalSize::NPS(3 * l_i));
    std::list<nominalSize::Key> const l_keys = nominalSize::Key::Keys();
    std::vector<nominalSize::Key> const l_byIndex(l_keys.begin(), l_keys.end());
    std::vector<nominalSize::Circle> l_result;
    l_result.reserve(g_circles);
    for (int l_i = 0; l_i < g_circles; ++l_i) {
      ON_Plane const l_plane(ON_3dPoint(l_i, 2.0 * l_i, 0.5 * l_i),
                             ON_3dVector(l_i % 3, 1, l_i % 5));
      l_result.emplace_back(l_plane, l_byIndex[l_i % g_sizes]);
    }
    return l_result;
  }();
  return l_circles;
}

std::vector<unsigned char> save() {
  Used::WrittenData() = boost::make_shared<Used::WrittenMap>();
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  for (nominalSize::Circle const& l_circle : circles()) l_out.write(l_circle);
  Used::WrittenData().reset();
  return l_archive.takeBytes();
}

void SaveCircles(benchmark::State& p_state) {
  circles();
  for (auto _ : p_state) benchmark::DoNotOptimize(save());
  p_state.SetItemsProcessed(p_state.iterations() * g_circles);
}

void OpenCircles(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes = save();
  nominalSize::Circle l_circle;
  for (auto _ : p_state) {
    Used::ReadData_() = boost::make_shared<Used::ReadData>();
    pf::MemoryArchive l_archive(l_bytes.data(), l_bytes.size());
    io::ReadBinaryArchive l_in(l_archive);
    for (int l_i = 0; l_i < g_circles; ++l_i) io::Access::Read(l_in, l_circle);
    Used::ReadData_().reset();
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_circles);
}

void BareWrite(benchmark::State& p_state) { benchBare::writeBytes(p_state, save()); }

void BareRead(benchmark::State& p_state) { benchBare::readBytes(p_state, save()); }

}  // namespace

BENCHMARK(SaveCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BareWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BareRead)->Unit(benchmark::kMillisecond);
