#pragma once
// Binary forms of standard containers: a count (the host's size value), then the elements in
// container order, each through the caller's element reader or writer.

#include <cstddef>

#include "common/core/TW_error.h"
#include "common/io/BinaryArchive.h"

namespace io {

// Writes the count and each element with p_write(archive, element).
template <class Container, class WriteElement>
void writeContainer(WriteBinaryArchive& p_out, Container const& p, WriteElement p_write) {
  p_out.write(static_cast<std::size_t>(p.size()));
  for (auto const& l_element : p) p_write(p_out, l_element);
}

// Fills an empty container ("p.empty()") with the elements p_read(archive) returns, inserted
// at the end as they are read: a failure leaves the elements read before it.
template <class Container, class ReadElement>
void readContainer(ReadBinaryArchive& p_in, Container& p, ReadElement p_read) {
  TW_ASSERT(p.empty());
  std::size_t l_count = 0;
  Access::Read(p_in, l_count);
  for (std::size_t l_i = 0; l_i != l_count; ++l_i) p.insert(p.end(), p_read(p_in));
}

}  // namespace io
