// The model-file parser past the checks: every known chunk's CRC is recomputed before parsing,
// so the mutated values themselves are read. Any input is parsed or refused with
// ModelFileError.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <platform/host/modelfile.h>

#include "fuzz/model_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  std::vector<std::uint8_t> l_bytes(p_data, p_data + p_size);
  fuzz::fixChecks(l_bytes);
  try {
    pf::ModelFile::parse(l_bytes, "fuzz.3dm");
  } catch (pf::ModelFileError const&) {
  }
  return 0;
}
