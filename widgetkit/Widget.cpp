/*
 * Wraps the standard controls so that they can be described before their windows exist. A
 * constructor stores label, text or tree and registers the widget with its dialog; init, called
 * from Dialog::OnInitDialog, creates the control as a child of the dialog window. Until then most
 * operations only change stored values or do nothing. Entries also filter typed text: each change
 * is copied into a_Text, stripped of characters outside the filter and written back.
 */
#include "widgetkit/Widget.h"

#include "common/core/TW_error.h"
#include "widgetkit/Dialog.h"

#include <stdexcept>

namespace gui {

namespace {

// The allowed characters of the filtered entries, shared by every entry.
boost::shared_ptr<std::wstring const> const& filterChars(Entry::TextFilter p_filter) {
  // A null pointer stands for no filter. The others judge single characters, not the form of the
  // number: 1-2 passes the integer filter.
  static boost::shared_ptr<std::wstring const> const l_none;
  static boost::shared_ptr<std::wstring const> const l_integer(new std::wstring(L"-0123456789"));
  static boost::shared_ptr<std::wstring const> const l_real(new std::wstring(L"-0123456789.e"));
  switch (p_filter) {
    case Entry::Integer:
      return l_integer;
    case Entry::Real:
      return l_real;
    default:
      return l_none;
  }
}

// The checks of an entry, made before it joins its dialog.
Dialog* entryDialog(Dialog* p_dialog, Entry::TextFilter p_filter) {
  if (!p_dialog) throw std::invalid_argument("Entry: a dialog is required");
  // The cast turns a negative value into a large one, so a single comparison covers both ends.
  if (static_cast<unsigned>(p_filter) > Entry::Real)
    throw std::invalid_argument("Entry: unknown text filter " +
                                std::to_string(static_cast<unsigned>(p_filter)));
  return p_dialog;
}

// Shared by all tree boxes of the process; never reset.
unsigned g_imageCounter = 0;

}  // namespace

boost::shared_ptr<CFont> const& dialogFont() {
  // Made in the initialiser, so that it is released before the font table it uses.
  static boost::shared_ptr<CFont> const l_font = [] {
    boost::shared_ptr<CFont> l_new(new CFont);
    // The size is in tenths of a point: 80 is 8 points.
    l_new->CreatePointFont(80, L"MS Shell Dlg");
    return l_new;
  }();
  return l_font;
}

Widget::Widget(CWnd* p_wnd, Dialog* p_dialog)
    : a_Wnd(p_wnd),
      a_Id(p_dialog ? p_dialog->nextId() : NoId),
      a_Dialog(p_dialog),
      a_Enabled(true) {
  // The object is still under construction here, which is fine because add_widget only touches the
  // base part and stores the pointer.
  if (a_Dialog) a_Dialog->add_widget(this);
}

// A given id does not advance the dialog's counter, so the caller must keep it distinct from the
// automatic ones.
Widget::Widget(CWnd* p_wnd, Dialog* p_dialog, std::uint32_t p_id)
    : a_Wnd(p_wnd), a_Id(p_id), a_Dialog(p_dialog), a_Enabled(true) {
  if (a_Dialog) a_Dialog->add_widget(this);
}

Widget::~Widget() = default;

void Widget::exchange(CDataExchange*) {}
bool Widget::hasChanged() const { return false; }

void Widget::enable(bool p_enabled) {
  a_Enabled = p_enabled;
  if (a_Wnd->m_hWnd) a_Wnd->EnableWindow(p_enabled ? TRUE : FALSE);
}

void Widget::setFocus() const {
  if (a_Wnd->m_hWnd) a_Wnd->SetFocus();
}

void Widget::applyFont(boost::shared_ptr<CFont> const& p_font) {
  // The control uses the font handle without owning it, so the widget keeps a share of the font.
  a_Font = p_font;
  if (a_Wnd->m_hWnd && a_Font)
    a_Wnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(a_Font->GetSafeHandle()), TRUE);
}

CWnd* Widget::parentWindow() const {
  // Controls can be created only once the widget has a dialog and that dialog has its window.
  TW_ASSERT(a_Dialog && a_Dialog->m_hWnd);
  return a_Dialog;
}

// Turns a failed Create into an exception, which ends the set-up in Dialog::OnInitDialog.
void Widget::requireCreated(BOOL p_created) const { TW_ASSERT(p_created); }

Button::Button(Dialog* p_dialog, std::wstring const& p_label)
    : Widget(new CButton, p_dialog), a_Label(p_label) {}

Button::Button(Dialog* p_dialog, std::wstring const& p_label, std::uint32_t p_id)
    : Widget(new CButton, p_dialog, p_id), a_Label(p_label) {}

// True hides the button and false shows it. Without a window the call has no effect and is not
// remembered.
void Button::show(bool p_hide) {
  if (a_Wnd->m_hWnd) a_Wnd->ShowWindow(p_hide ? SW_HIDE : SW_SHOW);
}

void Button::createButton(DWORD p_style, int p_width, int p_height) {
  requireCreated(button().Create(a_Label.c_str(), p_style | enabledStyle(),
                                 initialRect(p_width, p_height), parentWindow(), a_Id));
}

CheckBox::CheckBox(Dialog* p_dialog, std::wstring const& p_label) : Button(p_dialog, p_label) {}

void CheckBox::init() {
  createButton(WS_CHILD | WS_VISIBLE | BS_MULTILINE | BS_AUTOCHECKBOX, 80, 20);
}

bool CheckBox::get_value() const {
  // The state lives in the control alone, so it must be read while the window exists; otherwise
  // the answer is false.
  return a_Wnd->m_hWnd && a_Wnd->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

PushButton::PushButton(Dialog* p_dialog, std::wstring const& p_label) : Button(p_dialog, p_label) {}

PushButton::PushButton(Dialog* p_dialog, std::wstring const& p_label, std::uint32_t p_id)
    : Button(p_dialog, p_label, p_id) {}

void PushButton::init() {
  createButton(WS_CHILD | WS_VISIBLE | BS_MULTILINE | BS_PUSHBUTTON, 80, 28);
}

// Only the first button of a group holds the group's value, starting at index 0; the others hold
// null, and get_value and set_value assert on them.
RadioButton::RadioButton(Dialog* p_dialog, std::wstring const& p_label, bool p_first)
    : Button(p_dialog, p_label), a_First(p_first), a_Value(p_first ? new int(0) : nullptr) {}

RadioButton::~RadioButton() = default;

void RadioButton::init() {
  // WS_GROUP opens a group that runs to the next control with that style, so the buttons of one
  // group must be created one after another, the first one leading.
  createButton(
      WS_CHILD | WS_VISIBLE | BS_MULTILINE | BS_AUTORADIOBUTTON | (a_First ? WS_GROUP : 0u), 80,
      20);
}

void RadioButton::exchange(CDataExchange* p_dx) {
  // DDX_Radio works on the whole group from its first button's id and moves a zero-based index, -1
  // for no choice: the third button gives 2.
  if (a_First) DDX_Radio(p_dx, static_cast<int>(a_Id), *a_Value);
}

int RadioButton::get_value() const {
  TW_ASSERT(a_Value);
  return *a_Value;
}

// Changes the stored index; the buttons follow at the next exchange towards the controls.
void RadioButton::set_value(int p_index) {
  TW_ASSERT(a_Value);
  *a_Value = p_index;
}

GroupBox::GroupBox(Dialog* p_dialog, std::wstring const& p_label)
    : Widget(new CButton, p_dialog), a_Label(p_label) {}

void GroupBox::init() {
  requireCreated(static_cast<CButton&>(*a_Wnd).Create(
      a_Label.c_str(), WS_CHILD | WS_VISIBLE | BS_GROUPBOX | enabledStyle(), initialRect(10, 10),
      parentWindow(), a_Id));
}

Label::Label(Dialog* p_dialog, std::wstring const& p_text)
    : Widget(new CStatic, p_dialog), a_Label(p_text) {}

void Label::init() {
  requireCreated(static_cast<CStatic&>(*a_Wnd).Create(
      a_Label.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | enabledStyle(), initialRect(50, 14),
      parentWindow(), a_Id));
}

// The base constructor has already registered the widget, and entryDialog has ruled out a null
// dialog. The initial text is taken unfiltered.
Entry::Entry(Dialog* p_dialog, std::wstring const& p_text, TextFilter p_filter)
    : Widget(new CEdit, entryDialog(p_dialog, p_filter)),
      a_Text(p_text),
      a_Filter(filterChars(p_filter)),
      a_Modified(false) {
  a_Dialog->add_entry(this);
}

Entry::~Entry() {
  // Keeps the dialog's entry map and current entry from pointing at a destroyed object.
  if (a_Dialog) a_Dialog->remove_entry(this);
}

void Entry::init() {
  requireCreated(edit().Create(WS_CHILD | WS_VISIBLE | enabledStyle(), initialRect(80, 14),
                               parentWindow(), a_Id));
  // Text set by the program does not count as a user's edit, so get_text does not report it as a
  // change.
  edit().SetWindowText(a_Text.c_str());
}

// Copies the control's text only if its modify flag is set, and clears the flag, so each edit is
// reported once. p_changed is never set to false: the caller initialises it. Without a window the
// last copy is returned.
std::wstring const& Entry::get_text(bool* p_changed) {
  if (a_Wnd->m_hWnd && edit().GetModify()) {
    edit().SetModify(FALSE);
    a_Text = edit().windowText();
    a_Modified = true;
    if (p_changed) *p_changed = true;
  }
  return a_Text;
}

void Entry::set_text(std::wstring const& p_text) { a_Text = p_text; }

void Entry::checkChars() {
  bool l_changed = false;
  get_text(&l_changed);
  if (!l_changed || !a_Filter) return;
  int l_start = 0;
  int l_end = 0;
  // Read before the text is replaced, since that moves the caret to the start.
  edit().GetSel(l_start, l_end);
  std::size_t l_caret = static_cast<std::size_t>(l_start);
  bool l_erased = false;
  std::size_t l_pos = 0;
  // Removes each run of characters outside the filter. With the integer filter and the caret at 4,
  // 12ab3 has a run from 2 to 4; erasing it leaves 123 and moves the caret to 2. The search
  // resumes at the same position, where the rest has moved up.
  while ((l_pos = a_Text.find_first_not_of(*a_Filter, l_pos)) != std::wstring::npos) {
    std::size_t l_runEnd = a_Text.find_first_of(*a_Filter, l_pos);
    if (l_runEnd == std::wstring::npos) l_runEnd = a_Text.size();
    std::size_t l_length = l_runEnd - l_pos;
    a_Text.erase(l_pos, l_length);
    l_erased = true;
    // A caret behind the run moves back by its length, one inside it goes to its start, and one
    // before it stays.
    if (l_caret >= l_runEnd)
      l_caret -= l_length;
    else if (l_caret > l_pos)
      l_caret = l_pos;
  }
  // Valid text is not written back, which leaves the caret and the undo state alone.
  if (!l_erased) return;
  // This raises EN_CHANGE again, but the modify flag is clear by now, so the nested check ends at
  // its first test.
  edit().SetWindowText(a_Text.c_str());
  edit().SetSel(static_cast<int>(l_caret), static_cast<int>(l_caret));  // scrolls it into view
}

// The tree control does not own its normal image list, so the list must outlive the control.
TreeBox::TreeBox(Dialog* p_dialog, CImageList* p_imageList)
    : Widget(new CTreeCtrl, p_dialog), a_ImageList(p_imageList) {}

// Keeps a copy of the tree, which init inserts; call it before the dialog opens.
void TreeBox::fill(Node const& p_tree) { a_Tree.reset(new Node(p_tree)); }

void TreeBox::init() {
  requireCreated(tree().Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                                   TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS |
                                   TVS_FULLROWSELECT | enabledStyle(),
                               initialRect(200, 200), parentWindow(), a_Id));
  tree().SetImageList(a_ImageList, TVSIL_NORMAL);
  if (a_Tree) insert(*a_Tree, TVI_ROOT);
}

void TreeBox::insert(Node const& p_node, HTREEITEM p_parent) {
  int l_count = a_ImageList ? a_ImageList->GetImageCount() : 0;
  // Each node takes two numbers, one for the normal and one for the selected image, before its
  // children take theirs. Counting from 0 with 4 images, the nodes get 0 and 1, then 2 and 3, then
  // 0 and 1 again.
  unsigned l_k = g_imageCounter;
  g_imageCounter += 2;
  // Without images, every item shows image 0.
  int l_image = l_count > 0 ? static_cast<int>(l_k % static_cast<unsigned>(l_count)) : 0;
  int l_selected = l_count > 0 ? static_cast<int>((l_k + 1) % static_cast<unsigned>(l_count)) : 0;
  HTREEITEM l_item =
      tree().InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, p_node.name.c_str(), l_image,
                        l_selected, 0, 0, 0, p_parent, TVI_LAST);
  // Depth first: a node's item must exist before its children can be hung under it.
  for (Node const& l_child : p_node.children) insert(l_child, l_item);
}

}  // namespace gui
