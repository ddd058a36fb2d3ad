// The side files of the component catalog over the sample's components: the input is
// "stereotypes.xml" and "attributes.xml", cut by a line "--8<--". The catalog loads or is
// refused with the reader's error naming the file; the attributes file is read or refused
// likewise.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "attribute/sdk/Errors.h"
#include "component/Catalog.h"
#include "component/Family.h"
#include "component/Retired.h"
#include "component/io/ComponentAttributes.h"
#include "fuzz/catalog_setup.h"
#include "fuzz/split_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  fuzz::sampleSizes();
  boost::filesystem::path const& l_folder = fuzz::componentsFolder();
  static bool const l_copied = [&l_folder] {
    boost::filesystem::copy_file(fuzz::sampleCatalog() / "components" / "components.xml",
                                 l_folder / "components.xml",
                                 boost::filesystem::copy_option::overwrite_if_exists);
    return true;
  }();
  static_cast<void>(l_copied);
  std::vector<std::string> const l_parts = fuzz::splitInput(p_data, p_size, 2);
  std::ofstream((l_folder / "stereotypes.xml").string(), std::ios::binary | std::ios::trunc)
      << l_parts[0];
  std::ofstream((l_folder / "attributes.xml").string(), std::ios::binary | std::ios::trunc)
      << l_parts[1];
  try {
    new tw::component::Catalog;
    tw::component::io::loadComponentsAttributes(l_folder / "attributes.xml");
  } catch (attribute::sdk::io::LoadingError const&) {
  }
  tw::component::io::releaseComponentsAttributes();
  delete tw::component::Catalog::_Instance();
  ::component::clearRetired();
  ::component::Family::Clear_Instances();
  return 0;
}
