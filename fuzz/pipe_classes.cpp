// The pipe-classes reader with an included file and a CSV table: the input is the top file,
// "en10220.xml" and "en10220-s1.csv", cut by lines "--8<--". Every input loads or is refused
// with the reader's error naming the file.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "attribute/sdk/Errors.h"
#include "fuzz/catalog_setup.h"
#include "fuzz/split_input.h"
#include "pipe/Class.h"
#include "pipe/io/Pipe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  fuzz::sampleSizes();
  std::vector<std::string> const l_parts = fuzz::splitInput(p_data, p_size, 3);
  char const* const l_names[] = {"pipe-classes.xml", "en10220.xml", "en10220-s1.csv"};
  for (std::size_t l_i = 0; l_i < 3; ++l_i)
    std::ofstream(fuzz::inputFolder() / l_names[l_i], std::ios::binary | std::ios::trunc)
        << l_parts[l_i];
  try {
    pipingStandard::pipe::io::loadPipeClassesFile((fuzz::inputFolder() / l_names[0]).string());
  } catch (attribute::sdk::io::LoadingError const&) {
  }
  pipingStandard::pipe::io::pendingAttributes().clear();
  pipingStandard::pipe::Class::Registry::Clear_Instances();
  return 0;
}
