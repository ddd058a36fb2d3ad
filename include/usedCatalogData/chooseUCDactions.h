#pragma once
// The update-actions dialog: after a model open whose catalog items the catalogs lack or define
// otherwise, one row per kind with differences (its allowed actions as radio buttons), the
// "Apply to all types" group and the details of the differences as a tree.
//
// Actions: 1 Update model, 2 Update catalog, 4 Create catalog (offered by the group only); 0
// no action. Allowed flags: the sum of the actions a kind allows.

#include <list>
#include <string>

#include <boost/optional.hpp>
#include <boost/property_tree/ptree.hpp>

namespace tw {
namespace usedCatalogData {

struct UpdateAction {
  int a_flag;
  wchar_t const* a_label;
  bool a_globalOnly;
};
// (1, "Update model"), (2, "Update catalog"), (4, "Create catalog", global only).
std::list<UpdateAction> const& updateActions();

// The chosen action of every kind in kind order (0 for a kind without a row), or nothing when
// the designer cancels. The text (what differs) is not shown. A dialog that cannot be created
// fails the assertion "0".
boost::optional<std::list<int>> chooseUpdateActions(std::wstring p_text,
                                                    std::list<unsigned char> const& p_allowed);

// Per kind with differences (ClassString, kinds of one name side by side): "different" and
// "missing", each with one child per item in key order named by the item's text.
boost::property_tree::wptree differenceDetails();

}  // namespace usedCatalogData
}  // namespace tw
