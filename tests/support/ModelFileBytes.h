#pragma once
// Test helpers over the bytes of a saved model file: the header, and where a top-level chunk
// starts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <platform/host/modelfile.h>

namespace twtest {

// The magic, then the format number.
constexpr std::size_t ModelFormatNumberAt = sizeof(pf::ModelFormat::Magic) - 1;
constexpr std::size_t ModelHeaderSize = ModelFormatNumberAt + 4;
// A chunk's typecode (4 bytes), then its length (8 bytes), then its content.
constexpr std::size_t ChunkHeaderSize = 12;

// The format number the file's header holds.
inline std::uint32_t formatNumberOf(std::vector<unsigned char> const& p_bytes) {
  std::uint32_t l_format = 0;
  if (p_bytes.size() >= ModelHeaderSize)
    std::memcpy(&l_format, p_bytes.data() + ModelFormatNumberAt, 4);
  return l_format;
}

// The offset of the first top-level chunk of the typecode, walking the chunks from the first;
// the size of the bytes when there is none.
inline std::size_t topLevelChunkAt(std::vector<unsigned char> const& p_bytes,
                                   unsigned int p_typecode) {
  std::size_t l_at = ModelHeaderSize;
  while (l_at + ChunkHeaderSize <= p_bytes.size()) {
    std::uint32_t l_type = 0;
    std::uint64_t l_length = 0;
    std::memcpy(&l_type, p_bytes.data() + l_at, 4);
    std::memcpy(&l_length, p_bytes.data() + l_at + 4, 8);
    if (l_type == p_typecode) return l_at;
    if (l_length > p_bytes.size()) break;
    l_at += ChunkHeaderSize + static_cast<std::size_t>(l_length);
  }
  return std::min(l_at, p_bytes.size());
}

}  // namespace twtest
