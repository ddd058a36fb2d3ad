/*
 * Reads toolbar files into collections and tracks which toolbars are shown. Each file that parses
 * becomes one collection, held by the manager and found by index or path; a toolbar is then found
 * in its collection and passed to ShowToolBar. The manager owns collections and toolbars through
 * raw pointers, while a_shown only refers to toolbars. Refused files and changes of visibility are
 * recorded in the current session, if there is one.
 */
#include <platform/ui/toolbar.h>

#include <platform/on/string.h>
#include <platform/session/session.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>

namespace {

void record(std::string const& p_line) {
  if (pf::Session* l_session = pf::Session::current())
    l_session->record(p_line, pf::Session::RecordKind::Message);
}

// The quoted texts of a line after its keyword; none when the line has another shape.
std::optional<std::vector<std::wstring>> quotedWords(std::wstring const& p_rest) {
  std::vector<std::wstring> l_words;
  std::size_t l_i = 0;
  for (;;) {
    l_i = p_rest.find_first_not_of(L" \t\r", l_i);
    // Running out of text between quoted parts is the one successful end, so an empty rest gives
    // an empty list and not nullopt.
    if (l_i == std::wstring::npos) return l_words;
    if (p_rest[l_i] != L'"') return std::nullopt;
    // There is no escape: the next quote ends the text, so a quoted text cannot itself contain a
    // quote.
    std::size_t const l_end = p_rest.find(L'"', l_i + 1);
    if (l_end == std::wstring::npos) return std::nullopt;
    l_words.push_back(p_rest.substr(l_i + 1, l_end - l_i - 1));
    l_i = l_end + 1;
  }
}

std::wstring fileName(std::wstring const& p_path) {
  std::size_t const l_slash = p_path.find_last_of(L"/\\");
  return l_slash == std::wstring::npos ? p_path : p_path.substr(l_slash + 1);
}

}  // namespace

CRhinoUiToolBar* CRhinoUiToolBarCollection::ToolBar(int p_index) const {
  if (p_index < 0 || p_index >= ToolBarCount()) return nullptr;
  return a_toolBars[static_cast<std::size_t>(p_index)];
}

// Compares the exact name, letter case included, and returns the first match. The toolbar still
// belongs to the manager.
CRhinoUiToolBar* CRhinoUiToolBarCollection::FindToolBar(const wchar_t* p_name, bool) const {
  if (!p_name) return nullptr;
  for (CRhinoUiToolBar* l_toolBar : a_toolBars)
    if (l_toolBar->a_name == p_name) return l_toolBar;
  return nullptr;
}

CRhinoUiToolBarManager::~CRhinoUiToolBarManager() {
  for (CRhinoUiToolBarCollection* l_collection : a_collections) {
    // The toolbars go first, because the collection holding their pointers is deleted right after.
    for (CRhinoUiToolBar* l_toolBar : l_collection->a_toolBars) delete l_toolBar;
    delete l_collection;
  }
}

// Builds the collection aside and touches the manager only once the whole file has parsed, so a
// refused file leaves the earlier collections in place. Reading the same path again replaces its
// collection at the same index.
bool CRhinoUiToolBarManager::ReadFile(const wchar_t* p_path, bool, bool, bool) {
  if (!p_path) return false;
  std::wstring const l_path = p_path;
  std::ifstream l_in(pf::wideToUtf8(l_path));
  if (!l_in) return false;
  auto l_collection = std::make_unique<CRhinoUiToolBarCollection>();
  l_collection->a_path = l_path;
  std::vector<std::unique_ptr<CRhinoUiToolBar>> l_toolBars;
  // Records the reason as "PATH:LINE: REASON" and returns false, so that a caller can return its
  // result directly.
  auto l_refuse = [&](int p_line, std::string const& p_reason) {
    record("note " +
           pf::quoted(pf::wideToUtf8(l_path) + ":" + std::to_string(p_line) + ": " + p_reason));
    return false;
  };
  std::string l_bytes;
  for (int l_line = 1; std::getline(l_in, l_bytes); ++l_line) {
    std::wstring const l_text = pf::utf8ToWide(l_bytes);
    std::size_t const l_first = l_text.find_first_not_of(L" \t\r");
    // Blank lines and "#" lines are skipped but still counted, which keeps the line numbers in
    // notes right.
    if (l_first == std::wstring::npos || l_text[l_first] == L'#') continue;
    std::size_t const l_space = l_text.find_first_of(L" \t", l_first);
    // When no space follows, l_space is npos and the huge count makes substr take the rest of the
    // line.
    std::wstring const l_keyword = l_text.substr(l_first, l_space - l_first);
    auto const l_words = quotedWords(l_space == std::wstring::npos ? L"" : l_text.substr(l_space));
    if (l_keyword == L"toolbar" && l_words && l_words->size() == 1) {
      for (auto const& l_toolBar : l_toolBars)
        if (l_toolBar->a_name == l_words->front())
          return l_refuse(l_line, "a second toolbar \"" + pf::wideToUtf8(l_words->front()) + "\"");
      l_toolBars.push_back(std::make_unique<CRhinoUiToolBar>(l_words->front()));
    } else if (l_keyword == L"button" && l_words && l_words->size() == 2) {
      if (l_toolBars.empty()) return l_refuse(l_line, "a button outside any toolbar");
      // A button joins the toolbar named last, so the order of lines in the file matters.
      l_toolBars.back()->a_buttons.push_back({(*l_words)[0], (*l_words)[1]});
    } else {
      return l_refuse(l_line, "expected toolbar \"NAME\" or button \"TIP\" \"MACRO\"");
    }
  }
  // Ownership passes from the unique_ptrs to the collection only here; an earlier return frees the
  // toolbars by itself.
  for (auto& l_toolBar : l_toolBars) l_collection->a_toolBars.push_back(l_toolBar.release());
  // Matches the full path, so a file of the same name in another folder becomes a collection of
  // its own.
  int const l_index = CollectionIndex(p_path, false);
  if (l_index >= 0) {
    CRhinoUiToolBarCollection* const l_old = a_collections[static_cast<std::size_t>(l_index)];
    for (CRhinoUiToolBar* l_toolBar : l_old->a_toolBars) {
      // The pointer must leave a_shown before the delete, or shownToolBars would read a freed
      // toolbar. Pointers that callers kept to the old toolbars are invalid from here on.
      a_shown.erase(std::remove(a_shown.begin(), a_shown.end(), l_toolBar), a_shown.end());
      delete l_toolBar;
    }
    delete l_old;
    a_collections[static_cast<std::size_t>(l_index)] = l_collection.release();
  } else {
    a_collections.push_back(l_collection.release());
  }
  return true;
}

// Returns the lowest matching index, or -1. By name, "/a/x" and "/b/x" match; otherwise the whole
// paths must be equal.
int CRhinoUiToolBarManager::CollectionIndex(const wchar_t* p_path, bool p_byName) const {
  if (!p_path) return -1;
  std::wstring const l_path = p_path;
  for (std::size_t l_i = 0; l_i < a_collections.size(); ++l_i) {
    std::wstring const& l_other = a_collections[l_i]->a_path;
    if (p_byName ? fileName(l_other) == fileName(l_path) : l_other == l_path)
      return static_cast<int>(l_i);
  }
  return -1;
}

CRhinoUiToolBarCollection* CRhinoUiToolBarManager::Collection(int p_index) const {
  if (p_index < 0 || p_index >= CollectionCount()) return nullptr;
  return a_collections[static_cast<std::size_t>(p_index)];
}

bool CRhinoUiToolBarManager::ShowToolBar(CRhinoUiToolBar* p_toolBar, bool p_show, bool) {
  if (!p_toolBar) return false;
  // Stopping here keeps a toolbar from entering a_shown twice and from being recorded without a
  // change.
  if (p_toolBar->a_visible == p_show) return true;
  p_toolBar->a_visible = p_show;
  if (p_show)
    a_shown.push_back(p_toolBar);
  else
    a_shown.erase(std::remove(a_shown.begin(), a_shown.end(), p_toolBar), a_shown.end());
  record(std::string("toolbar ") + (p_show ? "show " : "hide ") +
         pf::quoted(std::wstring(p_toolBar->Name())));
  return true;
}

// Names come in the order of showing; a toolbar hidden and shown again moves to the end.
std::vector<std::wstring> CRhinoUiToolBarManager::shownToolBars() const {
  std::vector<std::wstring> l_names;
  for (CRhinoUiToolBar const* l_toolBar : a_shown) l_names.push_back(l_toolBar->Name());
  return l_names;
}

CRhinoUiToolBarManager& RhinoUiToolBarManager() {
  // Never destroyed: plug-ins may reach it from static objects at exit.
  static auto* s_manager = new CRhinoUiToolBarManager;
  return *s_manager;
}
