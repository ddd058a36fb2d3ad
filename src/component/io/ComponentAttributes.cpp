/*
 * Keeps a tree of component populations named by slash-separated paths, and loads and saves the
 * component attributes declared on them as attributes.xml. Loading passes attribute elements to
 * declare(), which registers each one on the node of its context, and family elements to
 * setValues(), which sets values on components. Saving gathers the attribute registry and the
 * values of the families' components into a Node tree, turns it into XML and stages it in a
 * transaction. Attributes and populations stay in shared registries until
 * releaseComponentsAttributes() empties both.
 */
#include "component/io/ComponentAttributes.h"

#include <iterator>
#include <list>
#include <map>
#include <vector>

#include <platform/rhino.h>
#include <boost/property_tree/exceptions.hpp>

#include "../../ElementAttributes.h"
#include "CatalogConfiguration.h"
#include "ComponentUD.h"
#include "attribute/sdk/Errors.h"
#include "attribute/sdk/io/WithAttributeValues.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/File.h"
#include "common/xml/Lines.h"
#include "common/xml/ParseError.h"
#include "component/Family.h"
#include "component/io/SideFiles.h"
#include "component/io/Transaction.h"
#include "hostkit/alert.h"
#include "nominalSize/io/Key.h"

namespace {
std::wstring const g_prefix = L"ComponentNode:";
}  // namespace

namespace attribute {
namespace sdk {
namespace io {

// The population name carries the prefix, but the ByPath identifier is the bare path text: Root()
// and Get() search by that text, and accepts() compares component names with it.
NodePopulation::NodePopulation(xml::Path const& p_path, Population const* p_super)
    : Population(g_prefix + tw::component::io::pathText(p_path), p_super),
      ByPath(tw::component::io::pathText(p_path)),
      a_path(p_path) {}

// Made on first use and found through ByPath afterwards, under an empty path text. The caller does
// not own the pointer: Clear() deletes it.
NodePopulation* NodePopulation::Root() {
  ByPath::Map const& l_nodes = ByPath::Get_Instances();
  auto const l_it = l_nodes.find(std::wstring());
  if (l_it != l_nodes.end()) return l_it->second;
  return new NodePopulation(xml::Path(std::wstring(), L'/'), tw::ComponentUD::Get_Population());
}

// The loop ends only because deleting a node takes it out of ByPath, so the last entry is looked
// up afresh each time. The root's empty text sorts first, so the root goes last.
void NodePopulation::Clear() {
  // Inner nodes first: their paths come after their parents'.
  while (!ByPath::Get_Instances().empty()) delete std::prev(ByPath::Get_Instances().end())->second;
}

// Finds the node of a path or creates it together with its missing ancestors. For a new A/B/C the
// parent text becomes A/B, and the nested call for A/B asks for A, whose parent is the root. The
// path must not be empty; a caller without one uses Root(), as declare() does.
NodePopulation* NodePopulation::Get(xml::Path const& p_path) {
  // clang-format off
  TW_ASSERT(!p_path.empty());
  // clang-format on
  std::wstring const l_text = tw::component::io::pathText(p_path);
  ByPath::Map const& l_nodes = ByPath::Get_Instances();
  auto const l_it = l_nodes.find(l_text);
  if (l_it != l_nodes.end()) return l_it->second;
  std::vector<std::wstring> l_elements;
  for (xml::Path l_rest = p_path; !l_rest.empty();) l_elements.push_back(l_rest.reduce());
  Population const* l_parent = Root();
  if (l_elements.size() > 1) {
    std::wstring l_parentText = l_elements.front();
    for (std::size_t l_i = 1; l_i + 1 < l_elements.size(); ++l_i)
      l_parentText += L"/" + l_elements[l_i];
    l_parent = Get(xml::Path(l_parentText, L'/'));
  }
  return new NodePopulation(xml::Path(l_text, L'/'), l_parent);
}

// Matches by the start of the component's name: the node A/B accepts a component named A/B/x. The
// root's text is empty, so it accepts whatever object has a component.
bool NodePopulation::accepts(CRhinoObject const* p_object) const {
  ::component::Component const* const l_component = tw::component::io::componentHolder(p_object);
  if (!l_component) return false;
  std::wstring const& l_text = ByPath::id();
  return l_component->get_name().compare(0, l_text.size(), l_text) == 0;
}

}  // namespace io
}  // namespace sdk
}  // namespace attribute

namespace tw {
namespace component {
namespace io {

namespace fs = boost::filesystem;
using attribute::sdk::io::NodePopulation;

namespace {

ComponentHolderClassId const g_componentHolder;

// What "attributes.xml" holds under one node.
struct Node {
  typedef std::map<std::wstring, std::wstring> Values;
  // Keyed by family, then sizes, then aster text; the innermost map goes from attribute name to
  // value.
  typedef std::map<std::wstring, std::map<::component::Family::Nds, std::map<std::wstring, Values>>>
      Families;

  NodePopulation const* a_population = nullptr;  // null for the root
  // Borrowed from the attribute registry, which must keep them alive while the tree is in use.
  std::map<std::wstring, ComponentAttribute const*> a_definitions;
  std::map<std::wstring, Node> a_children;  // by population name
  Families a_families;
};

// The tree node of the population, made with the nodes of its ancestors.
Node& nodeOf(Node& p_root, NodePopulation const* p) {
  std::list<NodePopulation const*> l_chain;
  // Walks from the population up to the root, whose empty path ends the loop; push_front turns the
  // order round, so A/B gives A, then B. The root itself is left out, and its definitions land
  // directly in p_root.
  for (; p && !p->get_path().empty(); p = dynamic_cast<NodePopulation const*>(p->get_super()))
    l_chain.push_front(p);
  Node* l_node = &p_root;
  for (NodePopulation const* l_population : l_chain) {
    l_node = &l_node->a_children[l_population->get_name()];
    l_node->a_population = l_population;
  }
  return *l_node;
}

xml::Tree familiesTree(std::wstring const& p_name, Node::Families::mapped_type const& p) {
  xml::Tree l_family;
  xml::putAttribute(l_family, L"path", p_name);
  for (auto const& l_sizes : p) {
    xml::Tree l_diameters;
    xml::putAttribute(l_diameters, L"value",
                      *nominalSize::io::Key::ListTranslator().put_value(l_sizes.first));
    for (auto const& l_aster : l_sizes.second) {
      xml::Tree l_asterTree;
      xml::putAttribute(l_asterTree, L"value", l_aster.first);
      for (auto const& l_value : l_aster.second) {
        xml::Tree l_attribute;
        xml::putAttribute(l_attribute, L"name", l_value.first);
        xml::putAttribute(l_attribute, L"value", l_value.second);
        l_asterTree.push_back(xml::Tree::value_type(L"attribute", l_attribute));
      }
      l_diameters.push_back(xml::Tree::value_type(L"aster", l_asterTree));
    }
    l_family.push_back(xml::Tree::value_type(L"diameters", l_diameters));
  }
  return l_family;
}

// Definitions, child nodes, families; the path is the population's name without the prefix
// (none for the root).
xml::Tree nodeTree(Node const& p, std::wstring const& p_prefix) {
  xml::Tree l_tree;
  bool const l_root = !p.a_population;
  std::wstring const l_name = l_root ? g_prefix : p.a_population->get_name();
  if (!l_root && l_name.size() > p_prefix.size())
    xml::putAttribute(l_tree, L"path", l_name.substr(p_prefix.size()));
  for (auto const& l_definition : p.a_definitions)
    l_tree.push_back(xml::Tree::value_type(
        L"attribute", attribute::sdk::io::Attribute(*l_definition.second).toTree()));
  // Children get the parent's full name plus a slash as prefix, so each element holds only its own
  // part of the path: under ComponentNode:A the prefix is ComponentNode:A/ and the child
  // ComponentNode:A/B is written with path B. The root adds no slash.
  std::wstring const l_childPrefix = l_root ? l_name : l_name + L"/";
  for (auto const& l_child : p.a_children)
    l_tree.push_back(xml::Tree::value_type(L"node", nodeTree(l_child.second, l_childPrefix)));
  for (auto const& l_family : p.a_families)
    l_tree.push_back(
        xml::Tree::value_type(L"family", familiesTree(l_family.first, l_family.second)));
  return l_tree;
}

void setValues(::component::Component* p_component, xml::Tree& p_aster) {
  for (auto const& l_value : attribute::sdk::io::WithAttributeValues::ReadAttributeValues(p_aster))
    p_component->set_attributeValue(l_value.first, l_value.second);
}

// An element without a context belongs to the root population, one with a context to the node of
// that path, created if absent. A duplicate declaration is rethrown as a ParseError with the same
// message.
void declare(xml::Tree& p, xml::Context const& p_context) {
  attribute::sdk::io::Attribute const l_attribute = xml::buildAttribute(p);
  detail::checkRelocatable(l_attribute);
  attribute::sdk::Population* const l_population =
      p_context ? NodePopulation::Get(*p_context) : NodePopulation::Root();
  try {
    declareComponentAttribute(l_attribute, l_population);
  } catch (attribute::sdk::DuplicateAttribute const& l_duplicate) {
    throw xml::ParseError(l_duplicate.msg());
  }
}

}  // namespace

void ComponentHolderClassId::save() const {
  if (RhinoYesNoMessageBox(L"The value of a component's attribute has been setted.\n\nDo you want "
                           L"to save components attribute values?",
                           L"Question", 5, MB_ICONQUESTION) == 1)
    saveComponentsAttributes(componentsFolder());
}

::component::Component* componentHolder(CRhinoObject const* p_object) {
  ComponentUD const* const l_ud = ComponentUD::Get(p_object);
  TW_ASSERT(l_ud);
  return l_ud->get_component();
}

ComponentAttribute* declareComponentAttribute(attribute::sdk::io::Attribute const& p_attr,
                                              attribute::sdk::Population* p_population) {
  return tw::detail::makeRelocated<::component::Component>(p_attr, p_population, &componentHolder);
}

// An XML file that cannot be read or parsed is reported to the user and nothing is declared or
// set; a file without the expected root element throws LoadingError instead. Building starts only
// once the whole tree has been read.
void loadComponentsAttributes(fs::path const& p_path) {
  xml::Lines l_lines(p_path.wstring());
  xml::Tree l_root;
  try {
    xml::readFile(l_root, p_path, L"components-attributes", &l_lines);
  } catch (boost::property_tree::xml_parser_error const& l_error) {
    hostkit::alert((L"Unable to load components attributes file '" + p_path.wstring() + L"'.\n" +
                    widen(l_error.what()))
                       .c_str());
    return;
  } catch (boost::property_tree::ptree_bad_path const&) {
    throw attribute::sdk::io::LoadingError{L"Error while parsing file '" + p_path.wstring() +
                                           L"'.\nit has no element 'components-attributes'."};
  }
  xml::Builder const l_builder(
      {{L"attribute", &declare}, {L"family", [](xml::Tree& p, xml::Context const& p_context) {
                                    readFamilyElement(p, p_context, &setValues);
                                  }}});
  buildChildren(l_root, l_builder, L"components-attributes", p_path);
}

// The registry's keys point to populations, so the attributes must go first; otherwise those keys
// would refer to deleted nodes.
void releaseComponentsAttributes() {
  ComponentAttribute::Registry::Clear_Instances();
  NodePopulation::Clear();
}

fs::path saveComponentsAttributes(fs::path const& p_folder) {
  Transaction l_transaction;
  try {
    fs::path const l_path = stageComponentsAttributes(p_folder);
    l_transaction.commit();
    return l_path;
  } catch (FileFailure const& l_failure) {
    throw boost::property_tree::xml_parser_error("write error: " + l_failure.a_reason,
                                                 l_failure.a_path.string(), 0);
  }
}

fs::path stageComponentsAttributes(fs::path const& p_folder) {
  Node l_root;  // no population: the root node is not made for writing
  for (auto const& l_entry : ComponentAttribute::Registry::Get_Instances()) {
    NodePopulation const* const l_pop = dynamic_cast<NodePopulation const*>(l_entry.first.first);
    TW_ASSERT(l_pop);
    nodeOf(l_root, l_pop).a_definitions[l_entry.first.second] = l_entry.second;
  }
  // All values go under the root node, whatever node declares their attribute. Entries are made
  // only in the innermost loop, so a component without values adds nothing, and neither does a
  // family with none. Where two components share family, sizes and aster text, the later value of
  // an attribute replaces the earlier.
  for (auto const& l_family : ::component::Family::Get_Instances())
    for (::component::Component const* l_component : l_family.second->itemList())
      for (auto const& l_value : l_component->get_attributeValues())
        l_root.a_families[l_family.first][l_component->get_nds()]
                         [l_component->get_aster()->toString()][l_value.first] = l_value.second;
  fs::path const l_path = p_folder / "attributes.xml";
  Transaction::StageXml(L"components-attributes", nodeTree(l_root, std::wstring()), l_path);
  return l_path;
}

}  // namespace io
}  // namespace component
}  // namespace tw
