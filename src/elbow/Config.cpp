/*
 * Reads an XML file of elbow classes into the registries and writes the registries back in the
 * same layout. Load hands each child of the root to the reader for its name, turns the failures it
 * knows into a Config::Error that names the file, and gathers absent pipe classes into a single
 * alert at the end. Attribute declarations are not applied here but parked in one shared pending
 * store. The writer puts these declarations first, since Load works through the elements in file
 * order.
 */
#include "elbow/Config.h"

#include <locale>
#include <sstream>

#include <boost/filesystem/operations.hpp>
#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "attribute/sdk/RelocatedAttribute.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "common/instance/exceptions.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/File.h"
#include "common/xml/Lines.h"
#include "common/xml/ParseError.h"
#include "elbow/CurvatureFactorClass.h"
#include "elbow/TabulatedCurvatureClass.h"
#include "elbow/io/UsedCurvatureClasses.h"
#include "hostkit/alert.h"
#include "nominalSize/io/DN.h"
#include "src/ElementAttributes.h"

namespace tw {
namespace elbow {

namespace {
namespace fs = boost::filesystem;
typedef boost::property_tree::wptree Tree;

std::wstring const g_root = L"angle-elements";

std::wstring parseReport(xml::ParseError const& p_error, std::wstring const& p_path) {
  return xml::ParseError::report(p_error, p_path);
}

// A failure that leaves a step, as the message of a load failure naming the file.
template <class F>
void reported(std::wstring const& p_path, F const& p_step) {
  // The handlers below are tried from top to bottom, so a type derived from another one caught
  // here has to stay above it.
  std::wstring const l_head = L"Error while parsing file '" + p_path + L"'.\n";
  try {
    p_step();
  } catch (xml::ParseError const& l_error) {
    throw Config::Error(narrow(parseReport(l_error, p_path)), narrow(l_error.reason()));
  } catch (xml::BadValue const& l_error) {
    throw Config::Error(narrow(l_head + l_error.reason()), narrow(l_error.reason()));
  } catch (boost::property_tree::ptree_bad_data const& l_error) {
    throw Config::Error(narrow(l_head) + l_error.what());
  } catch (nominalSize::io::DNparseError const&) {
    throw Config::Error(narrow(l_head) + "A DN is not a whole number.");
  } catch (nominalSize::Key::UnknownKey const& l_error) {
    throw Config::Error(narrow(l_head + L"Unknown diameter: " + l_error.a_text + L"."));
  } catch (pipingStandard::elbow::Class::CPlookupFailure const&) {
    throw Config::Error(narrow(l_head) +
                        "A curved pipe names a diameter that its pipe class does not have.");
  } catch (instance::indexed_duplicate_key_base const& l_error) {
    throw Config::Error(
        narrow(l_head + L"The elbow class " + l_error.text() + L" is already defined."));
  } catch (TW_error::TW_Exception const& l_error) {
    throw Config::Error(narrow(l_head + l_error.message()));
  }
}
}  // namespace

// The store is a function-local static, so it is built at the first call and can be used whatever
// the order in which static objects start up.
PendingCurvedPipeAttributes& pendingCurvedPipeAttributes() {
  static PendingCurvedPipeAttributes s_pending;
  return s_pending;
}

// Children are handled in file order. One that throws ends the load, and what earlier children
// registered stays registered. A missing pipe class does not throw; it is noted in l_missing and
// reported after the loop.
void Config::Load(std::wstring const& p_path) {
  MissingPipeClasses l_missing;
  xml::Lines l_lines(p_path);
  Tree l_root;
  try {
    xml::readFile(l_root, fs::path(p_path), g_root, &l_lines);
  } catch (boost::property_tree::xml_parser_error const& l_error) {
    // The message shows the absolute path because a relative one would mean little without the
    // working directory.
    throw Error("Unable to load elbow class file '" +
                narrow(fs::absolute(fs::path(p_path)).lexically_normal().wstring()) + "'.\n" +
                l_error.what());
  } catch (boost::property_tree::ptree_bad_path const&) {
    throw Error(narrow(L"Unable to load elbow class file '" + p_path + L"': it has no element '" +
                       g_root + L"'."));
  }
  for (Tree::value_type& l_child : l_root) {
    std::wstring const& l_name = l_child.first;
    if (l_name == L"CurvatureFactors") {
      reported(p_path, [&] { CurvatureFactorClass::readAll(l_child.second, l_missing); });
    } else if (l_name == L"TabulatedCurvatures") {
      reported(p_path, [&] {
        // A parse error among the tabulated classes is shown as an alert and the loop goes on with
        // the next element, whereas in the other elements it ends the load. Other failures still
        // pass to the handlers of reported.
        try {
          TabulatedCurvatureClass::readAll(l_child.second, l_missing);
        } catch (xml::ParseError const& l_error) {
          hostkit::alert(parseReport(l_error, p_path), l_error.reason());
        }
      });
    } else if (l_name == L"attribute") {
      reported(p_path, [&] {
        attribute::sdk::io::Attribute l_declaration = xml::buildAttribute(l_child.second);
        detail::checkRelocatable(l_declaration);
        // The name is copied out first, so the key does not depend on the declaration that is
        // moved in the same call.
        std::wstring const l_declared = l_declaration.get_name();
        pendingCurvedPipeAttributes().emplace(l_declared, std::move(l_declaration));
      });
    } else {
      // Throwing inside reported gives this error the same conversion to Config::Error as those of
      // the readers.
      reported(p_path,
               [&] { throw xml::errorAt(l_child.second, L"Unexpected node '" + l_name + L"'."); });
    }
  }
  if (!l_missing.empty()) {
    std::wstring l_text = L"Error in file '" + p_path +
                          L"': missing pipe classes when trying to build curvature classes.\n\n";
    // The map goes from pipe class to kind of class to entries. A factor with key R3 that needs
    // the absent pipe class P1 is listed as 'P1', then curvature factor classes, then R3.
    for (auto const& l_pipeClass : l_missing) {
      l_text += L"'" + l_pipeClass.first + L"' needed by:\n";
      for (auto const& l_kind : l_pipeClass.second) {
        l_text += L"\t" + l_kind.first + L" classes:\n";
        for (std::wstring const& l_entry : l_kind.second) l_text += L"\t\t" + l_entry + L"\n";
      }
    }
    hostkit::alert(l_text.c_str());
  }
  typedef pipingStandard::elbow::Class ElbowClass;
  // Defaults are set only while no class is preferred, so loading a further file leaves an
  // existing preference alone.
  if (ElbowClass::Prefered().empty()) {
    auto const& l_classes = CurvatureFactorClass::FactorRegistry::Get_Instances();
    // Walking backwards makes the first class in registry order the last one passed to
    // Set_Default.
    for (auto l_it = l_classes.rbegin(); l_it != l_classes.rend(); ++l_it)
      ElbowClass::Set_Default(static_cast<ElbowClass*>(l_it->second));
  }
}

namespace io {

// The classic locale keeps the decimal point a point whatever the user's global locale. Sixteen
// significant digits print 0.1 as 0.1, where seventeen would give 0.10000000000000001.
std::wstring decimalText(double p_value) {
  std::wostringstream l_out;
  l_out.imbue(std::locale::classic());
  l_out.precision(16);
  l_out << p_value;
  return l_out.str();
}

void writeElbowClassesFile(fs::path const& p_path) {
  typedef attribute::sdk::RelocatedAttribute<pipingStandard::elbow::CurvatureCurvedPipe>
      CurvedPipeAttribute;
  Tree l_root;
  // Declarations go ahead of the classes, so that reading the file back meets an attribute before
  // the curved pipes that carry values for it.
  for (auto const& l_entry : CurvedPipeAttribute::Registry::Get_Instances())
    l_root.add_child(L"attribute", attribute::sdk::io::Attribute(*l_entry.second).toTree());
  // The element is left out when no such class exists, so no empty node is written.
  if (!CurvatureFactorClass::FactorRegistry::Get_Instances().empty())
    l_root.add_child(L"CurvatureFactors", CurvatureFactorClass::writeAll());
  if (!TabulatedCurvatureClass::TabulatedRegistry::Get_Instances().empty())
    l_root.add_child(L"TabulatedCurvatures", TabulatedCurvatureClass::writeAll());
  xml::writeFile(g_root, l_root, p_path);
}

void writeElbowClasses() {
  writeElbowClassesFile(::io::UsedCatalogData<pipingStandard::elbow::CurvatureClass*>::Path());
}

}  // namespace io
}  // namespace elbow
}  // namespace tw
