/*
 * Reads and writes the stereotypes that are kept beside the component catalog in an XML file of
 * their own. Loading walks from family to diameters to aster, finds the component that the three
 * identify and hands it with its XML node to an action, here one that adds the stereotypes. Saving
 * builds the same nesting from the live families and stages it in the open transaction. The
 * components must be loaded first, because entries that match none are passed over in silence.
 * Malformed content ends the loading with an error that names the place.
 */
#include "component/io/SideFiles.h"

#include <list>
#include <string>

#include <boost/property_tree/xml_parser.hpp>

#include "CatalogConfiguration.h"
#include "aster/IO.h"
#include "attribute/sdk/Errors.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/File.h"
#include "common/xml/Lines.h"
#include "common/xml/ParseError.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/io/Transaction.h"
#include "hostkit/alert.h"
#include "nominalSize/io/DN.h"
#include "nominalSize/io/Key.h"

namespace tw {
namespace component {
namespace io {

namespace fs = boost::filesystem;

namespace {

typedef ::extend::Stereotype<::component::Component> Stereotype;
typedef instance::detail::indexed_lookup_failure<Stereotype, std::wstring> UnknownStereotype;

fs::path stereotypesPath() { return componentsFolder() / "stereotypes.xml"; }

std::wstring takeValue(xml::Tree& p) {
  std::wstring l_value;
  xml::AttributeParser l_parser;
  l_parser.add(L"value", l_value);
  l_parser.parse(p);
  return l_value;
}

xml::ParseError unreadableSizes(std::wstring const& p) {
  return xml::ParseError(L"The diameters '" + p +
                         L"' cannot be read: sizes such as 'DN50-DN80' are expected.");
}

}  // namespace

// The path is taken by value because reduce removes the piece it returns. The pieces a and b give
// a/b, the form in which family names are looked up.
std::wstring pathText(xml::Path p) {
  std::wstring l_text;
  while (!p.empty()) {
    if (!l_text.empty()) l_text += L"/";
    l_text += p.reduce();
  }
  return l_text;
}

// Calls the action once for each aster node whose component exists. A family, size or component
// that the catalog does not have is skipped, while an unexpected node or unreadable text throws,
// so a file may describe more than is loaded.
void readFamilyElement(xml::Tree& p_element, xml::Context const& p_familyPath,
                       PayloadAction const& p_action) {
  if (!p_familyPath) throw xml::ParseError(L"The element 'family' has no attribute 'path'.");
  std::wstring const l_name = pathText(*p_familyPath);
  if (!::component::Family::Has_Instance(l_name)) return;
  ::component::Family* const l_family = ::component::Family::Get_Instance(l_name);
  for (auto& l_diameters : p_element) {
    if (l_diameters.first == L"<xmlattr>") continue;
    if (l_diameters.first != L"diameters")
      throw xml::errorAt(l_diameters.second,
                         L"Unexpected node '" + l_diameters.first + L"' (instead of 'diameters').");
    std::wstring const l_text = takeValue(l_diameters.second);
    std::list<nominalSize::Key> l_keys;
    try {
      l_keys = *nominalSize::io::Key::ListTranslator().get_value(l_text);
    } catch (nominalSize::Key::UnknownKey const&) {
      // The text was readable but names a size that is not known, so no component can match and
      // the whole diameters node is left out.
      continue;
    } catch (nominalSize::io::DNparseError const&) {
      // Both handlers give the same message, as the bad text can show up as either exception.
      throw unreadableSizes(l_text);
    } catch (TW_error::TW_Exception const&) {
      throw unreadableSizes(l_text);  // a piece without "DN"
    }
    for (auto& l_v3 : l_diameters.second) {
      if (l_v3.first == L"<xmlattr>") continue;
      if (l_v3.first != L"aster")
        throw xml::errorAt(l_v3.second,
                           L"Unexpected node '" + l_v3.first + L"' (instead of 'aster').");
      std::wstring const l_asterText = takeValue(l_v3.second);
      boost::optional<boost::shared_ptr<aster::Aster>> l_aster;
      try {
        // Any failure leaves the optional empty; the check below treats that and a null pointer
        // alike and reports the error at its node.
        l_aster = aster::fromStrings(l_asterText);
      } catch (...) {
      }
      if (!l_aster || !*l_aster)
        throw xml::errorAt(l_v3.second, L"The aster '" + l_asterText + L"' cannot be read.");
      ::component::Component* l_component = nullptr;
      try {
        l_component =
            l_family->get_item(std::make_pair(l_keys, ::component::Family::AsterKey(*l_aster)));
      } catch (::component::Family::ComponentLookupFailure const&) {
        continue;
      }
      p_action(l_component, l_v3.second);
    }
  }
}

void loadStereotypes() {
  fs::path const l_path = stereotypesPath();
  // Only a file that is not there is no file: one that cannot be looked at is read, and refused
  // with the system's reason.
  boost::system::error_code l_error;
  if (fs::status(l_path, l_error).type() == fs::file_not_found) {
    // A catalog of components without it has lost what its components are (elbows, tappings).
    if (!::component::Component::Get_Instances().empty())
      hostkit::alert((L"Stereotypes file not found : '" + l_path.wstring() +
                      L"'.\n\nThe components of the catalog have no stereotype.")
                         .c_str());
    return;
  }
  // Filled while the file is read; it is declared outside the try so that it outlives the tree
  // reading and the building below.
  xml::Lines l_lines(l_path.wstring());
  xml::Tree l_root;
  try {
    xml::readFile(l_root, l_path, L"stereotypes", &l_lines);
  } catch (boost::property_tree::xml_parser_error const& l_parseError) {
    throw attribute::sdk::io::LoadingError{L"Unable to load stereotypes file '" + l_path.wstring() +
                                           L"'.\n" + widen(l_parseError.what())};
  } catch (boost::property_tree::ptree_bad_path const&) {
    throw attribute::sdk::io::LoadingError{L"Unable to load stereotypes file '" + l_path.wstring() +
                                           L"'.\nit has no element 'stereotypes'."};
  }
  auto const addStereotypes = [](::component::Component* p_component, xml::Tree& p_aster) {
    for (auto const& l_child : p_aster) {
      // The attributes are a child node of their own in a property tree; without this test they
      // would be looked up as a stereotype.
      if (l_child.first == L"<xmlattr>") continue;
      try {
        p_component->add_stereotype(Stereotype::Get_Instance(l_child.first));
      } catch (UnknownStereotype const&) {
        throw xml::errorAt(l_child.second, L"Unknown stereotype '" + l_child.first + L"'.");
      }
    }
  };
  // The lambda holds addStereotypes by reference, so the builder must not be used after this
  // function returns.
  xml::Builder const l_builder(
      {{L"family", [&addStereotypes](xml::Tree& p, xml::Context const& p_context) {
          readFamilyElement(p, p_context, addStereotypes);
        }}});
  buildChildren(l_root, l_builder, L"stereotypes", l_path);
}

void buildChildren(xml::Tree& p_root, xml::Builder const& p_builder, std::wstring const& p_rootName,
                   fs::path const& p_path) {
  for (auto& l_child : p_root) {
    if (l_child.first == L"<xmlattr>") continue;
    try {
      // The inner try turns a BadValue into a ParseError. The outer one is needed to catch it,
      // since an exception thrown in a handler is not caught by the other handlers of the same
      // try.
      try {
        p_builder.build(l_child);
      } catch (xml::BadValue const& l_error) {
        xml::ParseError l_content(l_error.message());
        l_content.place(l_error.a_file, l_error.a_line);
        throw l_content;
      }
    } catch (xml::ParseError& l_parseError) {
      xml::placeAt(l_parseError, l_child.second);
      // Context is added from the inside out: the child's name first, then the root's.
      xml::ParseError::addContext(l_parseError, xml::ParseError::Node, l_child.first);
      xml::ParseError::addContext(l_parseError, xml::ParseError::Node, p_rootName);
      throw attribute::sdk::io::LoadingError{
          xml::ParseError::report(l_parseError, p_path.wstring()), l_parseError.reason()};
    }
  }
}

// Needs an open transaction, which Stage asserts. The file in place changes only when the
// outermost transaction commits.
void stageStereotypes() {
  xml::Tree l_root;
  for (auto const& l_entry : ::component::Family::Get_Instances()) {
    ::component::Family::Stereotypes const l_stereotypes = l_entry.second->stereotypes();
    // Families without stereotypes get no element, which loading takes as nothing to add.
    if (l_stereotypes.empty()) continue;
    xml::Tree l_family;
    xml::putAttribute(l_family, L"path", l_entry.first);
    for (auto const& l_sizes : l_stereotypes) {
      xml::Tree l_diameters;
      xml::putAttribute(l_diameters, L"value",
                        *nominalSize::io::Key::ListTranslator().put_value(l_sizes.first));
      for (auto const& l_aster : l_sizes.second) {
        xml::Tree l_asterTree;
        xml::putAttribute(l_asterTree, L"value", l_aster.first);
        // A stereotype is stored as an empty element whose name is the stereotype's own; loading
        // looks it up by that name.
        for (Stereotype const* l_stereotype : l_aster.second)
          l_asterTree.push_back(xml::Tree::value_type(l_stereotype->get_name(), xml::Tree()));
        l_diameters.push_back(xml::Tree::value_type(L"aster", l_asterTree));
      }
      l_family.push_back(xml::Tree::value_type(L"diameters", l_diameters));
    }
    l_root.push_back(xml::Tree::value_type(L"family", l_family));
  }
  // Staged even when no family has a stereotype: the file then has an empty root, which replaces
  // old content and keeps the next load from warning of a missing file.
  Transaction::StageXml(L"stereotypes", l_root, stereotypesPath());
}

}  // namespace io
}  // namespace component
}  // namespace tw
