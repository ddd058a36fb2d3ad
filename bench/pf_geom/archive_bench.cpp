// Archive write and read of 100 MB of small nested chunks, against a plain memory copy of the
// same bytes into memory already touched. The counter "vs_copy" is the time of one archive pass
// over the time of one copy; the rows "...AgainstCopy" run a pass and a copy by turns (thread
// CPU time, the median of the iterations' ratios in "ratio").
#include <platform/on/archive.h>

#include <benchmark/benchmark.h>

#include "../support/paired.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {
// Freed memory stays with the program, so that each pass writes into memory already touched, as
// the copy does (a fresh page costs tens of microseconds on a virtual machine).
[[maybe_unused]] const bool g_keepFreedMemory =
    mallopt(M_MMAP_MAX, 0) && mallopt(M_TRIM_THRESHOLD, 1 << 30);

constexpr unsigned int g_chunk = ON_BinaryArchive::AnonymousChunk;
constexpr int g_inner = 32;  // small chunks per outer chunk
constexpr std::size_t g_outerSize = 20 + g_inner * (20 + 20 + 4) + 4;
constexpr std::size_t g_outer = (std::size_t(100) << 20) / g_outerSize;

bool writeAll(ON_BinaryArchive& p_ar) {
  bool l_ok = true;
  for (std::size_t l_o = 0; l_ok && l_o < g_outer; ++l_o) {
    l_ok = p_ar.BeginWrite3dmChunk(g_chunk, 1, 0);
    for (int l_i = 0; l_ok && l_i < g_inner; ++l_i)
      l_ok = p_ar.BeginWrite3dmChunk(g_chunk, 1, 1) && p_ar.WriteInt(l_i) &&
             p_ar.WriteDouble(0.5 * l_i) && p_ar.WriteDouble(static_cast<double>(l_o)) &&
             p_ar.EndWrite3dmChunk();
    l_ok = l_ok && p_ar.EndWrite3dmChunk();
  }
  return l_ok;
}

bool readAll(ON_BinaryArchive& p_ar, double& p_sum) {
  int l_major = 0, l_minor = 0, l_v = 0;
  double l_x = 0, l_y = 0;
  bool l_ok = true;
  for (std::size_t l_o = 0; l_ok && l_o < g_outer; ++l_o) {
    l_ok = p_ar.BeginRead3dmChunk(g_chunk, &l_major, &l_minor);
    for (int l_i = 0; l_ok && l_i < g_inner; ++l_i) {
      l_ok = p_ar.BeginRead3dmChunk(g_chunk, &l_major, &l_minor) && p_ar.ReadInt(&l_v) &&
             p_ar.ReadDouble(&l_x) && p_ar.ReadDouble(&l_y) && p_ar.EndRead3dmChunk();
      p_sum += l_x + l_v;
    }
    l_ok = l_ok && p_ar.EndRead3dmChunk();
  }
  return l_ok;
}

const std::vector<unsigned char>& sample() {
  static const std::vector<unsigned char> l_bytes = [] {
    pf::MemoryArchive l_ar;
    writeAll(l_ar);
    return l_ar.takeBytes();
  }();
  return l_bytes;
}

// One plain copy of the sample into p_dst.
void copySample(std::vector<unsigned char>& p_dst) {
  const std::vector<unsigned char>& l_src = sample();
  std::memcpy(p_dst.data(), l_src.data(), l_src.size());
  benchmark::DoNotOptimize(p_dst.data());
  benchmark::ClobberMemory();
}

// Seconds of one plain copy of the sample (best of a few).
double copySeconds() {
  static const double l_seconds = [] {
    std::vector<unsigned char> l_dst(sample().size());
    double l_best = 1e30;
    for (int l_i = 0; l_i < 5; ++l_i) {
      const auto l_t0 = std::chrono::steady_clock::now();
      copySample(l_dst);
      l_best = std::min(
          l_best, std::chrono::duration<double>(std::chrono::steady_clock::now() - l_t0).count());
    }
    return l_best;
  }();
  return l_seconds;
}

template <class F>
void timed(benchmark::State& p_state, F p_pass) {
  const double l_copy = copySeconds();
  // The first pass takes the heap's fresh pages (tens of microseconds each on a virtual machine)
  // and is not timed, as the copy's target is touched before the copy is timed.
  if (!p_pass()) p_state.SkipWithError("archive pass failed");
  double l_total = 0;
  for (auto _ : p_state) {
    const auto l_t0 = std::chrono::steady_clock::now();
    if (!p_pass()) p_state.SkipWithError("archive pass failed");
    l_total += std::chrono::duration<double>(std::chrono::steady_clock::now() - l_t0).count();
  }
  p_state.SetBytesProcessed(static_cast<std::int64_t>(p_state.iterations() * sample().size()));
  p_state.counters["vs_copy"] = l_total / static_cast<double>(p_state.iterations()) / l_copy;
}

// One archive pass over the sample's chunks.
bool writePass() {
  pf::MemoryArchive l_ar;
  const bool l_ok = writeAll(l_ar);
  benchmark::DoNotOptimize(l_ar.rawBytes().data());
  return l_ok;
}

bool readPass() {
  const std::vector<unsigned char>& l_bytes = sample();
  pf::MemoryArchive l_ar(l_bytes.data(), l_bytes.size());
  double l_sum = 0;
  const bool l_ok = readAll(l_ar, l_sum) && l_ar.AtEnd();
  benchmark::DoNotOptimize(l_sum);
  return l_ok;
}

void BM_MemoryCopy(benchmark::State& p_state) {
  std::vector<unsigned char> l_dst(sample().size());
  timed(p_state, [&] {
    copySample(l_dst);
    return true;
  });
}

void BM_ArchiveWrite(benchmark::State& p_state) { timed(p_state, writePass); }

void BM_ArchiveRead(benchmark::State& p_state) { timed(p_state, readPass); }

// A pass by turns with a copy of the sample into memory already touched.
void againstCopy(benchmark::State& p_state, bool (*p_pass)()) {
  std::vector<unsigned char> l_dst(sample().size());
  bool l_ok = p_pass();
  benchPaired::pairedLoop(
      p_state, [&] { return benchPaired::seconds([&] { l_ok = p_pass() && l_ok; }); },
      [&] { return benchPaired::seconds([&] { copySample(l_dst); }); });
  if (!l_ok) p_state.SkipWithError("archive pass failed");
}

void BM_ArchiveWriteAgainstCopy(benchmark::State& p_state) { againstCopy(p_state, writePass); }

void BM_ArchiveReadAgainstCopy(benchmark::State& p_state) { againstCopy(p_state, readPass); }
}  // namespace

BENCHMARK(BM_MemoryCopy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ArchiveWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArchiveRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArchiveWriteAgainstCopy)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_ArchiveReadAgainstCopy)->Unit(benchmark::kMillisecond)->Iterations(9);
