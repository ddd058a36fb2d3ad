// Versioned chunks: writing and reading many small nested chunks through io::WriteChunk and
// io::ReadChunk, against the host archive's own calls for the same chunks and against the bare
// archive moving the same bytes.
#include <vector>

#include <benchmark/benchmark.h>

#include <platform/on/archive.h>

#include "common/io/BinaryArchive.h"
#include "common/io/Chunk.h"

namespace {

// range(0) outer chunks, each holding range(1) inner chunks of an int and a double.
void writeChunks(io::WriteBinaryArchive& p_out, int p_outer, int p_inner) {
  for (int l_o = 0; l_o < p_outer; ++l_o) {
    // Scope sets the nesting: l_inner ends with each pass of the inner loop and l_outer only after
    // all its inner chunks. Moving a declaration out of its loop would change the chunk structure.
    io::WriteChunk l_outer(p_out, io::Version(1, 0));
    for (int l_i = 0; l_i < p_inner; ++l_i) {
      io::WriteChunk l_inner(p_out, io::Version(1, 2));
      p_out.write(l_i);
      p_out.write(0.5 * l_i);
    }
  }
}

// Must mirror writeChunks in typecode, versions, values and order, or the two timings no longer
// describe the same data. Here each Begin needs its own End, innermost first.
void writeBare(ON_BinaryArchive& p_out, int p_outer, int p_inner) {
  for (int l_o = 0; l_o < p_outer; ++l_o) {
    p_out.BeginWrite3dmChunk(io::ChunkTypecode, 1, 0);
    for (int l_i = 0; l_i < p_inner; ++l_i) {
      p_out.BeginWrite3dmChunk(io::ChunkTypecode, 1, 2);
      p_out.WriteInt(l_i);
      p_out.WriteDouble(0.5 * l_i);
      p_out.EndWrite3dmChunk();
    }
    p_out.EndWrite3dmChunk();
  }
}

// Supplies the input of the raw and reading benchmarks, so they all work on the stream that
// writeChunks makes.
std::vector<unsigned char> bytesOf(int p_outer, int p_inner) {
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  writeChunks(l_out, p_outer, p_inner);
  return l_archive.bytes();
}

void BM_ChunkWrite(benchmark::State& p_state) {
  int const l_outer = static_cast<int>(p_state.range(0)),
            l_inner = static_cast<int>(p_state.range(1));
  std::size_t l_bytes = 0;
  for (auto _ : p_state) {
    // A new archive for each pass starts empty, so the growth of its memory is part of the
    // measured time, as in the other two writing benchmarks.
    pf::MemoryArchive l_archive;
    io::WriteBinaryArchive l_out(l_archive);
    writeChunks(l_out, l_outer, l_inner);
    l_bytes = l_archive.rawBytes().size();
    benchmark::DoNotOptimize(l_bytes);
  }
  // Each pass writes the same number of bytes, so the size seen last can stand for all of them.
  p_state.SetBytesProcessed(static_cast<int64_t>(p_state.iterations() * l_bytes));
}

void BM_BareChunkWrite(benchmark::State& p_state) {
  int const l_outer = static_cast<int>(p_state.range(0)),
            l_inner = static_cast<int>(p_state.range(1));
  std::size_t l_bytes = 0;
  for (auto _ : p_state) {
    pf::MemoryArchive l_archive;
    writeBare(l_archive, l_outer, l_inner);
    l_bytes = l_archive.rawBytes().size();
    benchmark::DoNotOptimize(l_bytes);
  }
  p_state.SetBytesProcessed(static_cast<int64_t>(p_state.iterations() * l_bytes));
}

// Moves the finished stream in a single call without opening any chunk, which gives the floor for
// the two chunk writers. The stream itself is prepared before the loop.
void BM_RawBytesWrite(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes =
      bytesOf(static_cast<int>(p_state.range(0)), static_cast<int>(p_state.range(1)));
  for (auto _ : p_state) {
    pf::MemoryArchive l_archive;
    l_archive.WriteByte(l_bytes.size(), l_bytes.data());
    benchmark::DoNotOptimize(l_archive.rawBytes().data());
  }
  p_state.SetBytesProcessed(static_cast<int64_t>(p_state.iterations() * l_bytes.size()));
}

void BM_ChunkRead(benchmark::State& p_state) {
  int const l_outer = static_cast<int>(p_state.range(0)),
            l_inner = static_cast<int>(p_state.range(1));
  std::vector<unsigned char> const l_bytes = bytesOf(l_outer, l_inner);
  for (auto _ : p_state) {
    pf::MemoryArchive l_archive(l_bytes.data(), l_bytes.size());
    io::ReadBinaryArchive l_in(l_archive);
    double l_sum = 0.;
    for (int l_o = 0; l_o < l_outer; ++l_o) {
      // The outer chunk is read with a version argument and the inner one without. Both objects
      // must live exactly as long as their loop pass, since the next chunk starts where the
      // previous one ends.
      io::ReadChunk l_chunk(l_in, io::Version(1, 0));
      for (int l_i = 0; l_i < l_inner; ++l_i) {
        io::ReadChunk l_innerChunk(l_in);
        int l_n = 0;
        double l_d = 0.;
        l_in.read(l_n);
        l_in.read(l_d);
        // Using the values keeps the reads from being optimised away. Ten inner chunks add 45 +
        // 22.5 = 67.5, so 100 outer chunks give 6750.
        l_sum += l_n + l_d;
      }
    }
    benchmark::DoNotOptimize(l_sum);
  }
  p_state.SetBytesProcessed(static_cast<int64_t>(p_state.iterations() * l_bytes.size()));
}

void BM_BareChunkRead(benchmark::State& p_state) {
  int const l_outer = static_cast<int>(p_state.range(0)),
            l_inner = static_cast<int>(p_state.range(1));
  std::vector<unsigned char> const l_bytes = bytesOf(l_outer, l_inner);
  for (auto _ : p_state) {
    pf::MemoryArchive l_archive(l_bytes.data(), l_bytes.size());
    double l_sum = 0.;
    // Filled by each BeginRead3dmChunk call but not compared with anything, so this loop carries
    // no version check of its own.
    int l_major = 0, l_minor = 0;
    for (int l_o = 0; l_o < l_outer; ++l_o) {
      l_archive.BeginRead3dmChunk(io::ChunkTypecode, &l_major, &l_minor);
      for (int l_i = 0; l_i < l_inner; ++l_i) {
        l_archive.BeginRead3dmChunk(io::ChunkTypecode, &l_major, &l_minor);
        int l_n = 0;
        double l_d = 0.;
        l_archive.ReadInt(&l_n);
        l_archive.ReadDouble(&l_d);
        l_sum += l_n + l_d;
        // Closes the inner chunk after both values and before the next one is opened; the outer
        // chunk is closed only once its inner loop is done.
        l_archive.EndRead3dmChunk();
      }
      l_archive.EndRead3dmChunk();
    }
    benchmark::DoNotOptimize(l_sum);
  }
  p_state.SetBytesProcessed(static_cast<int64_t>(p_state.iterations() * l_bytes.size()));
}

void BM_RawBytesRead(benchmark::State& p_state) {
  std::vector<unsigned char> const l_bytes =
      bytesOf(static_cast<int>(p_state.range(0)), static_cast<int>(p_state.range(1)));
  // Allocated once and overwritten in each pass, so only the copy out of the archive and the
  // archive's construction are timed.
  std::vector<unsigned char> l_target(l_bytes.size());
  for (auto _ : p_state) {
    pf::MemoryArchive l_archive(l_bytes.data(), l_bytes.size());
    l_archive.ReadByte(l_target.size(), l_target.data());
    benchmark::DoNotOptimize(l_target.data());
  }
  p_state.SetBytesProcessed(static_cast<int64_t>(p_state.iterations() * l_bytes.size()));
}

// The pairs are outer and inner counts. They give 1100, 10010 and 2000 chunks in total: a moderate
// mix, a few outer chunks with many children, and many outer chunks with a single child.
void sizes(benchmark::internal::Benchmark* p) {
  p->Args({100, 10})->Args({10, 1000})->Args({1000, 1});
}

// All six benchmarks take the same sizes, so rows with equal arguments can be compared directly.
BENCHMARK(BM_ChunkWrite)->Apply(sizes);
BENCHMARK(BM_BareChunkWrite)->Apply(sizes);
BENCHMARK(BM_RawBytesWrite)->Apply(sizes);
BENCHMARK(BM_ChunkRead)->Apply(sizes);
BENCHMARK(BM_BareChunkRead)->Apply(sizes);
BENCHMARK(BM_RawBytesRead)->Apply(sizes);

}  // namespace
