#pragma once
// Controls of dialogs written in code. A widget is made with its dialog, which numbers it (20,
// 21, ... in construction order), creates its control window when the dialog opens (init) and
// gives it the shared dialog font. The code that builds the dialog owns its widgets and keeps
// them alive as long as the dialog; a widget owns its control object.
#include <platform/afx.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace gui {

class Dialog;

class Widget {
 public:
  virtual ~Widget();
  Widget(Widget const&) = delete;
  Widget& operator=(Widget const&) = delete;

  // Called by the dialog's data exchange; does nothing by default.
  virtual void exchange(CDataExchange* p_dx);
  // Creates the control's window (the dialog calls it when it opens).
  virtual void init() = 0;
  // True once the designer changed the control (only an edited Entry).
  virtual bool hasChanged() const;

  // Records the state and enables or disables the control's window when there is one; a state
  // recorded before init is the state the control is created with.
  void enable(bool p_enabled);
  void setFocus() const;

  // The control and its id.
  CWnd* get_wnd() const { return a_Wnd.get(); }
  std::uint32_t get_id() const { return a_Id; }

  // Takes the shared font and sets it on the control (after init).
  void applyFont(boost::shared_ptr<CFont> const& p_font);

  static constexpr std::uint32_t NoId = 0xFFFFFFFF;

 protected:
  // Takes the dialog's next id and joins its widget list (no dialog: id NoId).
  Widget(CWnd* p_wnd, Dialog* p_dialog);
  // An explicit id (the dialog's own OK and Cancel buttons).
  Widget(CWnd* p_wnd, Dialog* p_dialog, std::uint32_t p_id);
  // The parent window of the control; throws when the widget has no open dialog.
  CWnd* parentWindow() const;
  // The recorded enabled state as a style bit.
  DWORD enabledStyle() const { return a_Enabled ? 0u : static_cast<DWORD>(WS_DISABLED); }
  CRect initialRect(int p_width, int p_height) const { return CRect(0, 0, p_width, p_height); }
  void requireCreated(BOOL p_created) const;

  friend class Dialog;

  std::unique_ptr<CWnd> a_Wnd;
  boost::shared_ptr<CFont> a_Font;
  std::uint32_t a_Id;
  Dialog* a_Dialog;
  bool a_Enabled;
};

// The dialog font shared by every widget: "MS Shell Dlg", 8 points, made on first use.
boost::shared_ptr<CFont> const& dialogFont();

class Button : public Widget {
 public:
  // true hides the button, false shows it.
  void show(bool p_hide);

 protected:
  Button(Dialog* p_dialog, std::wstring const& p_label);
  Button(Dialog* p_dialog, std::wstring const& p_label, std::uint32_t p_id);
  CButton& button() const { return static_cast<CButton&>(*a_Wnd); }
  void createButton(DWORD p_style, int p_width, int p_height);

  std::wstring a_Label;
};

class CheckBox : public Button {
 public:
  CheckBox(Dialog* p_dialog, std::wstring const& p_label);
  void init() override;
  // The live control's state: false once the dialog has closed.
  bool get_value() const;
};

class PushButton : public Button {
 public:
  PushButton(Dialog* p_dialog, std::wstring const& p_label);
  PushButton(Dialog* p_dialog, std::wstring const& p_label, std::uint32_t p_id);
  void init() override;
};

// Radio buttons form groups: the first button of a group holds the index of the checked button
// (0 until the designer or the code changes it), exchanged when the dialog opens and on OK.
class RadioButton : public Button {
 public:
  RadioButton(Dialog* p_dialog, std::wstring const& p_label, bool p_first);
  ~RadioButton() override;
  void init() override;
  void exchange(CDataExchange* p_dx) override;
  bool isFirst() const { return a_First; }
  // The index of the checked button of the group; only on the first button of a group.
  int get_value() const;
  void set_value(int p_index);

 private:
  bool a_First;
  std::unique_ptr<int> a_Value;
};

class GroupBox : public Widget {
 public:
  GroupBox(Dialog* p_dialog, std::wstring const& p_label);
  void init() override;

 private:
  std::wstring a_Label;
};

class Label : public Widget {
 public:
  Label(Dialog* p_dialog, std::wstring const& p_text);
  void init() override;

 private:
  std::wstring a_Label;
};

// A filtered edit field.
class Entry : public Widget {
 public:
  enum TextFilter { Any = 0, Integer = 1, Real = 2 };

  // Requires a dialog; a filter above Real throws std::invalid_argument, and the dialog then
  // holds no pointer to the entry.
  Entry(Dialog* p_dialog, std::wstring const& p_text, TextFilter p_filter = Any);
  ~Entry() override;
  void init() override;
  bool hasChanged() const override { return a_Modified; }

  // The field's text: re-read from the control when it reports a modification (then
  // *p_changed is set), else the last known text.
  std::wstring const& get_text(bool* p_changed = nullptr);
  // Replaces the known text only; the control shows it when it is created.
  void set_text(std::wstring const& p_text);
  // Removes the characters the filter does not allow, keeping the caret in place.
  void checkChars();

 private:
  CEdit& edit() const { return static_cast<CEdit&>(*a_Wnd); }

  std::wstring a_Text;
  boost::shared_ptr<std::wstring const> a_Filter;
  bool a_Modified;
};

class TreeBox : public Widget {
 public:
  struct Node {
    std::wstring name;
    std::list<Node> children;
  };

  TreeBox(Dialog* p_dialog, CImageList* p_imageList);
  void init() override;
  // Keeps a copy of the tree (replacing an earlier one); shown when the control is created.
  void fill(Node const& p_tree);
  CTreeCtrl& tree() const { return static_cast<CTreeCtrl&>(*a_Wnd); }

 private:
  void insert(Node const& p_node, HTREEITEM p_parent);

  CImageList* a_ImageList;
  boost::shared_ptr<Node> a_Tree;
};

}  // namespace gui
