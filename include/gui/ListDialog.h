#pragma once
// gui::ListDialog: the modal chooser of one or several names of a list. The result gives the
// chosen positions of the caller's list (which must outlive it), in the list's order.

#include <exception>
#include <list>
#include <string>

#include <boost/optional.hpp>

namespace gui {

class ListDialog {
 public:
  typedef std::list<std::wstring> Items;
  typedef std::list<Items::const_iterator> Chosen;

  // The designer cancelled.
  class Cancel : public std::exception {};

  // One item (or several when p_single is false); the first of the recent names that is an item
  // is preselected. The dialog's position and size are kept under the key.
  static Chosen choose(std::wstring const& p_title, Items const& p_items,
                       std::list<std::wstring> const& p_recent, bool p_single,
                       boost::optional<std::wstring> const& p_positionKey);
  // Several items, nothing preselected; Ctrl+A clears the selection.
  static Chosen chooseSeveral(std::wstring const& p_title, Items const& p_items,
                              boost::optional<std::wstring> const& p_positionKey);
};

}  // namespace gui
