// The catalog configuration reader: any file is read or refused with the reader's error naming
// it. The sample's nominal-sizes file lies beside it; the sizes file it names is loaded or
// refused by that reader in its own words.
#include <cstddef>
#include <cstdint>

#include "CatalogConfiguration.h"
#include "attribute/sdk/Errors.h"
#include "fuzz/catalog_setup.h"
#include "nominalSize/Key.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  static bool const l_copied = [] {
    boost::filesystem::copy_file(fuzz::sampleCatalog() / "nominal-sizes.xml",
                                 (fuzz::inputFolder() / "nominal-sizes.xml").string(),
                                 boost::filesystem::copy_option::overwrite_if_exists);
    return true;
  }();
  static_cast<void>(l_copied);
  boost::filesystem::path const l_file(fuzz::writeInput("catalog.xml", p_data, p_size).string());
  io::Configurable<tw::CatalogConfiguration>::Path() = l_file;
  try {
    tw::loadCatalogConfiguration();
  } catch (attribute::sdk::io::LoadingError const&) {
  } catch (nominalSize::io::Key::Error const&) {
  }
  nominalSize::Key::Clear_Instances();
  return 0;
}
