// The component catalog reader ("components.xml"): any file loads or is refused with the
// reader's error naming it; nothing else leaves the load.
#include <cstddef>
#include <cstdint>
#include <string>

#include "attribute/sdk/Errors.h"
#include "component/Catalog.h"
#include "component/Family.h"
#include "component/Retired.h"
#include "fuzz/catalog_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  fuzz::sampleSizes();
  boost::filesystem::path const l_file = fuzz::componentsFolder() / "components.xml";
  fuzz::writeInput("components/components.xml", p_data, p_size);
  try {
    new tw::component::Catalog;
  } catch (attribute::sdk::io::LoadingError const&) {
  }
  delete tw::component::Catalog::_Instance();
  ::component::clearRetired();
  ::component::Family::Clear_Instances();
  return 0;
}
