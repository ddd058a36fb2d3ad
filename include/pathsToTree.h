#pragma once
// The tree of '/'-separated paths (family names): one node per path element, shared by the
// paths that begin alike, with the icon names of an icon tree (the catalog's family tree).

#include <string>

#include <boost/property_tree/ptree.hpp>

#include "component/io/Choosers.h"

namespace tw {

template <class Paths>
boost::property_tree::wptree pathsToTree(Paths const& p_paths,
                                         boost::property_tree::wptree const& p_icons) {
  boost::property_tree::wptree l_tree;
  for (std::wstring const& l_path : p_paths) {
    boost::property_tree::wptree* l_node = &l_tree;
    std::size_t l_begin = 0;
    while (l_begin <= l_path.size()) {
      std::size_t l_end = l_path.find(L'/', l_begin);
      if (l_end == std::wstring::npos) l_end = l_path.size();
      std::wstring const l_element = l_path.substr(l_begin, l_end - l_begin);
      auto l_it = l_node->find(l_element);
      if (l_it == l_node->not_found())
        l_node = &l_node
                      ->push_back(boost::property_tree::wptree::value_type(
                          l_element, boost::property_tree::wptree()))
                      ->second;
      else
        l_node = &l_it->second;
      l_begin = l_end + 1;
    }
  }
  component::applyTreeIcons(l_tree, p_icons, std::wstring());
  return l_tree;
}

}  // namespace tw
