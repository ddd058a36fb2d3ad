/*
 * Holds the rules that say which components may go on which layer, and answers questions about
 * them. loadLayerSpecs fills one shared table from an XML file, and the checks look up the filter
 * of a layer or of its nearest ancestor that has one. While the table is empty everything is
 * allowed; as soon as it holds one rule, a layer with no rule on itself or above allows nothing.
 */
#include "component/LayerSpec.h"

#include <sstream>

#include <boost/property_tree/xml_parser.hpp>

#include "common/core/TW_error.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/File.h"
#include "component/Component.h"
#include "hostkit/Command.h"
#include "hostkit/Layer.h"
#include "hostkit/alert.h"

// Pastes the L prefix onto its argument, so it takes a string literal and not a variable.
#define _S(x) L##x

namespace tw {
namespace component {

namespace {

struct Table {
  std::map<std::wstring, LayerSpec> a_rules;
  bool a_loaded = false;
  bool a_tried = false;  // a load began
};
Table& table() {
  // Created on the first call, so callers do not depend on the order in which globals are built.
  static Table s_table;
  return s_table;
}

// The text after the last '/' or '\'.
std::wstring lastElement(std::wstring const& p) {
  std::size_t const l_at = p.find_last_of(L"/\\");
  return l_at == std::wstring::npos ? p : p.substr(l_at + 1);
}

// After a load that failed, every check reads the rules again (and fails the same way until
// the files are right): the rules read so far never answer alone.
void reloadAfterFailure() {
  // Before a first attempt a_tried is false and nothing is loaded here; the check then works on
  // the table as it stands.
  if (table().a_tried && !table().a_loaded) loadLayerSpecs();
}

}  // namespace

void loadLayerSpecs() {
  // A failed load leaves a_loaded false, so the next call reads the file again.
  if (table().a_loaded) return;
  table().a_tried = true;
  try {
    io::readLayerSpecs();
  } catch (boost::property_tree::xml_parser_error const&) {
    std::ostringstream l_quoted;
    l_quoted << ::io::Configurable<LayerSpec>::Path();
    hostkit::alert(("Unable to load filter '" + l_quoted.str() + "'.\n").c_str());
    throw hostkit::CommandException(3);
  }
}

io::Filter const* findLayerSpec(hostkit::Layer const& p_layer) {
  std::map<std::wstring, LayerSpec> const& l_rules = table().a_rules;
  // The nearest rule wins. With a rule for A alone, a layer C below B below A gets the filter of
  // A; a rule added for B would then take over for C.
  for (hostkit::Layer l_layer = p_layer;; l_layer = l_layer.get_parent()) {
    auto const l_it = l_rules.find(l_layer.get_name().Std());
    // The pointer leads into the table and is valid until clearLayerSpecs empties it.
    if (l_it != l_rules.end()) return &l_it->second.a_filter;
    if (!l_layer.has_parent()) return nullptr;
  }
}

bool isAllowedOnLayer(::component::Component const& p, hostkit::Layer const& p_layer) {
  reloadAfterFailure();
  if (!hasLayerSpecs()) return true;
  io::Filter const* const l_filter = findLayerSpec(p_layer);
  return l_filter && l_filter->allows(p);
}

std::set<std::wstring> allowedFamilies(std::set<std::wstring> const& p_names,
                                       hostkit::Layer const& p_layer) {
  reloadAfterFailure();
  if (!hasLayerSpecs()) return p_names;
  io::Filter const* const l_filter = findLayerSpec(p_layer);
  return l_filter ? l_filter->allowedFamilies(p_names) : std::set<std::wstring>();
}

std::map<std::wstring, ::component::Family::ItemKey> allowedComponentIds(
    ::component::Family const& p_family, hostkit::Layer const& p_layer) {
  reloadAfterFailure();
  std::map<std::wstring, ::component::Family::ItemKey> l_ids;
  // Null stands for two cases, no rules at all or no rule for this layer, so the loop asks
  // hasLayerSpecs again to tell them apart.
  io::Filter const* const l_filter = hasLayerSpecs() ? findLayerSpec(p_layer) : nullptr;
  for (::component::Component const* l_component : p_family.itemList()) {
    if (hasLayerSpecs() && (!l_filter || !l_filter->allows(*l_component))) continue;
    bool const l_status = l_ids
                              .emplace(lastElement(l_component->idString()),
                                       ::component::Family::ItemKey(
                                           l_component->get_nds(),
                                           ::component::Family::AsterKey(l_component->get_aster())))
                              .second;
    // Two allowed components whose ids differ only before the last separator, such as a/12 and
    // b/12, would share a key and fail here.
    TW_ASSERT(l_status);
  }
  return l_ids;
}

bool hasLayerSpecs() { return !table().a_rules.empty(); }

void clearLayerSpecs() {
  table().a_rules.clear();
  table().a_loaded = false;
  // With both flags down the table counts as never loaded, so reloadAfterFailure stays quiet until
  // the next loadLayerSpecs.
  table().a_tried = false;
}

namespace io {

void readLayerSpecs() {
  Tree l_root;
  xml::readFile(l_root, ::io::Configurable<LayerSpec>::Path(), L"tubewright-catalog-configuration");
  for (Tree::value_type& l_child : l_root) {
    LayerSpec l_rule = readLayerSpec(l_child);
    // The name is copied into the key before the rule is moved, as a pair builds its first member
    // first. When a name occurs twice, emplace keeps the earlier rule.
    table().a_rules.emplace(l_rule.a_name, std::move(l_rule));
  }
  // Reached only when all children were read; an exception on the way leaves the table marked as
  // not loaded.
  table().a_loaded = true;
}

LayerSpec readLayerSpec(Tree::value_type& p_tv) {
  // clang-format off
  TW_ASSERT(p_tv.first == _S ("layer"));
  // clang-format on
  LayerSpec l_rule;
  xml::AttributeParser l_parser;
  l_parser.add(L"name", l_rule.a_name);
  l_parser.parse(p_tv.second);
  bool l_first = true;
  for (Tree::value_type& l_child : p_tv.second) {
    Filter const l_filter = readFilterNode(l_child);
    // The first filter replaces the default one instead of being merged into it; later ones are
    // merged. A layer element without children keeps the default filter.
    if (l_first)
      l_rule.a_filter = l_filter;
    else
      mergeFilter(l_rule.a_filter, l_filter);
    l_first = false;
  }
  return l_rule;
}

}  // namespace io

}  // namespace component
}  // namespace tw
