// The model-file parser on raw bytes: any input is parsed or refused with ModelFileError.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <platform/host/modelfile.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  try {
    pf::ModelFile::parse(std::vector<unsigned char>(p_data, p_data + p_size), "fuzz.3dm");
  } catch (pf::ModelFileError const&) {
  }
  return 0;
}
