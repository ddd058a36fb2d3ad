#pragma once
// The host's toolbars: the manager reads toolbar files into collections, one per file, and
// shows or hides their toolbars; every change of what is shown is recorded in the transcript
// (`toolbar show "NAME"`, `toolbar hide "NAME"`).
//
// A toolbar file is UTF-8 text, one statement a line; blank lines and lines whose first
// non-blank character is "#" are skipped:
//   toolbar "NAME"          starts a toolbar (names are unique in a file)
//   button "TIP" "MACRO"    a button of the toolbar above: its tool tip and the script it runs
// Quoted texts hold no '"'. A file that cannot be opened, or any other line, is refused whole:
// ReadFile gives false and, for a bad line, a note names the file and line.
#include <string>
#include <vector>

class CRhinoUiToolBar {
 public:
  struct Button {
    std::wstring tip;
    std::wstring macro;
  };
  explicit CRhinoUiToolBar(std::wstring p_name) : a_name(std::move(p_name)) {}
  const wchar_t* Name() const { return a_name.c_str(); }
  bool IsVisible() const { return a_visible; }
  const std::vector<Button>& buttons() const { return a_buttons; }

 private:
  friend class CRhinoUiToolBarManager;
  friend class CRhinoUiToolBarCollection;
  std::wstring a_name;
  std::vector<Button> a_buttons;
  bool a_visible = false;
};

class CRhinoUiToolBarCollection {
 public:
  const wchar_t* Path() const { return a_path.c_str(); }
  int ToolBarCount() const { return static_cast<int>(a_toolBars.size()); }
  CRhinoUiToolBar* ToolBar(int p_index) const;
  // The toolbar of that name (p_localName: the name is a local one; names are not translated
  // here); null when none.
  CRhinoUiToolBar* FindToolBar(const wchar_t* p_name, bool p_localName) const;

 private:
  friend class CRhinoUiToolBarManager;
  std::wstring a_path;
  std::vector<CRhinoUiToolBar*> a_toolBars;  // owned
};

class CRhinoUiToolBarManager {
 public:
  CRhinoUiToolBarManager() = default;
  ~CRhinoUiToolBarManager();
  CRhinoUiToolBarManager(CRhinoUiToolBarManager const&) = delete;
  CRhinoUiToolBarManager& operator=(CRhinoUiToolBarManager const&) = delete;

  // Reads the file as a collection; a file read before replaces its collection. The three
  // flags (open the toolbars the file marks, warn, update the menus) are kept and unused.
  bool ReadFile(const wchar_t* p_path, bool p_openToolBars, bool p_warn, bool p_updateMenus);
  // The index of the collection read from that path (p_byName: compare the file names only);
  // -1 when none.
  int CollectionIndex(const wchar_t* p_path, bool p_byName) const;
  int CollectionCount() const { return static_cast<int>(a_collections.size()); }
  CRhinoUiToolBarCollection* Collection(int p_index) const;
  // Shows or hides the toolbar (p_recalcLayout is unused); false for a null toolbar.
  bool ShowToolBar(CRhinoUiToolBar* p_toolBar, bool p_show, bool p_recalcLayout);

  // The names of the shown toolbars, in the order they were shown.
  std::vector<std::wstring> shownToolBars() const;

 private:
  std::vector<CRhinoUiToolBarCollection*> a_collections;  // owned
  std::vector<CRhinoUiToolBar*> a_shown;
};

// The host's toolbar manager.
CRhinoUiToolBarManager& RhinoUiToolBarManager();
