#pragma once
// The catalog configuration file (root "catalog"), named by the option "catalog-path": where
// the nominal-sizes file, the pipe-classes file, the elbow-classes file and the components
// folder lie (relative values are taken from the file's folder). Loading it sets the Path() of
// each kind of used catalog data and then loads the nominal sizes.

#include <string>

#include <boost/filesystem/path.hpp>

#include "common/io/Configurable.h"

namespace tw {

// The tag of the option "catalog-path" ("Catalog file path").
struct CatalogConfiguration;

// Reads the file (attribute::sdk::io::LoadingError naming the file for an unreadable file, a
// missing or extra attribute, a child element or no element "catalog"; a syntax error's second
// line is "FILE(N): " and the parser's message), sets the four paths, loads the nominal sizes.
void loadCatalogConfiguration();
// Writes "catalog.xml" in the folder, naming the standard locations of a catalog folder.
void saveCatalogConfiguration(boost::filesystem::path const& p_folder);
// The value as a path, joined to the base folder when it is not absolute ("\" is a separator).
boost::filesystem::path resolveCatalogPath(std::wstring const& p_value,
                                           boost::filesystem::path const& p_base);
// The components folder named by the file (empty until it is read).
boost::filesystem::path& componentsFolder();

}  // namespace tw

namespace io {
template <>
char const* const Configurable<tw::CatalogConfiguration>::a_OptionID;
template <>
char const* const Configurable<tw::CatalogConfiguration>::a_OptionDescription;
}  // namespace io
