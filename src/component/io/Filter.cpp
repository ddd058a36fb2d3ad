/*
 * Decides which components may pass, by family name and nominal size, from a filter held in an XML
 * file. A filter node gives the path of that file, each child of its root becomes the entry of one
 * family, and the allows methods then consult the entries. Emptiness means no restriction at both
 * levels: a filter without entries passes everything, and an entry without sizes passes its whole
 * family.
 */
#include "component/io/Filter.h"

#include <algorithm>
#include <sstream>

#include <boost/property_tree/xml_parser.hpp>

#include "common/core/TW_error.h"
#include "common/io/Configurable.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/File.h"
#include "component/Component.h"
#include "component/LayerSpec.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "nominalSize/io/DN.h"

#define _S(x) L##x

namespace tw {
namespace component {
namespace io {

namespace fs = boost::filesystem;

void FamilyFilter::merge(FamilyFilter const& p) {
  // An empty set stands for every size, so the union with it is empty too. Plain insertion would
  // turn "all sizes" and {DN50} into DN50 alone.
  if (a_keys.empty() || p.a_keys.empty())
    a_keys.clear();
  else
    a_keys.insert(p.a_keys.begin(), p.a_keys.end());
}

bool FamilyFilter::allows(::component::Component const& p) const {
  if (a_keys.empty()) return true;
  // One matching size is enough: a component with sizes A and B passes an entry that lists only B.
  for (nominalSize::Key const& l_key : p.get_nds())
    if (a_keys.count(l_key)) return true;
  return false;
}

FamilyFilter const* Filter::find(std::wstring const& p_family) const {
  auto const l_it = a_entries.find(p_family);
  return l_it == a_entries.end() ? nullptr : &l_it->second;
}

bool Filter::allows(::component::Component const& p) const {
  if (a_entries.empty()) return true;
  FamilyFilter const* const l_entry = find(p.get_name());
  // Once the filter has an entry, a family without one is refused.
  return l_entry && l_entry->allows(p);
}

std::set<std::wstring> Filter::allowedFamilies(std::set<std::wstring> const& p_names) const {
  if (a_entries.empty()) return p_names;
  std::set<std::wstring> l_allowed;
  for (std::wstring const& l_name : p_names)
    if (a_entries.count(l_name)) l_allowed.insert(l_name);
  return l_allowed;
}

// An entry already held for the family is kept, and the result is then false.
bool Filter::insert(FamilyFilter const& p) { return a_entries.emplace(p.a_family, p).second; }

Filter readFilterNode(Tree::value_type& p_treeValue) {
  // clang-format off
  TW_ASSERT(p_treeValue.first == _S ("filter"));
  // clang-format on
  Filter l_filter;
  fs::path const l_base = ::io::Configurable<LayerSpec>::Path().parent_path();
  fs::path l_path;
  xml::AttributeParser l_parser;
  l_parser.add(L"path", l_path);
  Tree& p = p_treeValue.second;
  l_parser.parse(p);
  // A relative path counts from the folder of the LayerSpec configuration file, not from the
  // working directory.
  if (!l_path.is_absolute()) l_path = l_base / l_path;
  TW_ASSERT(p.empty());
  loadFilterFile(l_filter, l_path);
  return l_filter;
}

void loadFilterFile(Filter& p_filter, fs::path const& p_path) {
  Tree l_root;
  try {
    xml::readFile(l_root, p_path, L"tubewright-filter");
  } catch (boost::property_tree::xml_parser_error const&) {
    std::wostringstream l_quoted;
    l_quoted << p_path;
    // The user is told here, before the exception ends the command; only XML read errors take this
    // way, others pass through unchanged.
    hostkit::alert((L"Failed to load filter file '" + l_quoted.str() + L"'.").c_str());
    throw hostkit::CommandException(3);
  }
  for (Tree::value_type& l_child : l_root) p_filter.insert(readFamilyFilter(l_child.second));
}

FamilyFilter readFamilyFilter(Tree& p) {
  FamilyFilter l_entry;
  xml::AttributeParser l_parser;
  l_parser.add(L"family", l_entry.a_family);
  l_parser.parse(p);
  for (Tree::value_type& l_child : p) {
    // clang-format off
    TW_ASSERT(l_child.first == _S ("DN"));
    // clang-format on
    nominalSize::DN l_dn;
    xml::AttributeParser l_dnParser;
    l_dnParser.add(L"value", l_dn);
    l_dnParser.parse(l_child.second);
    l_entry.a_keys.insert(nominalSize::Key::Get_Instance(l_dn));
    TW_ASSERT(l_child.second.empty());
  }
  return l_entry;
}

// Families known to both filters get the union of their sizes, the others are copied over; the
// source stays as it was.
void mergeFilter(Filter& p_target, Filter const& p_source) {
  for (auto const& l_entry : p_source.a_entries) {
    auto const l_it = p_target.a_entries.find(l_entry.first);
    if (l_it == p_target.a_entries.end())
      p_target.a_entries.emplace(l_entry);
    else
      l_it->second.merge(l_entry.second);
  }
}

}  // namespace io
}  // namespace component
}  // namespace tw
