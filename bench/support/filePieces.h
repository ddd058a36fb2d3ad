#pragma once
// The bare baseline of model-file benchmarks: the bytes of a saved model written to and read
// from a file archive as equal pieces, one chunk each (one per object), with the chunk headers
// under the CRC as the model file has them; no objects are made.
//
//   std::vector<unsigned char> const l_bytes = benchPieces::fileBytes(l_model);
//   benchPieces::write(l_path, l_bytes, l_objects);
//   benchPieces::read(l_path, l_objects, l_buffer);  // l_buffer: one piece
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <platform/rhino.h>

namespace benchPieces {

inline std::vector<unsigned char> fileBytes(std::string const& p_path) {
  std::ifstream l_in(p_path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(l_in)),
                                    std::istreambuf_iterator<char>());
}

// p_bytes in p_count chunks of p_bytes.size() / p_count bytes; the archive's Close.
inline bool write(std::string const& p_path, std::vector<unsigned char> const& p_bytes,
                  std::size_t p_count) {
  std::size_t const l_piece = p_bytes.size() / p_count;
  pf::FileArchive l_archive(p_path, ON::archive_mode::write);
  l_archive.SetChunkHeaderCheck(true);
  for (std::size_t l_i = 0; l_i < p_count; ++l_i) {
    l_archive.BeginWrite3dmChunk(ON_BinaryArchive::AnonymousChunk, 1, 0);
    l_archive.WriteByte(l_piece, p_bytes.data() + l_i * l_piece);
    l_archive.EndWrite3dmChunk();
  }
  return l_archive.Close();
}

// The p_count chunks of a file written by write(), each read into p_buffer.
inline void read(std::string const& p_path, std::size_t p_count,
                 std::vector<unsigned char>& p_buffer) {
  pf::FileArchive l_archive(p_path, ON::archive_mode::read);
  l_archive.SetChunkHeaderCheck(true);
  unsigned int l_type = 0;
  int l_major = 0, l_minor = 0;
  for (std::size_t l_i = 0; l_i < p_count; ++l_i) {
    l_archive.BeginRead3dmChunk(&l_type, &l_major, &l_minor);
    l_archive.ReadByte(p_buffer.size(), p_buffer.data());
    l_archive.EndRead3dmChunk();
  }
}

}  // namespace benchPieces
