#pragma once
// Test helpers: the bytes a writer puts into a memory archive, and a reader run over them that
// must consume them all.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <platform/on/archive.h>

#include "common/io/BinaryArchive.h"

namespace twtest {

typedef std::vector<unsigned char> Bytes;

inline Bytes written(std::function<void(io::WriteBinaryArchive&)> const& p) {
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  p(l_out);
  return l_archive.bytes();
}

inline void readBack(Bytes const& p_bytes, std::function<void(io::ReadBinaryArchive&)> const& p) {
  pf::MemoryArchive l_archive(p_bytes);
  io::ReadBinaryArchive l_in(l_archive);
  p(l_in);
  EXPECT_TRUE(l_archive.AtEnd());
}

}  // namespace twtest
