#pragma once
// The catalog the fuzz targets of the catalog readers start from: the sample's nominal sizes,
// loaded once per process, and a components folder of its own in the input folder.
#include <cstdlib>
#include <string>

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include "CatalogConfiguration.h"
#include "elbow/Class.h"
#include "fuzz/input_file.h"
#include "nominalSize/Key.h"
#include "nominalSize/Units.h"
#include "nominalSize/io/Key.h"
#include "pipe/Class.h"

namespace fuzz {

// The sample catalog of the source tree.
inline boost::filesystem::path sampleCatalog() {
  return boost::filesystem::path(TW_SOURCE_DIR) / "examples" / "catalog";
}

// The sample's sizes registered (again when an input cleared them); the registries are
// emptied when the process ends.
inline void sampleSizes() {
  static bool const l_registered = [] {
    std::atexit([] {
      pipingStandard::elbow::Class::Registry::Clear_Instances();
      pipingStandard::pipe::Class::Registry::Clear_Instances();
      nominalSize::Key::Clear_Instances();
    });
    return true;
  }();
  static_cast<void>(l_registered);
  if (nominalSize::Key::Keys().empty())
    nominalSize::io::Key::Init(sampleCatalog() / "nominal-sizes.xml");
  nominalSize::Units::NotifyUnitChange();
}

// A components folder in the input folder, made the catalog's.
inline boost::filesystem::path const& componentsFolder() {
  static boost::filesystem::path const l_folder = [] {
    boost::filesystem::path const l_path =
        boost::filesystem::path((inputFolder() / "components").string());
    boost::filesystem::create_directories(l_path);
    return l_path;
  }();
  tw::componentsFolder() = l_folder;
  return l_folder;
}

}  // namespace fuzz
