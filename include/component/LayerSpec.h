#pragma once
// Layer rules: which catalog components may be placed on which host layer. They come from the
// component catalog configuration file (option "component-catalog-config-file"), read once per
// process the first time a command needs them:
//
//   <tubewright-catalog-configuration>
//     <layer name="Steam"><filter path="filters/steam.xml"/></layer>
//   </tubewright-catalog-configuration>
//
// A layer without a rule takes the rule of its nearest ancestor that has one; names are
// compared exactly. Without any rule every component is allowed everywhere; with rules, a
// layer that no rule covers allows none.

#include <map>
#include <set>
#include <string>

#include "common/io/Configurable.h"
#include "component/Family.h"
#include "component/io/Filter.h"

namespace component {
class Component;
}
namespace hostkit {
class Layer;
}

namespace tw {
namespace component {

struct LayerSpec {
  std::wstring a_name;
  io::Filter a_filter;
};

// Reads the rules unless they were read completely before. An unreadable or malformed file is
// alerted "Unable to load filter 'PATH'.\n" (the path quoted) and ends the command
// (hostkit::CommandException 3); other errors pass through. A load that fails keeps the rules
// read so far and is tried again by the next call, and by every check below (which fails the
// same way until the files are right); before any load the checks allow everything.
void loadLayerSpecs();
// The filter of the rule that applies to the layer, or null.
io::Filter const* findLayerSpec(hostkit::Layer const& p_layer);
bool isAllowedOnLayer(::component::Component const& p, hostkit::Layer const& p_layer);
// The names allowed on the layer.
std::set<std::wstring> allowedFamilies(std::set<std::wstring> const& p_names,
                                       hostkit::Layer const& p_layer);
// The components of the family allowed on the layer, in item order, under the last path
// element of their identifier text (a repeated one is the assertion "l_status").
std::map<std::wstring, ::component::Family::ItemKey> allowedComponentIds(
    ::component::Family const& p_family, hostkit::Layer const& p_layer);
// Whether any rule is loaded.
bool hasLayerSpecs();
// Forgets every rule, the loaded flag and any failed load.
void clearLayerSpecs();

namespace io {
// The body of loadLayerSpecs: the rules of the file added to the table, a name already there
// keeping its first rule (the filter files of the later one are read all the same).
void readLayerSpecs();
// A "layer" element (assertion "p_tv.first == _S (\"layer\")"): its attribute "name" and the
// merge of its "filter" children (none: an empty filter).
LayerSpec readLayerSpec(Tree::value_type& p_tv);
}  // namespace io

}  // namespace component
}  // namespace tw

namespace io {
template <>
char const* const Configurable<tw::component::LayerSpec>::a_OptionID;
template <>
char const* const Configurable<tw::component::LayerSpec>::a_OptionDescription;
}  // namespace io
