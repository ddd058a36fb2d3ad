#pragma once
// gui::TreeDialog: the modal chooser of one entry of a tree of named entries. Each node's key is
// an entry's text, its value the name of its icon (a file NAME.ico of the icon folder; empty for
// none), its children the sub-entries. The result is the chosen entry's path: the texts from the
// top down to it, joined by "/".

#include <exception>
#include <list>
#include <string>

#include <boost/filesystem/path.hpp>
#include <boost/optional.hpp>
#include <boost/property_tree/ptree.hpp>

namespace gui {

class TreeDialog {
 public:
  typedef boost::property_tree::wptree Tree;
  typedef boost::optional<boost::filesystem::path> IconFolder;

  // Flags: only an entry without sub-entries can be chosen; the tree is only shown (no Cancel).
  static int const k_LeavesOnly = 1;
  static int const k_ViewOnly = 2;

  // The designer cancelled.
  class Cancel : public std::exception {};

  // The entry at the initial path ("/" or "\" between the texts; empty: none) is selected at
  // start. The dialog's position and size are kept under the key.
  static std::wstring choose(std::wstring const& p_title, Tree const& p_tree,
                             std::wstring const& p_selection, IconFolder const& p_iconFolder,
                             int p_flags, boost::optional<std::wstring> const& p_positionKey);
  // The first recent path (from the front) that names an entry of the tree is selected at start;
  // the chosen path is then put at the front of the list, once (most recent first). Cancel
  // leaves the list as it was.
  static std::wstring chooseWithRecent(std::wstring const& p_title, Tree const& p_tree,
                                       IconFolder const& p_iconFolder, int p_flags,
                                       boost::optional<std::wstring> const& p_positionKey,
                                       std::list<std::wstring>& p_recent);
  // Shows the tree (view only, no icons, nothing selected) until the dialog is closed.
  static void show(std::wstring const& p_title, Tree const& p_tree,
                   boost::optional<std::wstring> const& p_positionKey);
};

}  // namespace gui
