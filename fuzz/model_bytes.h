#pragma once
// The model file's chunk layout, for fuzz targets that change files and keep them checked.
#include <boost/crc.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <platform/host/modelfile.h>

namespace fuzz {

inline bool knownTypecode(std::uint32_t p_type) {
  using F = pf::ModelFormat;
  for (std::uint32_t l_known :
       {F::Properties, F::Layers, F::Definitions, F::Objects, F::Views, F::PlugIns, F::End,
        F::Object, F::Attributes, F::Geometry, F::UserData, F::UserDataBytes})
    if (p_type == l_known) return true;
  return false;
}

// Recomputes the CRC of every chunk of a known typecode found in [p_begin, p_end), inner ones
// first, so that mutated values get past the check. From format 2 the CRC covers the header.
inline void fixChecks(std::vector<std::uint8_t>& p_bytes, std::size_t p_begin, std::size_t p_end,
                      bool p_header, int p_depth = 0) {
  constexpr std::size_t l_header = 12;
  std::size_t l_at = p_begin;
  while (p_depth < 16 && l_at + l_header + 12 <= p_end) {
    std::uint32_t l_type = 0;
    std::uint64_t l_length = 0;
    std::memcpy(&l_type, p_bytes.data() + l_at, 4);
    std::memcpy(&l_length, p_bytes.data() + l_at + 4, 8);
    if (!knownTypecode(l_type) || l_length < 12 || l_length > p_end - l_at - l_header) {
      ++l_at;
      continue;
    }
    const std::size_t l_crcAt = l_at + l_header + static_cast<std::size_t>(l_length) - 4;
    fixChecks(p_bytes, l_at + l_header + 8, l_crcAt, p_header, p_depth + 1);
    const std::size_t l_from = p_header ? l_at : l_at + l_header;
    boost::crc_32_type l_crc;
    l_crc.process_bytes(p_bytes.data() + l_from, l_crcAt - l_from);
    const std::uint32_t l_value = l_crc.checksum();
    std::memcpy(p_bytes.data() + l_crcAt, &l_value, 4);
    l_at = l_crcAt + 4;
  }
}

// The whole file: after the mark and the format number.
inline void fixChecks(std::vector<std::uint8_t>& p_bytes) {
  if (p_bytes.size() < 12) return;
  std::uint32_t l_format = 0;
  std::memcpy(&l_format, p_bytes.data() + 8, 4);
  fixChecks(p_bytes, 12, p_bytes.size(), l_format >= 2);
}

}  // namespace fuzz
