#pragma once
// Bytes found right by the CRC of a chunk that holds them (a model file's user data, whose
// object chunk the parse has checked): while a VerifiedBytes lives, archives on this thread that
// read those bytes take their chunks as checked and do not compute their CRCs again.
//
//   pf::VerifiedBytes const l_verified(l_bytes.data(), l_bytes.size());
//   pf::MemoryArchive l_archive(l_bytes.data(), l_bytes.size());  // chunks not checked again
#include <cstddef>

namespace pf {
class VerifiedBytes {
 public:
  VerifiedBytes(const unsigned char* p_first, std::size_t p_size);
  ~VerifiedBytes();
  VerifiedBytes(const VerifiedBytes&) = delete;
  VerifiedBytes& operator=(const VerifiedBytes&) = delete;

  // Whether the p_size bytes at p_first lie in the bytes of the innermost VerifiedBytes alive.
  static bool Holds(const unsigned char* p_first, std::size_t p_size);

 private:
  const unsigned char* a_first;
  std::size_t a_size;
  const VerifiedBytes* a_outer;
};
}  // namespace pf
