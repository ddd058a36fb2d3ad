// The nominal-sizes catalog reader: any file loads or is refused with the reader's error.
#include <cstddef>
#include <cstdint>

#include "fuzz/input_file.h"
#include "nominalSize/Key.h"
#include "nominalSize/io/Key.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  boost::filesystem::path const l_file(fuzz::writeInput("nominal-sizes.xml", p_data, p_size));
  try {
    nominalSize::io::Key::Init(l_file);
  } catch (nominalSize::io::Key::Error const&) {
  }
  nominalSize::Key::Clear_Instances();
  return 0;
}
