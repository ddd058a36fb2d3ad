#include "gui/TreeDialog.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

#include <boost/algorithm/string/replace.hpp>
#include <boost/filesystem/path.hpp>

#include <platform/ui/controls.h>
#include <platform/ui/rhino_ui.h>

#include "common/core/TW_error.h"
#include "gui/Resources.h"

namespace gui {

namespace {

int const g_treeId = 11014;

// The texts of a path, "/" and "\" both separating them (empty texts dropped).
std::vector<std::wstring> elementsOf(std::wstring const& p_path) {
  std::vector<std::wstring> l_elements;
  std::wstring l_element;
  for (wchar_t const l_c : p_path) {
    if (l_c != L'/' && l_c != L'\\') {
      l_element += l_c;
    } else if (!l_element.empty()) {
      l_elements.push_back(l_element);
      l_element.clear();
    }
  }
  if (!l_element.empty()) l_elements.push_back(l_element);
  return l_elements;
}

// Icon names are short: hashed a character at a time (FNV-1a), without a library call.
struct NameHash {
  std::size_t operator()(std::wstring const& p_name) const {
    std::uint64_t l_hash = 14695981039346656037u;
    for (wchar_t const l_c : p_name) {
      l_hash ^= static_cast<std::uint32_t>(l_c);
      l_hash *= 1099511628211u;
    }
    return static_cast<std::size_t>(l_hash);
  }
};

class TreeDialogImpl : public CRhinoDialog {
 public:
  TreeDialogImpl(std::wstring const& p_title, int p_flags,
                 boost::optional<std::wstring> const& p_positionKey, TreeDialog::Tree const& p_tree,
                 TreeDialog::IconFolder const& p_iconFolder, std::wstring const& p_selection)
      : CRhinoDialog(11008),
        a_title(p_title),
        a_flags(p_flags),
        a_positionKey(p_positionKey),
        a_choices(p_tree),
        a_iconFolder(p_iconFolder),
        a_selection(p_selection) {}

  ~TreeDialogImpl() override {
    for (auto const& l_icon : a_loaded)
      if (l_icon.second) ::DestroyIcon(l_icon.second);
  }

  std::wstring const& chosen() const { return a_chosen; }

 protected:
  BOOL OnInitDialog() override {
    a_tree.SubclassDlgItem(g_treeId, this);
    a_ok.SubclassDlgItem(IDOK, this);
    a_cancel.SubclassDlgItem(IDCANCEL, this);
    AddResizeControl();
    SetWindowText(a_title.c_str());
    EnableSaveDialogPositionAndSize(TRUE, a_positionKey ? a_positionKey->c_str() : nullptr);
    a_tree.DeleteAllItems();
    m_Resize.Add(&a_tree, 15);
    m_Resize.Add(&a_ok, 10);
    m_Resize.Add(&a_cancel, 10);
    if (a_flags & TreeDialog::k_ViewOnly) a_cancel.ShowWindow(SW_HIDE);
    if (a_flags & TreeDialog::k_LeavesOnly) a_ok.EnableWindow(FALSE);
    BOOL const l_status = a_images.Create(18, 12, ILC_COLOR, 0, 1);
    TW_ASSERT(l_status);
    a_tree.SetImageList(&a_images, TVSIL_NORMAL);
    addIcon(L"default");
    CRhinoDialog::OnInitDialog();  // fills the tree
    return FALSE;
  }

  void DoDataExchange(CDataExchange* p_dx) override {
    CRhinoDialog::DoDataExchange(p_dx);
    if (p_dx->m_bSaveAndValidate) {
      store();
      return;
    }
    fillTree(a_choices, TVI_ROOT);
    if (!a_selection.empty()) selectPath(a_selection);
    a_tree.SetFocus();
  }

  void OnGetMinMaxInfo(MINMAXINFO* p_info) {
    CRect l_rect(0, 0, 200, 150);
    ::AdjustWindowRectEx(&l_rect, GetStyle(), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)));
    p_info->ptMinTrackSize.x = l_rect.Width();
    p_info->ptMinTrackSize.y = l_rect.Height();
  }

  void onSelectionChange(NMHDR*, LRESULT* p_result) {
    updateOk();
    *p_result = 0;
  }
  void onDoubleClick(NMHDR*, LRESULT* p_result) {
    if (updateOk()) OnOK();
    *p_result = 0;
  }

  DECLARE_MESSAGE_MAP()

 private:
  // A new image of the icon NAME.ico of the icon folder; -1 when there is no folder or the icon
  // does not load. Each file is read once; every entry naming it gets its own image.
  int addIcon(std::wstring const& p_name) {
    if (!a_iconFolder) return -1;
    auto l_it = a_loaded.find(p_name);
    if (l_it == a_loaded.end()) {
      boost::filesystem::path const l_file = *a_iconFolder / (p_name + L".ico");
      l_it = a_loaded
                 .emplace(p_name,
                          static_cast<HICON>(::LoadImageW(nullptr, l_file.wstring().c_str(),
                                                          IMAGE_ICON, 64, 45, LR_LOADFROMFILE)))
                 .first;
    }
    return l_it->second ? a_images.Replace(-1, l_it->second) : -1;
  }

  // The data of the child found by the key as a dotted path; a plain key is one lookup among
  // the children, as the path's single step would be.
  static std::wstring const& iconOf(TreeDialog::Tree const& p_node, std::wstring const& p_key) {
    static std::wstring const l_none;
    if (!p_key.empty() && p_key.find(L'.') == std::wstring::npos) {
      auto const l_it = p_node.find(p_key);
      return l_it == p_node.not_found() ? l_none : l_it->second.data();
    }
    auto const l_found = p_node.get_child_optional(TreeDialog::Tree::path_type(p_key, L'.'));
    return l_found ? l_found->data() : l_none;
  }

  // Whether two children of the node share a key (then a key finds the first of them).
  static bool sharesKeys(TreeDialog::Tree const& p_node) {
    auto l_it = p_node.ordered_begin();
    if (l_it == p_node.not_found()) return false;
    for (auto l_next = std::next(l_it); l_next != p_node.not_found(); l_it = l_next++)
      if (l_next->first == l_it->first) return true;
    return false;
  }

  void fillTree(TreeDialog::Tree const& p_node, HTREEITEM p_parent) {
    bool const l_shared = sharesKeys(p_node);
    for (auto const& l_child : p_node) {
      // Image 0 unless the entry's icon loads. A key of its own, without a dot, finds the child
      // itself.
      std::wstring const& l_icon =
          l_shared || l_child.first.empty() || l_child.first.find(L'.') != std::wstring::npos
              ? iconOf(p_node, l_child.first)
              : l_child.second.data();
      int const l_index = l_icon.empty() ? -1 : addIcon(l_icon);
      int const l_image = l_index == -1 ? 0 : l_index;
      HTREEITEM const l_item =
          a_tree.InsertItem(l_child.first.c_str(), l_image, l_image, p_parent, TVI_LAST);
      TW_ASSERT(l_item);
      fillTree(l_child.second, l_item);
    }
  }

  // Selects each element of the path in turn below the one found before; an element not found
  // there is looked for at the top level again.
  void selectPath(std::wstring const& p_path) {
    HTREEITEM l_level = a_tree.GetRootItem();
    for (std::wstring const& l_element : elementsOf(p_path)) {
      HTREEITEM l_item = l_level;
      while (l_item && a_tree.itemText(l_item) != l_element)
        l_item = a_tree.GetNextSiblingItem(l_item);
      if (l_item) {
        BOOL const l_status = a_tree.SelectItem(l_item);
        TW_ASSERT(l_status);
        l_level = a_tree.GetChildItem(l_item);
      } else {
        l_level = a_tree.GetRootItem();
      }
    }
    a_tree.SetFocus();
    updateOk();
  }

  // Whether the selection can be chosen; with leaves only, OK follows it.
  bool updateOk() {
    if (!(a_flags & TreeDialog::k_LeavesOnly)) return true;
    HTREEITEM const l_caret = a_tree.GetSelectedItem();
    bool const l_yes = l_caret && !a_tree.ItemHasChildren(l_caret);
    a_ok.EnableWindow(l_yes);
    return l_yes;
  }

  // The path of the caret item, root first; empty without one.
  void store() {
    boost::filesystem::path l_path;
    std::vector<std::wstring> l_texts;
    for (HTREEITEM l_item = a_tree.GetSelectedItem(); l_item; l_item = a_tree.GetParentItem(l_item))
      l_texts.push_back(a_tree.itemText(l_item));
    for (auto l_it = l_texts.rbegin(); l_it != l_texts.rend(); ++l_it) l_path /= *l_it;
    a_chosen = l_path.wstring();
  }

  CTreeCtrl a_tree;
  CButton a_ok, a_cancel;
  std::wstring a_title;
  int a_flags;
  boost::optional<std::wstring> a_positionKey;
  TreeDialog::Tree const& a_choices;
  TreeDialog::IconFolder a_iconFolder;
  std::wstring a_selection;
  std::wstring a_chosen;
  CImageList a_images;
  std::unordered_map<std::wstring, HICON, NameHash> a_loaded;  // null: the file did not load
};

BEGIN_MESSAGE_MAP(TreeDialogImpl, CRhinoDialog)
ON_NOTIFY(TVN_SELCHANGEDW, g_treeId, &TreeDialogImpl::onSelectionChange)
ON_NOTIFY(NM_DBLCLK, g_treeId, &TreeDialogImpl::onDoubleClick)
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

}  // namespace

std::wstring TreeDialog::choose(std::wstring const& p_title, Tree const& p_tree,
                                std::wstring const& p_selection, IconFolder const& p_iconFolder,
                                int p_flags, boost::optional<std::wstring> const& p_positionKey) {
  registerDialogs();
  TreeDialogImpl l_dialog(p_title, p_flags, p_positionKey, p_tree, p_iconFolder, p_selection);
  if (l_dialog.DoModal() != IDOK) throw Cancel();
  return boost::algorithm::replace_all_copy(l_dialog.chosen(), L"\\", L"/");
}

std::wstring TreeDialog::chooseWithRecent(std::wstring const& p_title, Tree const& p_tree,
                                          IconFolder const& p_iconFolder, int p_flags,
                                          boost::optional<std::wstring> const& p_positionKey,
                                          std::list<std::wstring>& p_recent) {
  std::wstring l_selection;
  for (std::wstring const& l_recent : p_recent)
    if (p_tree.get_child_optional(Tree::path_type(l_recent, L'/'))) {
      l_selection = l_recent;
      break;
    }
  std::wstring const l_chosen =
      choose(p_title, p_tree, l_selection, p_iconFolder, p_flags, p_positionKey);
  p_recent.remove(l_chosen);
  p_recent.push_front(l_chosen);
  return l_chosen;
}

void TreeDialog::show(std::wstring const& p_title, Tree const& p_tree,
                      boost::optional<std::wstring> const& p_positionKey) {
  try {
    choose(p_title, p_tree, std::wstring(), boost::none, k_ViewOnly, p_positionKey);
  } catch (Cancel const&) {
  }
}

}  // namespace gui
