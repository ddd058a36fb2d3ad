#pragma once
// Dialogs built in code: the template is written into memory, the controls are widgets placed
// by the pane layout, and the message map is assembled at run time from the handlers the
// dialog's code connects. Every dialog has an OK (id 1) and a Cancel (id 2) button in a row
// after the dialog's own panes.
//
// Use: derive, create the widgets with `this`, override defineLayout, connect handlers, then
// setDynamicDlg(title) and DoModal().
#include "widgetkit/Widget.h"

#include <panekit/layout.h>

#include <boost/filesystem/path.hpp>
#include <boost/optional.hpp>

#include <list>
#include <map>
#include <memory>

namespace gui {

class Dialog : public layout::Dialog, public layout::Mgr {
  DECLARE_DYNCREATE(Dialog)
 public:
  // A connected handler: fills one entry of the run-time message map.
  class Message {
   public:
    virtual ~Message();
    virtual void mapEntry(AFX_MSGMAP_ENTRY& p_entry) const = 0;
  };

  Dialog();
  ~Dialog() override;

  // Appends a widget (its id is kept); a widget built without a dialog is adopted.
  void add_widget(Widget* p_widget);
  // The next control id (the counter then moves on).
  unsigned nextId();
  // Builds the message map and the template and prepares the modal run. The window argument
  // is not used: the framework chooses the owner.
  void setDynamicDlg(wchar_t const* p_title, CWnd* p_parent = nullptr);

  void add_entry(Entry* p_entry);
  void remove_entry(Entry* p_entry);

  BOOL OnInitDialog() override;

  // The widgets, OK and Cancel first.
  std::list<Widget*> const& widgets() const { return a_Widgets; }
  PushButton& okButton() { return a_Ok; }
  PushButton& cancelButton() { return a_Cancel; }

 protected:
  // A command handler for a notification code of a widget.
  void connectSlot(unsigned short p_code, Widget const& p_widget, void (CCmdTarget::*p_handler)());
  // A WM_SIZE handler.
  void manageResize(void (CWnd::*p_handler)(UINT, int, int));
  // Rebuilds the run-time message map; handlers connected later need another build.
  void buildMessageMap();
  // The run-time map (null before the first build).
  const AFX_MSGMAP* GetMessageMap() const override;
  void DoDataExchange(CDataExchange* p_dx) override;

  // The derived dialog's layout, in the root pane.
  virtual void defineLayout(boost::shared_ptr<layout::Mgr::Pane> p_root);
  boost::shared_ptr<layout::Mgr::PaneBase> item(Widget& p_widget, layout::ResizeMode p_mode,
                                                layout::Size const& p_min,
                                                layout::Size const& p_max);
  boost::shared_ptr<layout::Mgr::Pane> paneCtrl(Widget& p_widget, layout::Orientation p_orientation,
                                                layout::ResizeMode p_mode, int p_border,
                                                int p_spacing, int p_topExtra, int p_minWidth);

 private:
  void add_slot(Message* p_message);
  Entry* get_entry(int p_id) const;
  void editEntry();

  HGLOBAL a_Template;
  std::uint32_t a_NextId;
  std::list<Widget*> a_Widgets;
  std::list<boost::shared_ptr<Message>> a_Slots;
  std::unique_ptr<AFX_MSGMAP_ENTRY[]> a_MapEntries;
  std::unique_ptr<AFX_MSGMAP> a_MessageMap;
  PushButton a_Ok;
  PushButton a_Cancel;
  std::map<int, Entry*> a_Entries;
  Entry* a_CurrentEntry;
};

// The shell's folder browser; nothing when the designer cancels or the choice has no path.
boost::optional<boost::filesystem::path> chooseFolder(std::wstring const& p_prompt);

}  // namespace gui
