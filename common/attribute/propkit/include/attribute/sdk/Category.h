#pragma once
// The category tree that groups attributes for display. An item named A:B:N lies in the
// category A:B, which lies in A; missing levels are created on demand. Every item carries a
// visible flag, true when it is built; setting a category's flag passes it down to the items
// it holds at that moment.

#include <set>
#include <string>

#include "common/instance/indexed.h"

namespace attribute {
namespace sdk {

class Category;

class CategorySub {
 public:
  // Links the item into the category named by the text before the last ':' of p_path
  // (created with its missing levels); no ':' makes a top item.
  explicit CategorySub(std::wstring const& p_path);
  // Leaves its category.
  ~CategorySub();
  CategorySub(CategorySub const&) = delete;
  CategorySub& operator=(CategorySub const&) = delete;

  // Passes a new visible flag on to the sub-items (nothing for an attribute).
  virtual void apply(bool p_visible);
  // Stores the flag, then applies it.
  void set_visible(bool p_visible);
  bool is_visible() const { return a_visible; }
  Category* get_parent() const { return a_parent; }

 protected:
  // An item with no category yet (linked later with link()).
  CategorySub();
  // Links into the category of p_path; an item that has a parent already is the assertion
  // "!a_parent".
  void link(std::wstring const& p_path);

 private:
  friend class Category;
  Category* a_parent;
  bool a_visible;
};

class Category : public CategorySub, public instance::indexed<Category, std::wstring, 1, 1> {
 public:
  typedef instance::common_indexed<Category, std::wstring, 1, 1, 1> Registry;
  typedef std::set<CategorySub*> Subs;

  // Builds the category of the path with its missing parents and registers it (a taken path
  // throws instance::indexed_duplicate_key<Category, std::wstring>). The category lives until
  // the process ends.
  explicit Category(std::wstring const& p_path);
  ~Category() override;

  void apply(bool p_visible) override;

  std::wstring const& get_path() const { return id(); }
  Subs const& get_subs() const { return a_subs; }

  // The category of the path, created when missing.
  static Category* Get(std::wstring const& p_path);

 private:
  friend class CategorySub;
  Subs a_subs;
};

}  // namespace sdk
}  // namespace attribute
