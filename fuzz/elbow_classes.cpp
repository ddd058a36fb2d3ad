// The elbow-classes reader, over the sample's pipe classes: any file loads or is refused with
// the reader's error naming it.
#include <cstddef>
#include <cstdint>

#include "elbow/Class.h"
#include "elbow/Config.h"
#include "fuzz/catalog_setup.h"
#include "pipe/Class.h"
#include "pipe/io/Pipe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  fuzz::sampleSizes();
  if (pipingStandard::pipe::Class::Registry::Get_Instances().empty())
    pipingStandard::pipe::io::loadPipeClassesFile(fuzz::sampleCatalog() / "pipe" /
                                                  "pipe-classes.xml");
  boost::filesystem::path const l_file(
      fuzz::writeInput("elbow-classes.xml", p_data, p_size).string());
  try {
    tw::elbow::Config::Load(l_file.wstring());
  } catch (tw::elbow::Config::Error const&) {
  }
  tw::elbow::pendingCurvedPipeAttributes().clear();
  pipingStandard::elbow::Class::Registry::Clear_Instances();
  return 0;
}
