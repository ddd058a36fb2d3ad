#pragma once
// The tree of chunks of saved bytes: every chunk of the anonymous typecode, nested ones included,
// found by its typecode, length and CRC, and the runs of plain bytes between them; written again
// (each chunk opened and closed by the archive itself, the plain bytes copied) or read back, as
// the bare baseline of a save or an open that writes or reads those chunks one by one.
//
//   benchBare::Tree const l_tree = benchBare::tree(l_bytes);
//   benchBare::writeTree(p_state, l_tree, l_bytes);   // into memory archives
//   benchBare::writeTreeInto(l_fileArchive, l_tree);   // into any archive
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include <platform/on/archive.h>

namespace benchBare {

typedef std::vector<unsigned char> Bytes;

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
  if (l_type != ON_BinaryArchive::AnonymousChunk) return false;
  std::memcpy(&p_length, p_at + 4, 8);
  if (p_length < g_frame - g_header || p_length > p_room - g_header) return false;
  pf::MemoryArchive l_archive(p_at, g_header + p_length);
  int l_major = 0, l_minor = 0;
  return l_archive.BeginRead3dmChunk(ON_BinaryArchive::AnonymousChunk, &l_major, &l_minor) &&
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

// The tree written into p_archive.
inline void writeTreeInto(ON_BinaryArchive& p_archive, Tree const& p_tree) {
  unsigned char const* l_plain = p_tree.bytes.data();
  for (Tree::Step const& l_step : p_tree.steps) switch (l_step.kind) {
      case Tree::Step::Open:
        p_archive.BeginWrite3dmChunk(ON_BinaryArchive::AnonymousChunk, l_step.major, l_step.minor);
        break;
      case Tree::Step::Plain:
        p_archive.WriteByte(l_step.size, l_plain);
        l_plain += l_step.size;
        break;
      case Tree::Step::Close:
        p_archive.EndWrite3dmChunk();
        break;
    }
}

// The tree written into a fresh archive.
inline Bytes treeBytes(Tree const& p_tree) {
  pf::MemoryArchive l_archive;
  writeTreeInto(l_archive, p_tree);
  return l_archive.takeBytes();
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
        l_ok &= l_archive.BeginRead3dmChunk(ON_BinaryArchive::AnonymousChunk, &l_major, &l_minor);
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
