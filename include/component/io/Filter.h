#pragma once
// Component filters: which families, and which nominal sizes of each, a layer admits. Filters
// are hand-written files (root "tubewright-filter"), named by the "filter" elements of the
// component catalog configuration file:
//
//   <tubewright-filter>
//     <family family="Valves/Ball"><DN value="50"/><DN value="80"/></family>
//     <family family="Flanges/WeldNeck150"/>   <!-- every size -->
//   </tubewright-filter>
//
// The child elements of the root are family entries whatever their name; an entry without
// "DN" children admits the whole family. A filter without entries admits every component.

#include <map>
#include <set>
#include <string>
#include <utility>

#include <boost/filesystem/path.hpp>
#include <boost/property_tree/ptree.hpp>

#include "nominalSize/Key.h"

namespace component {
class Component;
}

namespace tw {
namespace component {
namespace io {

class FamilyFilter {
 public:
  FamilyFilter() = default;
  FamilyFilter(std::wstring p_family, std::set<nominalSize::Key> p_keys)
      : a_family(std::move(p_family)), a_keys(std::move(p_keys)) {}

  // The whole family when either admits it, else the union of the sizes.
  void merge(FamilyFilter const& p);
  // An empty set admits every size; else one of the component's sizes must be listed.
  bool allows(::component::Component const& p) const;

  std::wstring a_family;
  std::set<nominalSize::Key> a_keys;
};

class Filter {
 public:
  typedef std::map<std::wstring, FamilyFilter> Entries;

  // The entry of the family, or null.
  FamilyFilter const* find(std::wstring const& p_family) const;
  // No entries: everything; else the entry of the component's family decides (none: false).
  bool allows(::component::Component const& p) const;
  // The names that have an entry (all of them without entries).
  std::set<std::wstring> allowedFamilies(std::set<std::wstring> const& p_names) const;
  // Adds the entry unless its family has one already (the first wins); true when added.
  bool insert(FamilyFilter const& p);

  Entries a_entries;
};

typedef boost::property_tree::wptree Tree;

// A "filter" element (assertion "p_treeValue.first == _S (\"filter\")" for another name): its
// one attribute "path" (xml::ParseError when missing or with others), relative to the folder of
// the component catalog configuration file; no children ("p.empty()"). The filter of the file.
Filter readFilterNode(Tree::value_type& p_treeValue);
// Adds the entries of the file to the filter. A file that cannot be read or is not XML is
// alerted "Failed to load filter file 'PATH'." (the path quoted) and ends the command
// (hostkit::CommandException 3); content errors pass through.
void loadFilterFile(Filter& p_filter, boost::filesystem::path const& p_path);
// One family entry: the attribute "family", "DN" children with their "value".
FamilyFilter readFamilyFilter(Tree& p);
// Every entry of the source merged into the target.
void mergeFilter(Filter& p_target, Filter const& p_source);

}  // namespace io
}  // namespace component
}  // namespace tw
