#pragma once
// The component choosers: families from the family tree, components of a family by their
// identifiers (sorted by item key), or a family's components at once. A scripted command types
// the answers on the command line. hostkit::CommandException ends the command: 1 cancel,
// 3 failure.

#include <list>
#include <map>
#include <string>

#include <boost/optional.hpp>
#include <boost/property_tree/ptree.hpp>

#include "component/Family.h"
#include "hostkit/Layer.h"

namespace component {
class Component;
}

namespace tw {
namespace component {

// The identifiers a chooser offers, with their item keys, in item-key order (size lists element
// by element, a prefix first, then aster keys): on a layer, those its rules allow.
struct ComponentChoices {
  std::map<std::wstring, ::component::Family::ItemKey> a_itemKeys;
  std::list<std::wstring> a_order;
};

ComponentChoices componentChoices(::component::Family const& p_family,
                                  boost::optional<hostkit::Layer> const& p_layer = boost::none);

// Sets the value of every node below p_node to its icon: the value of the tree file's node of
// the same path when not empty, else the parent's icon (p_icon for the children of p_node).
void applyTreeIcons(boost::property_tree::wptree& p_node,
                    boost::property_tree::wptree const& p_file, std::wstring const& p_icon);

namespace io {

// A typed identifier that names none of the components a chooser offers (the key is empty).
struct UnknownComponentId : ::component::Family::ComponentLookupFailure {
  std::wstring a_id;
  std::list<std::wstring> a_offered;
};
// Alerts "Component 'ID' not found in family 'NAME'." with the offered identifiers on a second
// line and ends the command with code 3.
[[noreturn]] void refuseComponentId(UnknownComponentId const& p_failure);

// The registered families named p_path or below it (p_path + "/..."), in name order.
std::list<::component::Family*> familiesUnder(std::wstring const& p_path);
// The families allowed on the layer, when one is given. Scripted: a typed path ("Choose
// component family"); else the tree chooser with the recent families. No family left: "No
// authorized component was found for this layer." on a layer, else "No component found", and
// code 3; a typed path standing for none ("Unknown component family '...'." with the offered
// families) or, for one family, for several ("The family path names several families: choose
// one family." with those families): alerted, code 3.
std::list<::component::Family*> chooseFamilies(boost::optional<hostkit::Layer> const& p_layer,
                                               bool p_scripted, bool p_single);
// The components allowed on the layer, when one is given. Scripted: one typed identifier
// ("Choose component"); else the list chooser, or the only identifier without a dialog. An
// identifier not offered throws UnknownComponentId.
std::list<::component::Component*> chooseComponents(::component::Family const& p_family,
                                                    boost::optional<hostkit::Layer> const& p_layer,
                                                    bool p_scripted, bool p_single);
// One family, then one of its components, both for the layer; null when none is chosen.
::component::Component* chooseComponent(hostkit::Layer const& p_layer, bool p_scripted);
// Scripted: an identifier, or nothing for the whole family (an unknown one: refuseComponentId);
// else the
// list chooser of several, or the only identifier without a dialog.
std::list<::component::Component*> chooseComponentOrFamily(::component::Family const& p_family,
                                                           bool p_scripted);

}  // namespace io
}  // namespace component
}  // namespace tw
