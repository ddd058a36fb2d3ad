/*
 * Runs dialogs from scripted answers instead of a person's input. DoModal builds the window from a
 * template, sends WM_INITDIALOG, then takes answers from the current session, plays their words as
 * user actions on the controls and records each outcome, until EndDialog sets the flag that stops
 * the loop. Create builds a modeless dialog the same way but has no loop. UpdateData moves values
 * between members and controls through the DDX functions, in the direction held by CDataExchange.
 * Registered templates and the directive runner are shared by the whole process.
 */
#include <platform/ui/dialog.h>

#include <platform/ui/controls.h>
#include <platform/ui/modal.h>
#include <platform/ui/options_radio.h>

#include <platform/on/string.h>
#include <platform/session/session.h>

#include <cwctype>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// Empty until setDirectiveRunner is called, in which case runDirectives reports false.
pf::ui::DirectiveRunner& directiveRunner() {
  static pf::ui::DirectiveRunner l_runner;
  return l_runner;
}

// Digits only: an empty word, a sign or a space makes it no number, so "-5" is not one.
bool isNumber(std::wstring const& p_word) {
  if (p_word.empty()) return false;
  for (wchar_t l_c : p_word)
    if (!std::iswdigit(l_c)) return false;
  return true;
}

// The id a number word gives; none past what an int holds, which names no dialog or control.
std::optional<int> idOf(std::wstring const& p_word) {
  if (!isNumber(p_word)) return std::nullopt;
  long long l_value = 0;
  for (wchar_t l_c : p_word) {
    l_value = l_value * 10 + (l_c - L'0');
    // Checking after each digit stops the sum long before it could overflow its 64 bits:
    // 2147483647 passes, 2147483648 gives no id.
    if (l_value > std::numeric_limits<int>::max()) return std::nullopt;
  }
  return static_cast<int>(l_value);
}

// Two characters at least, so that a lone quote mark does not count as both its opening and its
// closing one.
bool isQuoted(std::wstring const& p_word) {
  return p_word.size() >= 2 && p_word.front() == L'"' && p_word.back() == L'"';
}

// Takes off only the outer pair; quote marks inside stay, and an unquoted word comes back
// unchanged.
std::wstring unquote(std::wstring const& p_word) {
  return isQuoted(p_word) ? p_word.substr(1, p_word.size() - 2) : p_word;
}

std::wstring withoutMnemonics(std::wstring const& p_text) {
  std::wstring l_out;
  for (std::size_t l_i = 0; l_i < p_text.size(); ++l_i) {
    // Drops the marker and copies the character after it unexamined, so that a doubled one yields
    // a single "&": "&Save && Close" becomes "Save & Close". An "&" at the very end is kept.
    if (p_text[l_i] == L'&' && l_i + 1 < p_text.size()) ++l_i;
    l_out += p_text[l_i];
  }
  return l_out;
}

// A control of the dialog by id or by quoted text.
HWND findControl(HWND p_dialog, std::wstring const& p_name) {
  // A bare number is taken as an id and is not tried as a caption; a control labelled 12 must be
  // asked for as "12" in quotes.
  if (isNumber(p_name)) {
    std::optional<int> const l_id = idOf(p_name);
    return l_id ? ::GetDlgItem(p_dialog, *l_id) : nullptr;
  }
  if (!isQuoted(p_name)) return nullptr;
  std::wstring l_text = unquote(p_name);
  // The first child whose text matches is taken, whatever its class, so a label with the same text
  // as a later button hides it. The name is given without the "&": "Save" finds a control labelled
  // "&Save".
  for (HWND l_child : pf::win32::children(p_dialog))
    if (withoutMnemonics(pf::win32::windowInfo(l_child).text) == l_text) return l_child;
  return nullptr;
}

// The window class of a template item given by ordinal.
std::wstring itemClass(pf::win32::TemplateName const& p_name) {
  if (!p_name.ordinal) return p_name.text;
  // Dialog templates may name the predefined control classes by these fixed numbers. One without a
  // case here throws, and the exception leaves through buildWindow and DoModal.
  switch (*p_name.ordinal) {
    case 0x80:
      return L"Button";
    case 0x81:
      return L"Edit";
    case 0x82:
      return L"Static";
    case 0x83:
      return L"ListBox";
    case 0x85:
      return L"ComboBox";
    default:
      throw std::invalid_argument("dialog template: unsupported control class ordinal " +
                                  std::to_string(*p_name.ordinal));
  }
}

}  // namespace

namespace pf {
namespace ui {
namespace {
std::map<UINT, DialogResource>& dialogResources() {
  // Never destroyed: dialogs may run from static objects at exit.
  static auto* l_resources = new std::map<UINT, DialogResource>();
  return *l_resources;
}
}  // namespace
void registerDialogResource(UINT p_id, DialogResource p_resource) {
  // Registering an id again replaces its earlier resource.
  dialogResources()[p_id] = std::move(p_resource);
}
void unregisterDialogResource(UINT p_id) { dialogResources().erase(p_id); }

// The template of a registered dialog.
std::optional<win32::DialogTemplate> registeredTemplate(UINT p_id) {
  auto l_it = dialogResources().find(p_id);
  if (l_it == dialogResources().end()) return std::nullopt;
  DialogResource const& l_res = l_it->second;
  win32::DialogTemplate l_template;
  // The extended style is 0, and the item count is taken from the list itself so that header and
  // items agree.
  l_template.header = DLGTEMPLATE{
      l_res.style, 0, static_cast<WORD>(l_res.items.size()), l_res.x, l_res.y, l_res.cx, l_res.cy};
  l_template.title = l_res.title;
  l_template.face = l_res.face;
  l_template.pointSize = l_res.pointSize;
  for (auto const& l_item : l_res.items) {
    win32::DialogItem l_out;
    // The id is cut to 16 bits, as a template item stores it: -1 becomes 65535.
    l_out.header = DLGITEMTEMPLATE{l_item.style,
                                   l_item.exStyle,
                                   l_item.x,
                                   l_item.y,
                                   l_item.cx,
                                   l_item.cy,
                                   static_cast<WORD>(l_item.id)};
    // The class is given as text and no ordinal is set, so itemClass passes the name through as it
    // is.
    l_out.windowClass.text = l_item.className;
    l_out.title.text = l_item.text;
    l_template.items.push_back(std::move(l_out));
  }
  return l_template;
}

// Passing an empty runner switches directives off again.
void setDirectiveRunner(DirectiveRunner p_runner) { directiveRunner() = std::move(p_runner); }
bool runDirectives() { return directiveRunner() ? directiveRunner()() : false; }
}  // namespace ui
}  // namespace pf

CDataExchange::CDataExchange(CWnd* p_dialog, BOOL p_saveAndValidate)
    : m_bSaveAndValidate(p_saveAndValidate), m_pDlgWnd(p_dialog) {}

HWND CDataExchange::PrepareCtrl(int p_id) {
  // A missing control is an error in the dialog itself, not in the user's input: the exception is
  // of a type UpdateData does not catch, so it reaches the caller. The DDX functions can therefore
  // use the result unchecked.
  HWND l_control = ::GetDlgItem(m_pDlgWnd->m_hWnd, p_id);
  if (!l_control)
    throw std::invalid_argument("data exchange: the dialog has no control " + std::to_string(p_id));
  return l_control;
}

// Gives up the exchange from inside DoDataExchange; UpdateData catches this exception and returns
// FALSE.
void CDataExchange::Fail() { throw CUserException(); }

void DDX_Control(CDataExchange* p_dx, int p_id, CWnd& p_control) {
  // DoDataExchange runs at every UpdateData, but the control object is attached only the first
  // time.
  if (p_control.m_hWnd) return;
  HWND l_control = p_dx->PrepareCtrl(p_id);
  if (!p_control.SubclassWindow(l_control))
    throw std::invalid_argument("data exchange: control " + std::to_string(p_id) +
                                " is already attached");
}

// The value is the button's check state itself, so a three-state box exchanges 0, 1 or 2.
void DDX_Check(CDataExchange* p_dx, int p_id, int& p_value) {
  HWND l_control = p_dx->PrepareCtrl(p_id);
  if (p_dx->m_bSaveAndValidate)
    p_value = static_cast<int>(::SendMessageW(l_control, BM_GETCHECK, 0, 0));
  else
    ::SendMessageW(l_control, BM_SETCHECK, static_cast<WPARAM>(p_value), 0);
}

// p_id names the first button of a group, and p_value is the position of the checked one, counted
// from 0, or -1 for none. Loading the controls with -1 unchecks the whole group.
void DDX_Radio(CDataExchange* p_dx, int p_id, int& p_value) {
  HWND l_control = p_dx->PrepareCtrl(p_id);
  // Set before the search, so that a group without a checked button yields -1 rather than the old
  // value.
  if (p_dx->m_bSaveAndValidate) p_value = -1;
  int l_index = 0;
  for (HWND l_button = l_control; l_button; l_button = ::GetWindow(l_button, GW_HWNDNEXT)) {
    DWORD l_style = static_cast<DWORD>(::GetWindowLongPtrW(l_button, GWL_STYLE));
    // WS_GROUP marks the start of the next group. The first control is exempt because it normally
    // carries the style itself.
    if (l_button != l_control && (l_style & WS_GROUP)) break;
    DWORD l_type = l_style & BS_TYPEMASK;
    // Other controls between the buttons take no number: with a radio button, a label and a second
    // radio button, the second one has index 1.
    if (l_type != BS_AUTORADIOBUTTON && l_type != BS_RADIOBUTTON) continue;
    if (p_dx->m_bSaveAndValidate) {
      if (::SendMessageW(l_button, BM_GETCHECK, 0, 0) == BST_CHECKED) p_value = l_index;
    } else {
      ::SendMessageW(l_button, BM_SETCHECK, l_index == p_value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++l_index;
  }
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT p_templateId, CWnd* p_parent)
    : m_nIDHelp(p_templateId), m_pParentWnd(p_parent) {}

CDialog::CDialog(LPCTSTR p_templateName, CWnd* p_parent)
    : m_lpszTemplateName(p_templateName), m_pParentWnd(p_parent) {}

CDialog::~CDialog() = default;

BOOL CDialog::InitModalIndirect(HGLOBAL p_template, CWnd* p_parent) {
  // Only one template source is kept, so setting this one clears the other. The memory is read
  // when DoModal runs and must stay valid until then; it is not freed here.
  m_hDialogTemplate = p_template;
  m_lpDialogTemplate = nullptr;
  m_pParentWnd = p_parent;
  return TRUE;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE p_template, CWnd* p_parent, void*) {
  m_lpDialogTemplate = p_template;
  m_hDialogTemplate = nullptr;
  m_pParentWnd = p_parent;
  return TRUE;
}

// Makes the button p_id the default one and turns the other push buttons back into ordinary ones.
// When no push button has that id, the dialog is left without a default.
void CDialog::SetDefID(UINT p_id) {
  for (HWND l_child : pf::win32::children(m_hWnd)) {
    pf::win32::WindowInfo const l_info = pf::win32::windowInfo(l_child);
    if (l_info.className != L"Button") continue;
    DWORD const l_type = l_info.style & BS_TYPEMASK;
    // Check boxes, radio buttons and group boxes keep their kind in the same style bits, so
    // rewriting those bits would turn them into push buttons.
    if (l_type != BS_PUSHBUTTON && l_type != BS_DEFPUSHBUTTON) continue;
    DWORD const l_new = static_cast<UINT>(l_info.id) == p_id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    ::SetWindowLongPtrW(l_child, GWL_STYLE,
                        static_cast<LONG_PTR>((l_info.style & ~BS_TYPEMASK) | l_new));
  }
}

DWORD CDialog::GetDefID() const {
  for (HWND l_child : pf::win32::children(m_hWnd)) {
    pf::win32::WindowInfo const l_info = pf::win32::windowInfo(l_child);
    // The id goes into the low word and DC_HASDEFID into the high word. A caller has to test the
    // high word, since 0 means that no default button was found.
    if (l_info.className == L"Button" && (l_info.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      return static_cast<DWORD>(MAKELPARAM(static_cast<unsigned>(l_info.id), DC_HASDEFID));
  }
  return 0;
}

// Only notes the result and the wish to end. The window lives on until DoModal leaves its loop, so
// a handler may still use the controls after this call.
void CDialog::EndDialog(int p_result) {
  m_nModalResult = p_result;
  m_bEndModal = true;
}

// TRUE copies controls to members, FALSE members to controls. When the exchange fails part of the
// way, values already moved stay moved.
BOOL CDialog::UpdateData(BOOL p_saveAndValidate) {
  CDataExchange l_dx(this, p_saveAndValidate);
  try {
    DoDataExchange(&l_dx);
  } catch (CUserException const&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CDialog::OnInitDialog() {
  // Fills the controls from the members. An override that does not call this one has to do so
  // itself.
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // Input that fails validation keeps the dialog open, with no result set.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

// Ends without UpdateData, so the members keep the values they had.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnWndMsg(UINT p_message, WPARAM p_wParam, LPARAM p_lParam, LRESULT* p_result) {
  // Handled ahead of the message map, through a virtual call, so a derived dialog only overrides
  // OnInitDialog and needs no map entry.
  if (p_message == WM_INITDIALOG) {
    *p_result = OnInitDialog();
    return TRUE;
  }
  return CWnd::OnWndMsg(p_message, p_wParam, p_lParam, p_result);
}

namespace {

// A list box answer: "text" (the first item of that text), N, "N,M,..." (N, then each other
// with Ctrl: several selected, the caret on the last) or "N-M" (N, then M with Shift); "+..."
// clicks the first with Ctrl too.
bool clickList(HWND p_list, std::wstring const& p_which, bool p_double) {
  using pf::win32::ListClick;
  if (!p_list) return false;
  std::wstring const l_class = pf::win32::windowInfo(p_list).className;
  // A tree answers only to a double click on a quoted path; plain selection in a tree has its own
  // verb, "tree".
  if (l_class == L"SysTreeView32")
    return p_double && isQuoted(p_which) &&
           pf::win32::userDoubleClickTreePath(p_list, unquote(p_which));
  if (l_class == L"ComboBox") {
    // A combo box takes a single choice, by text or by index, and has no double click here.
    if (p_double) return false;
    std::optional<int> const l_index =
        isQuoted(p_which) ? pf::win32::comboFind(p_list, unquote(p_which)) : idOf(p_which);
    return l_index && pf::win32::userChooseComboItem(p_list, *l_index);
  }
  std::wstring const l_which = unquote(p_which);
  std::vector<std::pair<int, ListClick>> l_clicks;
  bool const l_quoted = !p_which.empty() && p_which[0] == L'"';
  if (l_quoted) {
    int const l_found = pf::win32::listFind(p_list, l_which);
    // Text that is not in the list makes the whole answer fail before anything is clicked.
    if (l_found < 0) return false;
    l_clicks.emplace_back(l_found, ListClick::Plain);
  } else {
    // A leading "+": the first click with Ctrl too (the selection made so far is kept).
    bool const l_keep = !l_which.empty() && l_which[0] == L'+';
    std::size_t l_pos = l_keep ? 1 : 0;
    ListClick l_next = l_keep ? ListClick::Ctrl : ListClick::Plain;
    // Collects the clicks before any is made, so a malformed word changes nothing. "2,5,7" gives 2
    // plain, then 5 and 7 with Ctrl; "2-5" gives 2 plain, then 5 with Shift; "+3" gives 3 with
    // Ctrl. A range may only follow the first number, so "2,5-7" is refused.
    while (l_pos < l_which.size()) {
      std::size_t l_used = 0;
      int l_index = 0;
      try {
        l_index = std::stoi(l_which.substr(l_pos), &l_used);
      } catch (std::exception const&) {
        return false;
      }
      // The conversion accepts a sign, so "2,-3" gets this far and is turned down here.
      if (l_index < 0) return false;
      l_clicks.emplace_back(l_index, l_next);
      l_pos += l_used;
      if (l_pos == l_which.size()) break;
      if (l_which[l_pos] == L',')
        l_next = ListClick::Ctrl;
      else if (l_which[l_pos] == L'-' && l_clicks.size() == 1)
        l_next = ListClick::Shift;
      else
        return false;
      ++l_pos;
    }
  }
  // A double click needs exactly one item.
  if (l_clicks.empty() || (p_double && l_clicks.size() != 1)) return false;
  if (p_double) return pf::win32::userDoubleClickListItem(p_list, l_clicks.front().first);
  // The clicks are made in order, and those before a refused one are not undone.
  for (auto const& l_click : l_clicks)
    if (!pf::win32::userClickListItem(p_list, l_click.first, l_click.second)) return false;
  return true;
}

void pressButton(CDialog& p_dialog, int p_id);

// A key the dialog did not translate: Enter presses the default button, Escape cancels.
void pressKey(CDialog& p_dialog, pf::win32::KeyStroke const& p_stroke) {
  // With a modifier held these are other keys to the dialog, and nothing happens.
  if (p_stroke.shift || p_stroke.control || p_stroke.alt) return;
  if (p_stroke.virtualKey == VK_RETURN) {
    // The high word tells whether there is a default button; without one, Enter stands for OK.
    DWORD const l_default = p_dialog.GetDefID();
    pressButton(p_dialog, HIWORD(l_default) == DC_HASDEFID ? LOWORD(l_default) : IDOK);
  } else if (p_stroke.virtualKey == VK_ESCAPE) {
    pressButton(p_dialog, IDCANCEL);
  }
}

// The items a list or combo box offers, quoted, for the reason of a refused choice (asked by
// messages, so that no window object is attached to the control).
std::wstring offeredItems(HWND p_list) {
  std::wstring const l_class = p_list ? pf::win32::windowInfo(p_list).className : L"";
  bool const l_combo = l_class == L"ComboBox";
  // Other controls, and a control that was not found, give no items; the refusal then falls back
  // on the caption.
  if (!l_combo && l_class != L"ListBox") return L"";
  auto const l_call = [p_list](UINT p_message, WPARAM p_wParam = 0, LPARAM p_lParam = 0) {
    return static_cast<int>(::SendMessageW(p_list, p_message, p_wParam, p_lParam));
  };
  std::wstring l_items;
  int const l_count = l_call(l_combo ? CB_GETCOUNT : LB_GETCOUNT);
  for (int l_i = 0; l_i < l_count; ++l_i) {
    int const l_length =
        l_call(l_combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(l_i));
    // An item whose length cannot be read is left out of the list.
    if (l_length < 0) continue;
    std::vector<wchar_t> l_text(static_cast<std::size_t>(l_length) + 1, L'\0');
    l_call(l_combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(l_i),
           reinterpret_cast<LPARAM>(l_text.data()));
    // Two items Red and Blue come out as 'Red', 'Blue'.
    l_items += (l_items.empty() ? L"'" : L", '") +
               std::wstring(l_text.data(), static_cast<std::size_t>(l_length)) + L"'";
  }
  return l_items;
}

// Plays one answer on an open dialog; returns the action words as transcribed.
std::string playActions(CDialog& p_dialog, std::vector<std::wstring> const& p_words,
                        std::size_t p_first, std::string const& p_caption, bool& p_ok,
                        bool& p_cancel) {
  pf::Session* l_session = pf::Session::current();
  std::string l_text;
  // A refused action is recorded with its reason (the dialog's caption when there is none).
  auto l_refuse = [&](std::wstring const& p_action, std::wstring const& p_reason) {
    // Without a session there is nowhere to record to, and the refusal passes silently.
    if (l_session)
      l_session->refused(p_action, p_reason.empty() ? pf::utf8ToWide(p_caption) : p_reason);
  };
  // Collects only the actions that worked; refused ones go to the session instead.
  auto l_note = [&](std::wstring const& p_action) {
    if (!l_text.empty()) l_text += ' ';
    l_text += pf::wideToUtf8(p_action);
  };
  for (std::size_t l_i = p_first; l_i < p_words.size(); ++l_i) {
    std::wstring const& l_verb = p_words[l_i];
    // Closes the answer: words after it are not played. The button itself is not pressed here,
    // only asked for through the two flags, so that the caller decides.
    if (l_verb == L"ok" || l_verb == L"cancel") {
      (l_verb == L"ok" ? p_ok : p_cancel) = true;
      return l_text;
    }
    std::wstring l_action = l_verb;
    std::wstring l_reason;
    bool l_done = false;
    // Each verb is accepted only with all its arguments present. Otherwise no branch runs and the
    // verb alone is refused, as an unknown word would be; the loop then goes on with the next word
    // as a verb.
    if (l_verb == L"set" && l_i + 1 < p_words.size()) {
      std::wstring const& l_arg = p_words[++l_i];
      l_action += L" " + l_arg;
      // Splits at the first "=", so the text may contain more of them: 105="a=b" puts a=b into
      // control 105.
      std::size_t l_eq = l_arg.find(L'=');
      if (l_eq != std::wstring::npos)
        l_done = pf::win32::userSetText(findControl(p_dialog.m_hWnd, l_arg.substr(0, l_eq)),
                                        unquote(l_arg.substr(l_eq + 1)));
    } else if ((l_verb == L"check" || l_verb == L"uncheck" || l_verb == L"click") &&
               l_i + 1 < p_words.size()) {
      std::wstring const& l_arg = p_words[++l_i];
      l_action += L" " + l_arg;
      HWND l_control = findControl(p_dialog.m_hWnd, l_arg);
      l_done = l_verb == L"click" ? pf::win32::userClick(l_control)
                                  : pf::win32::userCheck(l_control, l_verb == L"check");
    } else if (l_verb == L"tree" && l_i + 2 < p_words.size()) {
      std::wstring const& l_arg = p_words[++l_i];
      std::wstring const& l_path = p_words[++l_i];
      l_action += L" " + l_arg + L" " + l_path;
      l_done = pf::win32::userSelectTreePath(findControl(p_dialog.m_hWnd, l_arg), unquote(l_path));
    } else if (l_verb == L"key" && l_i + 2 < p_words.size()) {
      std::wstring const& l_arg = p_words[++l_i];
      std::wstring const& l_keys = p_words[++l_i];
      l_action += L" " + l_arg + L" " + l_keys;
      pf::win32::KeyStroke l_stroke;
      HWND const l_control = findControl(p_dialog.m_hWnd, l_arg);
      if (l_control && pf::win32::parseKeyStroke(unquote(l_keys), l_stroke)) {
        // Lives to the end of this block, so it covers both the translation of the key and the
        // dialog's own reaction to it.
        pf::win32::HeldKeys const l_held(l_stroke);
        MSG l_msg = pf::win32::keyDown(l_control, l_stroke);
        // The dialog's accelerators come first, and Enter and Escape act only when
        // PreTranslateMessage has not used the key.
        if (!p_dialog.PreTranslateMessage(&l_msg)) pressKey(p_dialog, l_stroke);
        // The key counts as played once the control exists and the stroke can be read, even if
        // nothing reacted to it.
        l_done = true;
      }
    } else if (l_verb == L"radio" && l_i + 3 < p_words.size()) {
      std::wstring const& l_arg = p_words[++l_i];
      std::wstring const& l_row = p_words[++l_i];
      std::wstring const& l_button = p_words[++l_i];
      l_action += L" " + l_arg + L" " + l_row + L" " + l_button;
      // Row and button are plain digits, so a negative or oversized index is refused before the
      // control is asked.
      std::optional<int> const l_rowIndex = idOf(l_row);
      std::optional<int> const l_buttonIndex = idOf(l_button);
      if (l_rowIndex && l_buttonIndex)
        l_done = pf::ui::userSelectRadioButton(findControl(p_dialog.m_hWnd, l_arg), *l_rowIndex,
                                               *l_buttonIndex);
    } else if ((l_verb == L"select" || l_verb == L"dblclick") && l_i + 2 < p_words.size()) {
      std::wstring const& l_arg = p_words[++l_i];
      std::wstring const& l_which = p_words[++l_i];
      l_action += L" " + l_arg + L" " + l_which;
      HWND const l_list = findControl(p_dialog.m_hWnd, l_arg);
      l_done = clickList(l_list, l_which, l_verb == L"dblclick");
      // Only a refused choice needs the list of offered items. It is left empty for controls that
      // offer none.
      std::wstring const l_items = l_done ? std::wstring() : offeredItems(l_list);
      if (!l_items.empty())
        l_reason = L"no item " + l_which + L" in the list; items offered: " + l_items;
    }
    if (l_done)
      l_note(l_action);
    else
      l_refuse(l_action, l_reason);
    // An action may end the dialog, for instance a click whose handler calls EndDialog; the words
    // left over are then dropped.
    if (p_dialog.m_bEndModal) return l_text;
  }
  return l_text;
}

// Builds the dialog's window and its controls from the template.
bool buildWindow(CDialog& p_dialog, pf::win32::DialogTemplate const& p_template, DWORD p_style,
                 CWnd* p_parent) {
  // The template gives position and size while the rectangle needs edges: x 10 with cx 100 gives a
  // right edge of 110.
  RECT l_rect{p_template.header.x, p_template.header.y, p_template.header.x + p_template.header.cx,
              p_template.header.y + p_template.header.cy};
  if (!p_dialog.CreateEx(p_template.header.dwExtendedStyle, L"#32770", p_template.title.c_str(),
                         p_style, l_rect, p_parent, 0))
    return false;
  for (auto const& l_item : p_template.items) {
    // A title given by ordinal names a resource, not text, so such a control starts with empty
    // text. For a child window the menu parameter carries the control id.
    HWND l_control = ::CreateWindowExW(
        l_item.header.dwExtendedStyle, itemClass(l_item.windowClass).c_str(),
        l_item.title.ordinal ? L"" : l_item.title.text.c_str(), l_item.header.style | WS_CHILD,
        l_item.header.x, l_item.header.y, l_item.header.cx, l_item.header.cy, p_dialog.m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(l_item.header.id)), nullptr, nullptr);
    // The dialog window and the controls made so far are left standing; both callers destroy them.
    if (!l_control) return false;
  }
  return true;
}

void pressButton(CDialog& p_dialog, int p_id) {
  // A button that exists but refuses the click is not bypassed: no command is sent. Only when the
  // dialog has no such button does the command go to it directly, so that OnOK or OnCancel still
  // runs.
  HWND l_button = ::GetDlgItem(p_dialog.m_hWnd, p_id);
  if (l_button && pf::win32::userClick(l_button)) return;
  if (!l_button)
    p_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(p_id), BN_CLICKED), 0);
}

}  // namespace

INT_PTR CDialog::DoModal() {
  void const* l_data = nullptr;
  std::size_t l_size = 0;
  // The memory handle comes first, then the pointer, then the resource registered under the
  // dialog's id; with none of them the result is -1.
  if (m_hDialogTemplate) {
    l_data = ::GlobalLock(m_hDialogTemplate);
    l_size = ::GlobalSize(m_hDialogTemplate);
  } else if (m_lpDialogTemplate) {
    l_data = m_lpDialogTemplate;
    // A bare pointer carries no length, so a bound is given that no template reaches.
    l_size = static_cast<std::size_t>(-1) / 2;
  }
  pf::win32::DialogTemplate l_template;
  if (l_data) {
    try {
      l_template = pf::win32::parseDialogTemplate(l_data, l_size);
    } catch (...) {
      // The lock has to be released on this path as well, before the exception goes on to the
      // caller.
      if (m_hDialogTemplate) ::GlobalUnlock(m_hDialogTemplate);
      throw;
    }
    if (m_hDialogTemplate) ::GlobalUnlock(m_hDialogTemplate);
  } else if (auto l_registered = pf::ui::registeredTemplate(m_nIDHelp)) {
    l_template = std::move(*l_registered);
  } else {
    return -1;
  }

  // Reset at each run, so that the same object can be shown again. A result of -1 stands until
  // EndDialog gives another.
  m_bEndModal = false;
  m_nModalResult = -1;
  // Destroys the window however DoModal is left: at the normal end, when building fails halfway,
  // or by an exception from a handler.
  struct Closer {
    CDialog& dialog;
    ~Closer() {
      if (dialog.m_hWnd) dialog.DestroyWindow();
    }
  } l_closer{*this};
  // A modal dialog is made a visible top-level window even when its template asks for a child.
  if (!buildWindow(*this, l_template, (l_template.header.style & ~WS_CHILD) | WS_VISIBLE, nullptr))
    return -1;

  // Sent once all controls exist, because OnInitDialog fills them. If it ends the dialog already,
  // the loop below does not run and nothing is recorded.
  SendMessage(WM_INITDIALOG, 0, 0);

  // The caption is the window's text once the dialog has initialised itself (a dialog may set
  // its own title over the template's).
  std::wstring l_title = l_template.title;
  // One place more than the length for the terminating null, then cut to what was really copied. A
  // window without text keeps the template's title.
  if (int const l_length = ::GetWindowTextLengthW(m_hWnd); l_length > 0) {
    std::wstring l_text(static_cast<std::size_t>(l_length) + 1, L'\0');
    l_text.resize(static_cast<std::size_t>(::GetWindowTextW(m_hWnd, l_text.data(), l_length + 1)));
    l_title = l_text;
  }
  pf::Session* l_session = pf::Session::current();
  std::string const l_caption = pf::wideToUtf8(l_title);
  std::string const l_head = "dialog " + std::to_string(m_nIDHelp) + " " + pf::quoted(l_caption);
  // An answer may begin with the dialog it is meant for: a number must equal the dialog's id and a
  // quoted text its whole title. Any other first word is an action, and such an answer, like an
  // empty one, fits every dialog.
  auto l_fits = [this, &l_title](pf::Answer const& p_answer) {
    if (p_answer.words.empty()) return true;
    std::wstring const& l_first = p_answer.words.front();
    if (isNumber(l_first)) {
      std::optional<int> const l_id = idOf(l_first);
      return l_id && static_cast<UINT>(*l_id) == m_nIDHelp;
    }
    if (isQuoted(l_first)) return unquote(l_first) == l_title;
    return true;
  };
  // The line is made of id, caption, actions and outcome: after the single action "click 5" and an
  // ok, it ends in "click 5 -> ok".
  auto l_record = [l_session, &l_head](std::string const& p_actions, char const* p_end) {
    if (l_session)
      l_session->record(l_head + (p_actions.empty() ? "" : " " + p_actions) + " -> " + p_end,
                        pf::Session::RecordKind::Message);
  };

  // One answer is played in each round. An answer that does not end the dialog leaves it open for
  // the next one.
  while (!m_bEndModal) {
    std::optional<pf::Answer> l_answer;
    if (l_session) {
      l_answer = l_session->takeAnswer("dialog", l_fits);
      // Directives that have run may have supplied an answer, so the session is asked once more.
      if (!l_answer && pf::ui::runDirectives()) l_answer = l_session->takeAnswer("dialog", l_fits);
    }
    if (!l_answer) {
      // With no answer left the dialog is dismissed by Cancel, or by OK when it has no Cancel
      // button.
      bool l_cancellable = ::GetDlgItem(m_hWnd, IDCANCEL) != nullptr;
      pressButton(*this, l_cancellable ? IDCANCEL : IDOK);
      if (!m_bEndModal) {
        // The press did not end the dialog, for instance because validation failed in OnOK. It is
        // ended by force with -1, since the loop would otherwise wait for an answer that is not
        // coming.
        EndDialog(-1);
        l_record("", "forced");
        if (l_session) l_session->starved(l_title);
      } else {
        l_record("", l_cancellable ? "cancel" : "ok");
        // The session is told that an answer was lacking when the dialog was cancelled, but not
        // when OK was its only way out.
        if (l_cancellable && l_session) l_session->starved(l_title);
      }
      break;
    }
    // The word that addresses the dialog is no action and is skipped.
    std::size_t l_first = 0;
    if (!l_answer->words.empty() &&
        (isNumber(l_answer->words.front()) || isQuoted(l_answer->words.front())))
      l_first = 1;
    bool l_ok = false;
    bool l_cancel = false;
    std::string l_actions = playActions(*this, l_answer->words, l_first, l_caption, l_ok, l_cancel);
    // Pressing OK can fail to close the dialog when UpdateData refuses the input; the loop then
    // takes the next answer.
    if (!m_bEndModal && (l_ok || l_cancel)) pressButton(*this, l_ok ? IDOK : IDCANCEL);
    // The outcome comes from the words of the answer; "open" means that it named neither ok nor
    // cancel.
    l_record(l_actions, l_ok ? "ok" : l_cancel ? "cancel" : "open");
  }
  return m_nModalResult;
}

BOOL CDialog::Create(UINT p_templateId, CWnd* p_parent) {
  auto l_template = pf::ui::registeredTemplate(p_templateId);
  // An unknown id is refused, and so is an object that already has a window, which would otherwise
  // lose it.
  if (!l_template || m_hWnd) return FALSE;
  m_nIDHelp = p_templateId;
  m_pParentWnd = p_parent;
  DWORD const l_style = l_template->header.style | WS_VISIBLE;
  // Without a parent the window cannot be a child, so that style is dropped.
  if (!buildWindow(*this, *l_template, p_parent ? l_style : l_style & ~WS_CHILD, p_parent)) {
    // buildWindow can fail after the dialog window was made; destroying it lets Create be tried
    // again on this object.
    if (m_hWnd) DestroyWindow();
    return FALSE;
  }
  // No loop follows, so OnOK and OnCancel of this class only set the result and the flag; the
  // window stays until DestroyWindow is called.
  SendMessage(WM_INITDIALOG, 0, 0);
  return TRUE;
}

// Lets code outside this file play an answer on a dialog that is already open. The two flags are
// only ever set to true, so the caller clears them first, and it also has to press the button they
// ask for.
std::string pf::ui::playDialogActions(CDialog& p_dialog, std::vector<std::wstring> const& p_words,
                                      std::size_t p_first, std::string const& p_caption, bool& p_ok,
                                      bool& p_cancel) {
  return playActions(p_dialog, p_words, p_first, p_caption, p_ok, p_cancel);
}
