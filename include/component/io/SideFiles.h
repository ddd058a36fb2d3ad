#pragma once
// The side files of the components folder, which address components by family, key list and
// aster: "stereotypes.xml" (the stereotypes of each component) and "attributes.xml"
// (component/io/ComponentAttributes.h).
//
//   <stereotypes>
//     <family path="Elbows/LR">
//       <diameters value="DN50-DN50"><aster value="2_90_0_"><elbow/></aster></diameters>
//     </family>
//   </stereotypes>
//
// Entries naming an unregistered family, an unknown size or a missing component are skipped.

#include <functional>
#include <string>

#include <boost/filesystem/path.hpp>
#include <boost/property_tree/ptree.hpp>

#include "common/xml/Builder.h"

namespace component {
class Component;
}

namespace tw {
namespace component {
namespace io {

// Runs the action on each component that a "family" element names, with the "aster" element
// (its "value" taken off). A child other than "diameters" is xml::ParseError "Unexpected node
// 'NAME' (instead of 'diameters').".
typedef std::function<void(::component::Component*, xml::Tree&)> PayloadAction;
// The elements of the path joined with "/".
std::wstring pathText(xml::Path p);
void readFamilyElement(xml::Tree& p_element, xml::Context const& p_familyPath,
                       PayloadAction const& p_action);

// Builds each child of the file's root element; an xml::ParseError becomes
// attribute::sdk::io::LoadingError naming the file, the child and the root element.
void buildChildren(xml::Tree& p_root, xml::Builder const& p_builder, std::wstring const& p_rootName,
                   boost::filesystem::path const& p_path);

// Adds the stereotypes of "stereotypes.xml" to the components; a missing file is nothing. A
// file that cannot be read (a folder, a loop of links...), a malformed file, an unknown element
// or stereotype: attribute::sdk::io::LoadingError naming the file (a file without the root
// "stereotypes": the property tree's bad path), which refuses the plug-in at start-up.
void loadStereotypes();
// Stages "stereotypes.xml" from the stereotypes of every component, families in name order, in
// the open transaction (component/io/Transaction.h); a file that cannot be written throws
// FileFailure.
void stageStereotypes();

}  // namespace io
}  // namespace component
}  // namespace tw
