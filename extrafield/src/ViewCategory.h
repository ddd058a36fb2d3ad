#pragma once
// The attribute tree: categories nesting the attribute views of every visible attribute of every
// population, filed by the pieces of their full names. It is built once, on first use, and
// never rebuilt: attributes declared later do not appear. The root (the category with the empty
// name) owns the whole tree and is released when the plug-in is unloaded.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "extrafield/src/AttributeView.h"

namespace extrafields {

class ViewCategory : public TreeNode {
 public:
  // A sub-category and its creation index among its siblings.
  typedef std::pair<std::unique_ptr<ViewCategory>, unsigned> SubCategory;

  explicit ViewCategory(std::wstring const& p_name);
  ~ViewCategory() override;

  // The root; the first call builds the tree.
  static ViewCategory* Get_Root();
  // Builds the tree and makes it the root (a root already there is the assertion "!a_Root").
  // Attributes of one name make one view, which takes the type and the declaration index of
  // the first (by population name); views are filed by ascending declaration index.
  static void Build();

  // The view the path reaches (categories, then a view's short name), or null; only views are
  // found. An empty path is the assertion "!p_path.empty()".
  AttributeView* find(Path p_path) const;
  // Every view here and below: the category's own in order, then each sub-category's by name.
  std::list<AttributeView*> attributeViews() const;

  // Files the view under the categories of the path but its last piece (created when
  // missing). An empty path is the assertion "!p_path.empty()".
  void add(Path p_path, std::unique_ptr<AttributeView> p_view);
  // The sub-category of that name, created with the next creation index when missing.
  ViewCategory& child(std::wstring const& p_name);

  unsigned a_nextIndex;
  std::list<std::unique_ptr<AttributeView>> a_attributes;
  std::map<std::wstring, SubCategory> a_subCategories;

  static std::unique_ptr<ViewCategory> a_Root;
};

}  // namespace extrafields
