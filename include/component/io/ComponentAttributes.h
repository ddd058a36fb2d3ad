#pragma once
// The attributes of catalogue components, kept in the components folder's "attributes.xml":
// attribute declarations per node of the family tree, relocated into the components (every
// instance of one component shows the component's value), and the values of each component.
//
//   <components-attributes>
//     <attribute name="maker"/>                      declared on the root node
//     <node path="Valves">
//       <attribute name="pressure" default="PN16"/>  on "ComponentNode:Valves"
//       <node path="Ball"> ... </node>               "ComponentNode:Valves/Ball"
//     </node>
//     <family path="Valves/Ball">
//       <diameters value="DN50-DN50">
//         <aster value="1_-1"><attribute name="maker" value="ACME"/></aster>
//       </diameters>
//     </family>
//   </components-attributes>

#include <string>

#include <boost/filesystem/path.hpp>

#include "attribute/sdk/Population.h"
#include "attribute/sdk/RelocatedAttribute.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "attribute/sdk/io/Attribute.h"
#include "common/instance/common_indexed.h"
#include "common/xml/Builder.h"
#include "component/Component.h"

namespace attribute {
namespace sdk {
namespace io {

// The components under one node of the family tree: those whose family name begins with the
// node's path text. Named "ComponentNode:" + the path text; the root node (empty path) lies
// under the population "Component", a node of one level under the root, a deeper one under its
// parent node. Registered by path text; made on first use and kept until the plug-in unloads.
class NodePopulation : public Population,
                       public instance::common_indexed<NodePopulation, std::wstring, 1, 0, 1> {
 public:
  typedef instance::common_indexed<NodePopulation, std::wstring, 1, 0, 1> ByPath;
  using Population::Get_Instance;
  using Population::Get_Instances;
  using Population::id;

  // The node of the path, made with its missing ancestors (assertion "!p_path.empty()").
  static NodePopulation* Get(xml::Path const& p_path);
  static NodePopulation* Root();
  // Deletes every node, inner ones first (their attributes must be gone).
  static void Clear();

  xml::Path const& get_path() const { return a_path; }
  // The family name of the object's component begins with the path text; an object without
  // component data is the assertion "l_ud".
  bool accepts(CRhinoObject const* p_object) const override;

 private:
  NodePopulation(xml::Path const& p_path, Population const* p_super);

  xml::Path a_path;
};

}  // namespace io
}  // namespace sdk
}  // namespace attribute

namespace tw {
namespace component {
namespace io {

typedef attribute::sdk::RelocatedAttribute<::component::Component> ComponentAttribute;

// The holder kind of the components' values: its save asks whether to write "attributes.xml".
class ComponentHolderClassId
    : public attribute::sdk::AttributeHolderClassId<::component::Component> {
 public:
  ComponentHolderClassId() = default;
  ~ComponentHolderClassId() override = default;
  // "The value of a component's attribute has been setted. ..." (yes: attributes.xml written).
  void save() const override;
};

// The component of an object's component data (assertion "l_ud" without one; null when the
// catalogue lacked the component).
::component::Component* componentHolder(CRhinoObject const* p_object);

// A relocated attribute of components declared on the population from a declaration read in a
// file: no description, no formula (assertions), a known stereotype (xml::ParseError "Unknown
// stereotype: 'NAME'").
ComponentAttribute* declareComponentAttribute(attribute::sdk::io::Attribute const& p_attr,
                                              attribute::sdk::Population* p_population);

// Declares the attributes and sets the values of "attributes.xml" (the path). A file that
// cannot be read or parsed is alerted "Unable to load components attributes file 'PATH'." and
// nothing is read; a content error throws attribute::sdk::io::LoadingError naming the file and
// the element.
void loadComponentsAttributes(boost::filesystem::path const& p_path);
// Deletes the relocated component attributes and the node populations (the plug-in unloads).
void releaseComponentsAttributes();
// Writes the folder's "attributes.xml" from every relocated component attribute and every
// component's values; returns the path written. In an open transaction (component/io/
// Transaction.h) the file is staged; otherwise one of its own commits it, and a file that
// cannot be written throws boost::property_tree::xml_parser_error naming it.
boost::filesystem::path saveComponentsAttributes(boost::filesystem::path const& p_folder);
// The same staged in the open transaction; a file that cannot be written throws FileFailure.
boost::filesystem::path stageComponentsAttributes(boost::filesystem::path const& p_folder);

}  // namespace io
}  // namespace component
}  // namespace tw
