/*
 * Arranges items in a tree of categories read from colon-separated names, and passes a visibility
 * change on a category down to everything below it. Parent and child hold plain pointers to each
 * other, so whichever is destroyed first removes itself from the other.
 */
#include "attribute/sdk/Category.h"

#include <string_view>

#include "KeepAlive.h"
#include "common/core/TW_error.h"

namespace attribute {
namespace sdk {

CategorySub::CategorySub() : a_parent(nullptr), a_visible(true) {}

CategorySub::CategorySub(std::wstring const& p_path) : CategorySub() { link(p_path); }

CategorySub::~CategorySub() {
  if (a_parent) a_parent->a_subs.erase(this);
}

void CategorySub::link(std::wstring const& p_path) {
  // "A:B:C" hangs under "A:B", whose own constructor links it under "A"; a name without a colon
  // stays at the top.
  std::wstring::size_type const l_colon = p_path.rfind(L':');
  if (l_colon == std::wstring::npos) return;
  // Items of one category mostly come one after another; categories are never destroyed.
  static Category* l_last = nullptr;
  if (!l_last ||
      std::wstring_view(l_last->get_path()) != std::wstring_view(p_path).substr(0, l_colon))
    l_last = Category::Get(p_path.substr(0, l_colon));
  Category* const l_parent = l_last;
  TW_ASSERT(!a_parent);
  a_parent = l_parent;
  l_parent->a_subs.insert(this);
}

void CategorySub::apply(bool) {}

void CategorySub::set_visible(bool p_visible) {
  a_visible = p_visible;
  apply(p_visible);
}

Category::Category(std::wstring const& p_path)
    : CategorySub(p_path), instance::indexed<Category, std::wstring, 1, 1>(p_path) {
  detail::keepAlive(this);
}

Category::~Category() {
  for (CategorySub* l_sub : a_subs) l_sub->a_parent = nullptr;
  a_subs.clear();
}

void Category::apply(bool p_visible) {
  // Walks a copy, so that a change to a_subs during the calls cannot upset the loop.
  Subs const l_subs = a_subs;
  for (CategorySub* l_sub : l_subs) l_sub->set_visible(p_visible);
}

Category* Category::Get(std::wstring const& p_path) { return Registry::Get_Instance(p_path); }

}  // namespace sdk
}  // namespace attribute
