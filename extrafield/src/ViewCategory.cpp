/*
 * Builds the tree of attribute views on first demand and answers lookups in it. Build collects the
 * visible attributes, joins compatible ones of the same name into one view, orders the views by
 * declaration index and files each under the pieces of its name. Each category owns its views and
 * sub-categories, so the pointers that find and attributeViews return are borrowed and last only
 * as long as the tree.
 */
#include "extrafield/src/ViewCategory.h"

#include <vector>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Population.h"
#include "common/core/TW_error.h"

namespace extrafields {

using attribute::sdk::Attribute;
using attribute::sdk::Population;

std::unique_ptr<ViewCategory> ViewCategory::a_Root;

ViewCategory::ViewCategory(std::wstring const& p_name) : TreeNode(p_name), a_nextIndex(0) {}

ViewCategory::~ViewCategory() = default;

ViewCategory* ViewCategory::Get_Root() {
  if (!a_Root) Build();
  return a_Root.get();
}

void ViewCategory::Build() {
  TW_ASSERT(!a_Root);
  // Visible attributes by name; homonyms in population-name order.
  std::multimap<std::wstring, Attribute const*> l_attributes;
  for (auto const& l_population : Population::Registry::Get_Instances())
    for (auto const& l_attribute : l_population.second->get_attributes())
      if (l_attribute.second->is_visible())
        l_attributes.emplace(l_attribute.first, l_attribute.second);

  // The key puts the views in declaration order, whatever their names. It must be unique among
  // views, since a second view under the same index would replace the first.
  std::map<unsigned, std::unique_ptr<AttributeView>> l_views;
  // There is no increment here: the inner loop leaves the iterator on the first attribute of the
  // next name.
  for (auto l_it = l_attributes.begin(); l_it != l_attributes.end();) {
    auto const l_homonyms = l_attributes.equal_range(l_it->first);
    TW_ASSERT(l_homonyms.first == l_it);
    // Pairs each homonym already handled with its view. If A, B and C share a name and C is
    // compatible with B but not with A, then A and B get a view each and C adds its population to
    // B's.
    std::vector<std::pair<Attribute const*, AttributeView*>> l_met;
    for (; l_it != l_homonyms.second; ++l_it) {
      Attribute const* const l_attribute = l_it->second;
      AttributeView* l_view = nullptr;
      for (auto const& l_earlier : l_met)
        if (l_earlier.first->isCompatible(l_attribute)) {
          l_view = l_earlier.second;
          break;
        }
      if (l_view) {
        l_view->a_populations.push_back(l_attribute->get_population());
      } else {
        auto l_new = std::make_unique<AttributeView>(l_attribute);
        l_view = l_new.get();
        l_views[l_attribute->get_declarationIndex()] = std::move(l_new);
      }
      l_met.emplace_back(l_attribute, l_view);
    }
  }

  // The tree grows in a local and becomes the root last, so an exception on the way leaves no
  // half-filled root and the next Get_Root starts again.
  auto l_root = std::make_unique<ViewCategory>(std::wstring());
  for (auto& l_view : l_views) {
    // The path is taken from the view's name before the view itself is moved into the tree.
    Path l_path = splitPath(l_view.second->a_attributeName);
    l_root->add(std::move(l_path), std::move(l_view.second));
  }
  a_Root = std::move(l_root);
}

// Each level uses up one piece: for A, B, C the root looks up category A, which looks up B, which
// searches its own views for C. Among views of the same short name the first one filed is found.
AttributeView* ViewCategory::find(Path p_path) const {
  TW_ASSERT(!p_path.empty());
  if (p_path.size() == 1) {
    for (auto const& l_view : a_attributes)
      if (l_view->name() == p_path.front()) return l_view.get();
    return nullptr;
  }
  auto const l_sub = a_subCategories.find(p_path.front());
  if (l_sub == a_subCategories.end()) return nullptr;
  p_path.pop_front();
  return l_sub->second.first->find(std::move(p_path));
}

std::list<AttributeView*> ViewCategory::attributeViews() const {
  std::list<AttributeView*> l_views;
  for (auto const& l_view : a_attributes) l_views.push_back(l_view.get());
  for (auto const& l_sub : a_subCategories)
    l_views.splice(l_views.end(), l_sub.second.first->attributeViews());
  return l_views;
}

void ViewCategory::add(Path p_path, std::unique_ptr<AttributeView> p_view) {
  TW_ASSERT(!p_path.empty());
  if (p_path.size() == 1) {
    a_attributes.push_back(std::move(p_view));
    return;
  }
  std::wstring const l_name = p_path.front();
  p_path.pop_front();
  child(l_name).add(std::move(p_path), std::move(p_view));
}

// The creation index is used up only when a category is really added, so finding an existing one
// leaves no gap. It records the creation order, which the map, sorted by name, does not keep.
ViewCategory& ViewCategory::child(std::wstring const& p_name) {
  auto l_found = a_subCategories.find(p_name);
  if (l_found == a_subCategories.end())
    l_found =
        a_subCategories
            .emplace(p_name, SubCategory(std::make_unique<ViewCategory>(p_name), a_nextIndex++))
            .first;
  return *l_found->second.first;
}

}  // namespace extrafields
