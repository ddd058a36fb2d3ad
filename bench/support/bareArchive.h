#pragma once
// The bare baselines of save and open benchmarks on memory archives: the same bytes written and
// read without the objects that make them, in one piece, as the same top-level chunks (through
// the scoped chunks of common/io), or as the same tree of chunks (every nested chunk opened and
// closed by the archive itself, the bytes between them copied).
//
//   benchBare::Bytes const l_bytes = save();
//   benchBare::writeBytes(p_state, l_bytes);                         // one piece
//   benchBare::writeChunks(p_state, benchBare::payloads(l_bytes), l_bytes);  // top-level chunks
//   benchBare::writeTree(p_state, benchBare::tree(l_bytes), l_bytes);       // every chunk
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include <platform/on/archive.h>

#include "chunkTree.h"
#include "common/io/Chunk.h"

namespace benchBare {

// One chunk's version and what lies inside it.
struct Payload {
  io::Version version;
  Bytes bytes;
};
typedef std::vector<Payload> Payloads;

// The top-level chunks of p_bytes, one after the other.
inline Payloads payloads(Bytes const& p_bytes) {
  Payloads l_payloads;
  pf::MemoryArchive l_archive(p_bytes.data(), p_bytes.size());
  int l_major = 0, l_minor = 0;
  while (l_archive.BeginRead3dmChunk(io::ChunkTypecode, &l_major, &l_minor)) {
    Bytes l_inside(l_archive.BytesLeftInChunk());
    l_archive.ReadByte(l_inside.size(), l_inside.data());
    l_archive.EndRead3dmChunk();
    l_payloads.push_back(Payload{io::Version(l_major, l_minor), std::move(l_inside)});
  }
  return l_payloads;
}

// Each payload as a chunk of its version.
inline Bytes chunksOf(Payloads const& p_payloads) {
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  for (Payload const& l_payload : p_payloads) {
    io::WriteChunk const l_chunk(l_out, l_payload.version);
    l_archive.WriteByte(l_payload.bytes.size(), l_payload.bytes.data());
  }
  return l_archive.takeBytes();
}

// The bytes written into a fresh archive in one piece; bytes processed.
inline void writeBytes(benchmark::State& p_state, Bytes const& p_bytes) {
  for (auto _ : p_state) {
    pf::MemoryArchive l_archive;
    l_archive.WriteByte(p_bytes.size(), p_bytes.data());
    benchmark::DoNotOptimize(l_archive.takeBytes());
  }
  p_state.SetBytesProcessed(p_state.iterations() * static_cast<std::int64_t>(p_bytes.size()));
}

// The bytes read from an archive over them in one piece; bytes processed.
inline void readBytes(benchmark::State& p_state, Bytes const& p_bytes) {
  Bytes l_target(p_bytes.size());
  for (auto _ : p_state) {
    pf::MemoryArchive l_archive(p_bytes.data(), p_bytes.size());
    l_archive.ReadByte(l_target.size(), l_target.data());
    benchmark::DoNotOptimize(l_target.data());
  }
  p_state.SetBytesProcessed(p_state.iterations() * static_cast<std::int64_t>(p_bytes.size()));
}

// The payloads written as chunks into a fresh archive; items are chunks. The counter
// "same_bytes" says whether that gives p_expected, the bytes of the benchmark it is the
// baseline of.
inline void writeChunks(benchmark::State& p_state, Payloads const& p_payloads,
                        Bytes const& p_expected) {
  for (auto _ : p_state) benchmark::DoNotOptimize(chunksOf(p_payloads));
  p_state.SetItemsProcessed(p_state.iterations() * static_cast<std::int64_t>(p_payloads.size()));
  p_state.counters["same_bytes"] = chunksOf(p_payloads) == p_expected;
}

// The first p_count top-level chunks of p_bytes opened in turn and their insides read into
// p_target.
inline void readChunksOnce(Bytes const& p_bytes, std::size_t p_count, Bytes& p_target) {
  pf::MemoryArchive l_archive(p_bytes.data(), p_bytes.size());
  io::ReadBinaryArchive l_in(l_archive);
  for (std::size_t l_i = 0; l_i < p_count; ++l_i) {
    io::ReadChunk const l_chunk(l_in);
    p_target.resize(l_archive.BytesLeftInChunk());
    l_archive.ReadByte(p_target.size(), p_target.data());
  }
  benchmark::DoNotOptimize(p_target.data());
}

// readChunksOnce in every round; items are chunks.
inline void readChunks(benchmark::State& p_state, Bytes const& p_bytes, std::size_t p_count) {
  Bytes l_target;
  for (auto _ : p_state) readChunksOnce(p_bytes, p_count, l_target);
  p_state.SetItemsProcessed(p_state.iterations() * static_cast<std::int64_t>(p_count));
}

}  // namespace benchBare
