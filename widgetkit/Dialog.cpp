/*
 * Runs a modal dialog whose template, controls and message map are all made at run time. Widgets
 * and entries register themselves from their constructors, and connected handlers collect in
 * a_Slots; setDynamicDlg turns the slots into a message map and writes a template without
 * controls. When the window opens, OnInitDialog creates the controls in registration order and
 * arranges them in panes. While it is open, EN_CHANGE from an entry leads through editEntry to
 * that entry's character filter.
 */
#include "widgetkit/Dialog.h"

#include "common/core/convert.h"

#include <platform/win32/dialog_template.h>

#include <cstring>
#include <vector>

namespace gui {

IMPLEMENT_DYNCREATE(Dialog, CDialog)

namespace {

class CommandMessage : public Dialog::Message {
 public:
  CommandMessage(unsigned short p_code, unsigned short p_id, void (CCmdTarget::*p_handler)())
      : a_code(p_code), a_id(p_id), a_handler(p_handler) {}
  void mapEntry(AFX_MSGMAP_ENTRY& p_entry) const override {
    // The first and last id are equal, so the entry covers one control. AfxSigCmd_v makes the
    // framework call the handler without arguments, which has to match its real type.
    p_entry = AFX_MSGMAP_ENTRY{WM_COMMAND, a_code, a_id, a_id, AfxSigCmd_v, a_handler};
  }

 private:
  unsigned short a_code;
  unsigned short a_id;
  void (CCmdTarget::*a_handler)();
};

class ResizeMessage : public Dialog::Message {
 public:
  explicit ResizeMessage(void (CWnd::*p_handler)(UINT, int, int)) : a_handler(p_handler) {}
  void mapEntry(AFX_MSGMAP_ENTRY& p_entry) const override {
    p_entry = AFX_MSGMAP_ENTRY{WM_SIZE, 0, 0, 0, AfxSig_vwii, pf::ui::toPmsg(a_handler)};
  }

 private:
  void (CWnd::*a_handler)(UINT, int, int);
};

constexpr std::size_t s_templateBlock = 1024;
// The 18 bytes of DLGTEMPLATE are followed by an empty menu word and an empty class word, 2 bytes
// each; the title starts after them.
constexpr std::size_t s_titleOffset = 22;

}  // namespace

Dialog::Message::~Message() = default;

// The two buttons call add_widget on this object while it is being built, so a_Widgets must be
// declared before them. Their ids are given, which leaves the counter at 20 for the first
// automatic id.
Dialog::Dialog()
    : layout::Dialog(nullptr, false),
      a_Template(nullptr),
      a_NextId(20),
      a_Ok(this, L"&OK", IDOK),
      a_Cancel(this, L"&Cancel", IDCANCEL),
      a_CurrentEntry(nullptr) {}

Dialog::~Dialog() {
  a_MessageMap.reset();
  a_MapEntries.reset();
  if (a_Template) ::GlobalFree(a_Template);
  a_Entries.clear();
  a_CurrentEntry = nullptr;
  a_Slots.clear();
  a_Widgets.clear();
  // The window goes before the buttons whose controls it holds.
  if (m_hWnd) DestroyWindow();
}

// The list does not own the widget and drops it only when the dialog is destroyed, so a widget
// must live as long as its dialog is in use. List order is the order of control creation and of
// data exchange.
void Dialog::add_widget(Widget* p_widget) {
  // A widget built without a dialog is adopted: its control will be a child of this one.
  if (!p_widget->a_Dialog) p_widget->a_Dialog = this;
  a_Widgets.push_back(p_widget);
}

unsigned Dialog::nextId() { return a_NextId++; }

// Takes ownership of the message.
void Dialog::add_slot(Message* p_message) {
  a_Slots.push_back(boost::shared_ptr<Message>(p_message));
}

void Dialog::connectSlot(unsigned short p_code, Widget const& p_widget,
                         void (CCmdTarget::*p_handler)()) {
  add_slot(new CommandMessage(p_code, static_cast<unsigned short>(p_widget.get_id()), p_handler));
}

void Dialog::manageResize(void (CWnd::*p_handler)(UINT, int, int)) {
  add_slot(new ResizeMessage(p_handler));
}

void Dialog::buildMessageMap() {
  // The map points into the entry array, so it is dropped before the array is replaced.
  a_MessageMap.reset();
  // One more than the slots, for the end marker: 3 slots give 4 entries, with AfxSig_end at index
  // 3.
  a_MapEntries.reset(new AFX_MSGMAP_ENTRY[a_Slots.size() + 1]);
  std::size_t l_i = 0;
  // The framework takes the first matching entry, so for one code and id the handler connected
  // earliest wins.
  for (auto const& l_slot : a_Slots) l_slot->mapEntry(a_MapEntries[l_i++]);
  a_MapEntries[l_i] = AFX_MSGMAP_ENTRY{0, 0, 0, 0, AfxSig_end, nullptr};
  // A message without an entry here passes on to the map of layout::Dialog.
  a_MessageMap.reset(new AFX_MSGMAP{&layout::Dialog::GetThisMessageMap, a_MapEntries.get()});
}

const AFX_MSGMAP* Dialog::GetMessageMap() const { return a_MessageMap.get(); }

void Dialog::setDynamicDlg(wchar_t const* p_title, CWnd*) {
  buildMessageMap();
  if (a_Template) ::GlobalFree(a_Template);
  a_Template = nullptr;
  std::u16string l_title = pf::win32::toUtf16(p_title ? p_title : L"");
  // Header, title and terminator, and the empty font fields (point size, face).
  std::size_t l_needed = s_titleOffset + 2 * (l_title.size() + 1) + 4;
  // A 10-unit title needs 22 + 22 + 4 = 48 bytes and gets the 1024 minimum; from 499 units on, the
  // computed size is the larger. The zero fill supplies the menu and class words, the title's
  // terminator and the font fields that DS_SETFONT calls for.
  a_Template = ::GlobalAlloc(GMEM_ZEROINIT, std::max(s_templateBlock, l_needed));
  auto* l_bytes = static_cast<unsigned char*>(::GlobalLock(a_Template));
  DLGTEMPLATE l_header{};
  l_header.style =
      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
  std::memcpy(l_bytes, &l_header, sizeof l_header);
  std::memcpy(l_bytes + s_titleOffset, l_title.data(), 2 * l_title.size());
  ::GlobalUnlock(a_Template);
  // The template is read when the modal run starts, so a_Template has to stay allocated after this
  // call.
  InitModalIndirect(a_Template, nullptr);
}

// Called from the Entry constructor. The EN_CHANGE slot reaches the message map only at the next
// build, so entries are created before setDynamicDlg.
void Dialog::add_entry(Entry* p_entry) {
  int l_id = static_cast<int>(p_entry->get_id());
  a_Entries.emplace(l_id, p_entry);  // an id already there keeps its first entry
  add_slot(new CommandMessage(EN_CHANGE, static_cast<unsigned short>(l_id),
                              static_cast<void (CCmdTarget::*)()>(&Dialog::editEntry)));
}

void Dialog::remove_entry(Entry* p_entry) {
  auto l_it = a_Entries.find(static_cast<int>(p_entry->get_id()));
  // The pointer is compared too: an entry whose id was already taken is not in the map, and
  // removing it must not drop the one that is.
  if (l_it != a_Entries.end() && l_it->second == p_entry) a_Entries.erase(l_it);
  if (a_CurrentEntry == p_entry) a_CurrentEntry = nullptr;
}

Entry* Dialog::get_entry(int p_id) const {
  auto l_it = a_Entries.find(p_id);
  return l_it == a_Entries.end() ? nullptr : l_it->second;
}

// The handler gets no sender, so the entry is found through the keyboard focus. If the focus is on
// a control that is not an entry, the lookup gives null and nothing is checked.
void Dialog::editEntry() {
  HWND l_focus = ::GetFocus();
  if (!l_focus) return;
  int l_id = ::GetDlgCtrlID(l_focus);
  if (!a_CurrentEntry || static_cast<int>(a_CurrentEntry->get_id()) != l_id)
    a_CurrentEntry = get_entry(l_id);
  if (a_CurrentEntry) a_CurrentEntry->checkChars();
}

void Dialog::DoDataExchange(CDataExchange* p_dx) {
  for (Widget* l_widget : a_Widgets) l_widget->exchange(p_dx);
}

// Without an override the dialog shows only its button row.
void Dialog::defineLayout(boost::shared_ptr<layout::Mgr::Pane>) {}

boost::shared_ptr<layout::Mgr::PaneBase> Dialog::item(Widget& p_widget, layout::ResizeMode p_mode,
                                                      layout::Size const& p_min,
                                                      layout::Size const& p_max) {
  return layout::Mgr::item(p_widget.get_wnd(), p_mode, p_min, p_max);
}

boost::shared_ptr<layout::Mgr::Pane> Dialog::paneCtrl(Widget& p_widget,
                                                      layout::Orientation p_orientation,
                                                      layout::ResizeMode p_mode, int p_border,
                                                      int p_spacing, int p_topExtra,
                                                      int p_minWidth) {
  return layout::Mgr::paneCtrl(p_widget.get_wnd(), p_orientation, p_mode, p_border, p_spacing,
                               p_topExtra, p_minWidth);
}

BOOL Dialog::OnInitDialog() {
  try {
    // Controls come first: the base initialisation and defineLayout both follow, and the layout
    // needs windows to place.
    for (Widget* l_widget : a_Widgets) {
      l_widget->init();
      l_widget->applyFont(dialogFont());
    }
    layout::Dialog::OnInitDialog();
    boost::shared_ptr<layout::Mgr::Pane> l_root = CreateRoot(layout::VERTICAL, 5, 0);
    defineLayout(l_root);
    layout::ResizeMode const l_mode = layout::RESIZE_BOTH | layout::ALIGN_FAR;  // 37
    auto l_cancel = item(a_Cancel, l_mode, layout::Size(0, 0), layout::Size(-1, -1));
    auto l_ok = item(a_Ok, l_mode, layout::Size(0, 0), layout::Size(-1, -1));
    auto l_row = pane(layout::HORIZONTAL, l_mode, 5, 0, 0);
    l_row << l_ok << l_cancel;
    // Added after defineLayout has filled the vertical root, which puts the buttons below the
    // dialog's own panes.
    l_root << l_row;
    UpdateLayout();
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

boost::optional<boost::filesystem::path> chooseFolder(std::wstring const& p_prompt) {
  // The shell expects room for MAX_PATH characters here, although the name is not used afterwards.
  std::vector<wchar_t> l_displayName(MAX_PATH, 0);
  BROWSEINFOW l_info;
  l_info.hwndOwner = nullptr;
  l_info.pidlRoot = nullptr;
  l_info.pszDisplayName = l_displayName.data();
  l_info.lpszTitle = p_prompt.c_str();
  // The new dialog style needs COM initialised on the calling thread. Folders outside the file
  // system can be picked too, hence the test of the path lookup below.
  l_info.ulFlags = BIF_EDITBOX | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;  // 0x250
  l_info.lpfn = nullptr;
  PIDLIST_ABSOLUTE l_item = ::SHBrowseForFolderW(&l_info);
  if (!l_item) return boost::none;
  std::vector<wchar_t> l_path(1024, 0);
  // The item list belongs to the caller, so it is freed before the result is tested, whatever the
  // outcome.
  BOOL l_found =
      ::SHGetPathFromIDListEx(l_item, l_path.data(), static_cast<DWORD>(l_path.size()), 0);
  ::CoTaskMemFree(l_item);
  // A choice without a file-system path is no folder.
  if (!l_found) return boost::none;
  return boost::filesystem::path(narrow(l_path.data()));
}

}  // namespace gui
