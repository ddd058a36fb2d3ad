/*
 * Reads and writes the catalog file, whose attributes name the files for sizes, pipes and elbows
 * and the folder for components. Loading resolves each entry against the catalog's own folder,
 * stores it in the path holder of its data type, and then initialises the size keys. Saving writes
 * the same four attributes from the canonical paths, so the attribute names in both functions must
 * stay in step.
 */
#include "CatalogConfiguration.h"

#include <algorithm>

#include <boost/property_tree/xml_parser.hpp>

#include "attribute/sdk/Errors.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/File.h"
#include "common/xml/ParseError.h"
#include "component/io/UsedComponents.h"
#include "elbow/io/UsedCurvatureClasses.h"
#include "nominalSize/io/Key.h"
#include "nominalSize/io/UsedKeys.h"
#include "pipe/io/UsedPipes.h"
#include "tracekit/File.h"

namespace io {
template <>
char const* const Configurable<tw::CatalogConfiguration>::a_OptionID = "catalog-path";
template <>
char const* const Configurable<tw::CatalogConfiguration>::a_OptionDescription = "Catalog file path";
}  // namespace io

namespace tw {

namespace fs = boost::filesystem;

namespace {
typedef io::UsedCatalogData<nominalSize::Key> UsedSizes;
typedef io::UsedCatalogData<pipingStandard::pipe::Pipe*> UsedPipes;
typedef io::UsedCatalogData<pipingStandard::elbow::CurvatureClass*> UsedCurvatureClasses;
typedef io::UsedCatalogData<::component::Component*> UsedComponents;
}  // namespace

// Hands out a modifiable reference to one shared path, which is empty until
// loadCatalogConfiguration assigns it.
fs::path& componentsFolder() {
  static fs::path s_folder;
  return s_folder;
}

// Backslashes become slashes so that a value splits into folders even where the backslash is no
// separator: "data\pipes.xml" with base "/cat" gives "/cat/data/pipes.xml". An absolute value
// ignores the base.
fs::path resolveCatalogPath(std::wstring const& p_value, fs::path const& p_base) {
  std::string l_text = narrow(p_value);
  std::replace(l_text.begin(), l_text.end(), '\\', '/');
  fs::path const l_path(l_text);
  if (!l_path.is_absolute()) return p_base / l_path;
  return l_path;
}

// Read and parse errors leave as LoadingError with the file's name in the text, so a caller has
// one type to handle for them.
void loadCatalogConfiguration() {
  fs::path const& l_file = io::Configurable<CatalogConfiguration>::Path();
  std::wstring const l_text = l_file.wstring();
  traceFile() << L"Trying to load '" << l_text << L"'.\n";
  xml::Tree l_rooT;
  try {
    xml::readFile(l_rooT, l_file, L"catalog");
  } catch (boost::property_tree::xml_parser_error const& l_error) {
    throw attribute::sdk::io::LoadingError{L"Unable to load catalog file '" + l_text + L"'.\n" +
                                           widen(l_error.what())};
  } catch (boost::property_tree::ptree_bad_path const&) {
    throw attribute::sdk::io::LoadingError{L"Unable to load catalog file '" + l_text +
                                           L"': it has no element 'catalog'."};
  }
  traceFile() << L"'" << l_text << L"' successfully read.\n";
  fs::path const l_base = l_file.parent_path();
  std::wstring l_sizes, l_pipes, l_elbows, l_components;
  xml::AttributeParser l_parser;
  l_parser.add(L"nominal-sizes-file", l_sizes);
  l_parser.add(L"pipe-classes-file", l_pipes);
  l_parser.add(L"elbow-classes-file", l_elbows);
  l_parser.add(L"components-path", l_components);
  try {
    l_parser.parse(l_rooT);
    // A well-formed file leaves nothing in the tree after parsing, so the first child still found
    // there is reported as an error.
    for (auto const& l_child : l_rooT)
      throw xml::ParseError(L"Unexpected node '" + l_child.first + L"'.");
  } catch (xml::ParseError const& l_error) {
    throw attribute::sdk::io::LoadingError{xml::ParseError::report(l_error, l_text)};
  }
  // Paths are assigned only after the whole file has been parsed, so a file rejected above leaves
  // the former paths in force.
  UsedSizes::Path() = resolveCatalogPath(l_sizes, l_base);
  UsedPipes::Path() = resolveCatalogPath(l_pipes, l_base);
  UsedCurvatureClasses::Path() = resolveCatalogPath(l_elbows, l_base);
  componentsFolder() = resolveCatalogPath(l_components, l_base);
  traceFile() << L"'" << l_text << L"' successfully loaded.\n";
  nominalSize::io::Key::Init();
}

void saveCatalogConfiguration(fs::path const& p_folder) {
  xml::Tree l_tree;
  xml::putAttribute(l_tree, L"nominal-sizes-file", UsedSizes::CanonicalPath().wstring());
  xml::putAttribute(l_tree, L"pipe-classes-file", UsedPipes::CanonicalPath().wstring());
  xml::putAttribute(l_tree, L"elbow-classes-file", UsedCurvatureClasses::CanonicalPath().wstring());
  xml::putAttribute(l_tree, L"components-path", UsedComponents::CanonicalPath().wstring());
  fs::path const l_file = p_folder / "catalog.xml";
  try {
    xml::writeFile(L"catalog", l_tree, l_file);
  } catch (boost::property_tree::xml_parser_error const& l_error) {
    // Thrown again with the full path of the target. message() is used instead of what(), which
    // already includes file and line and would repeat them. Unlike loading, saving does not turn
    // this into a LoadingError.
    throw boost::property_tree::xml_parser_error(l_error.message(), l_file.string(),
                                                 l_error.line());
  }
}

}  // namespace tw
