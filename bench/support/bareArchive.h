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

#include "common/io/Chunk.h"

namespace benchBare {

typedef std::vector<unsigned char> Bytes;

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

// The steps that write or read bytes as they were written: chunks opened (with their
// versions) and closed, and runs of plain bytes between them, taken in turn from a_bytes.
struct Tree {
  struct Step {
    enum Kind { Open, Plain, Close } kind;
    int major = 0, minor = 0;
    std::size_t size = 0;
  };
  std::vector<Step> steps;
  Bytes bytes;
  std::size_t chunks = 0;
};

namespace detail {

constexpr std::size_t g_header = 12;               // typecode and length
constexpr std::size_t g_frame = g_header + 8 + 4;  // and version, and the CRC

// The length of a chunk starting at p_at when one does: the typecode, a length that fits and a
// CRC that matches (checked by the archive over those bytes alone).
inline bool chunkAt(unsigned char const* p_at, std::size_t p_room, std::uint64_t& p_length) {
  if (p_room < g_frame) return false;
  std::uint32_t l_type = 0;
  std::memcpy(&l_type, p_at, 4);
  if (l_type != io::ChunkTypecode) return false;
  std::memcpy(&p_length, p_at + 4, 8);
  if (p_length < g_frame - g_header || p_length > p_room - g_header) return false;
  pf::MemoryArchive l_archive(p_at, g_header + p_length);
  int l_major = 0, l_minor = 0;
  return l_archive.BeginRead3dmChunk(io::ChunkTypecode, &l_major, &l_minor) &&
         l_archive.EndRead3dmChunk() && !l_archive.FirstError();
}

inline void plain(Tree& p_tree, unsigned char const* p_from, std::size_t p_size) {
  if (!p_size) return;
  Tree::Step l_step{Tree::Step::Plain};
  l_step.size = p_size;
  p_tree.steps.push_back(l_step);
  p_tree.bytes.insert(p_tree.bytes.end(), p_from, p_from + p_size);
}

inline void parse(Tree& p_tree, unsigned char const* p_data, std::size_t p_size) {
  std::size_t l_plain = 0;
  std::size_t l_at = 0;
  while (l_at < p_size) {
    std::uint64_t l_length = 0;
    if (!chunkAt(p_data + l_at, p_size - l_at, l_length)) {
      ++l_at;
      continue;
    }
    plain(p_tree, p_data + l_plain, l_at - l_plain);
    Tree::Step l_open{Tree::Step::Open};
    std::memcpy(&l_open.major, p_data + l_at + g_header, 4);
    std::memcpy(&l_open.minor, p_data + l_at + g_header + 4, 4);
    p_tree.steps.push_back(l_open);
    ++p_tree.chunks;
    parse(p_tree, p_data + l_at + g_header + 8, static_cast<std::size_t>(l_length) - 12);
    p_tree.steps.push_back(Tree::Step{Tree::Step::Close});
    l_at += g_header + static_cast<std::size_t>(l_length);
    l_plain = l_at;
  }
  plain(p_tree, p_data + l_plain, p_size - l_plain);
}

}  // namespace detail

// The chunks of p_bytes, nested ones included, found by their typecode, length and CRC.
inline Tree tree(Bytes const& p_bytes) {
  Tree l_tree;
  detail::parse(l_tree, p_bytes.data(), p_bytes.size());
  return l_tree;
}

// The tree written into a fresh archive.
inline Bytes treeBytes(Tree const& p_tree) {
  pf::MemoryArchive l_archive;
  unsigned char const* l_plain = p_tree.bytes.data();
  for (Tree::Step const& l_step : p_tree.steps) switch (l_step.kind) {
      case Tree::Step::Open:
        l_archive.BeginWrite3dmChunk(io::ChunkTypecode, l_step.major, l_step.minor);
        break;
      case Tree::Step::Plain:
        l_archive.WriteByte(l_step.size, l_plain);
        l_plain += l_step.size;
        break;
      case Tree::Step::Close:
        l_archive.EndWrite3dmChunk();
        break;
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

// The tree written into a fresh archive; counters "chunks", "same_bytes" as above.
inline void writeTree(benchmark::State& p_state, Tree const& p_tree, Bytes const& p_expected) {
  for (auto _ : p_state) benchmark::DoNotOptimize(treeBytes(p_tree));
  p_state.SetBytesProcessed(p_state.iterations() * static_cast<std::int64_t>(p_expected.size()));
  p_state.counters["chunks"] = static_cast<double>(p_tree.chunks);
  p_state.counters["same_bytes"] = treeBytes(p_tree) == p_expected;
}

// The tree read once from an archive over p_bytes: each chunk opened and closed, the plain
// bytes copied into p_target (as large as the tree's plain bytes); false when it did not read.
inline bool readTreeOnce(Tree const& p_tree, Bytes const& p_bytes, Bytes& p_target) {
  bool l_ok = true;
  pf::MemoryArchive l_archive(p_bytes.data(), p_bytes.size());
  unsigned char* l_plain = p_target.data();
  int l_major = 0, l_minor = 0;
  for (Tree::Step const& l_step : p_tree.steps) switch (l_step.kind) {
      case Tree::Step::Open:
        l_ok &= l_archive.BeginRead3dmChunk(io::ChunkTypecode, &l_major, &l_minor);
        break;
      case Tree::Step::Plain:
        l_ok &= l_archive.ReadByte(l_step.size, l_plain);
        l_plain += l_step.size;
        break;
      case Tree::Step::Close:
        l_ok &= l_archive.EndRead3dmChunk();
        break;
    }
  benchmark::DoNotOptimize(p_target.data());
  return l_ok;
}

// The tree read from an archive over p_bytes, as readTreeOnce.
inline void readTree(benchmark::State& p_state, Tree const& p_tree, Bytes const& p_bytes) {
  Bytes l_target(p_tree.bytes.size());
  bool l_ok = true;
  for (auto _ : p_state) l_ok &= readTreeOnce(p_tree, p_bytes, l_target);
  if (!l_ok) p_state.SkipWithError("the tree does not read back");
  p_state.SetBytesProcessed(p_state.iterations() * static_cast<std::int64_t>(p_bytes.size()));
  p_state.counters["chunks"] = static_cast<double>(p_tree.chunks);
}

}  // namespace benchBare
