/*
 * Fills and runs the page that shows the attribute rows of the selection. OnInitDialog makes the
 * rows and the button, creates the list, fits the page to it and loads the objects selected at
 * that moment. Later selections come through showSelection, which hands them to the widget only
 * when they differ from the last ones. A click on the button comes back as a registered window
 * message and starts a script command. These three handlers turn exceptions into an alert, so none
 * reaches the host.
 */
#include "extrafield/src/ObjectPropertiesDialog.h"

#include <platform/host/app.h>
#include <platform/host/iterator.h>
#include <platform/host/object.h>
#include <platform/ui/rhino_ui.h>

#include "attribute/sdk/Errors.h"
#include "attribute/sdk/Population.h"
#include "common/core/TW_error.h"
#include "extrafield/src/Alert.h"
#include "extrafield/src/ViewCategory.h"

namespace extrafields {

IMPLEMENT_DYNCREATE(ObjectPropertiesDialog, CRhinoStackedDialogPage)

BEGIN_MESSAGE_MAP(ObjectPropertiesDialog, CRhinoObjectPropertiesDialogPage)
ON_REGISTERED_MESSAGE(CRhinoUiOptionsListCtrl::m_custom_win_msg_id,
                      &ObjectPropertiesDialog::onOptionsListNotify)
END_MESSAGE_MAP()

ObjectPropertiesDialog::ObjectPropertiesDialog(CWnd* p_parent)
    : CRhinoObjectPropertiesDialogPage(19000, p_parent), a_setValues_Button(L"", L"Set values") {}

ObjectPropertiesDialog::~ObjectPropertiesDialog() = default;

BOOL ObjectPropertiesDialog::OnInitDialog() {
  CRhinoStackedDialogPage::OnInitDialog();
  try {
    // The flag is set before the rows are made, so another initialisation does not make them
    // twice, even if populate threw the first time.
    if (!a_widget.a_built) {
      a_widget.a_built = true;
      initWidgetCreators();
      a_widget.populate(*ViewCategory::Get_Root(), a_widget.a_widgets, 0);
    }
    int const l_status = a_widget.AddItem(&a_setValues_Button);
    TW_ASSERT(l_status >= 0);
    a_setValues_Button.SetIsFullRowItem(true);

    CRect l_client;
    GetClientRect(l_client);
    a_widget.SetBorders(0, 0, 0, 0);
    if (!a_widget.CreateOptionsList(this, 0x50000000, l_client, 0)) return TRUE;
    a_widget.SetIndentItems(true);
    CRect l_before;
    a_widget.GetWindowRect(l_before);
    a_widget.SizeToContent(true);
    CRect l_after, l_page;
    a_widget.GetWindowRect(l_after);
    GetWindowRect(l_page);
    // The page changes height by as much as fitting changed the list: if the list goes from 200 to
    // 260 pixels, a page of 300 becomes 360. Its width and position stay.
    if (l_after.Height() != l_before.Height())
      SetWindowPos(nullptr, 0, 0, l_page.Width(),
                   l_page.Height() + l_after.Height() - l_before.Height(),
                   SWP_NOMOVE | SWP_NOZORDER);
    m_Resize.Add(&a_widget, 15);

    // The first contents come from a walk over the selected objects, while showSelection asks the
    // page for its own list.
    AttributeView::Objects l_selected;
    CRhinoObjectIterator l_it(3, 1);
    l_it.EnableSelectedFilter(true, false);
    for (CRhinoObject const* l_object = l_it.First(); l_object; l_object = l_it.Next())
      l_selected.push_back(l_object);
    // An error of the attribute library is shown with its own message; anything else falls through
    // to the general alert below.
    try {
      a_widget.setObjects(l_selected);
    } catch (attribute::sdk::Error const& l_error) {
      RhinoMessageBox(l_error.message().c_str(), L"Error", MB_OK);
      return FALSE;
    }
    return TRUE;
  } catch (...) {
    alertUnknownException();
    return FALSE;
  }
}

void ObjectPropertiesDialog::showSelection(const CRhinoObject* p_object) {
  try {
    TW_ASSERT(!p_object);
    a_newSelection = selectedObjects();
    // The lists are compared pointer by pointer and in order, so the same objects in another order
    // count as a new selection. An empty selection leaves the rows alone but is still remembered:
    // selecting A, then nothing, then A again refreshes the rows for A both times.
    bool const l_same = a_newSelection.empty() || a_newSelection == a_lastSelection;
    if (!l_same) {
      AttributesWidget* const l_aw = AttributesWidget::_Instance();
      TW_ASSERT(l_aw);
      l_aw->setObjects(a_newSelection);
    }
    a_lastSelection = a_newSelection;
  } catch (...) {
    alertUnknownException();
  }
}

bool ObjectPropertiesDialog::acceptsSelection(const CRhinoObject*) {
  return !attribute::sdk::Population::Registry::Get_Instances().empty();
}

int ObjectPropertiesDialog::runScript(const std::vector<const CRhinoObject*>&) { return 3; }

std::list<CRhinoObject const*> ObjectPropertiesDialog::selectedObjects() const {
  std::list<CRhinoObject const*> l_objects;
  for (int l_i = 0; l_i < SelectedObjectCount(); ++l_i) l_objects.push_back(GetSelectedObject(l_i));
  return l_objects;
}

LRESULT ObjectPropertiesDialog::onOptionsListNotify(WPARAM p_wParam, LPARAM p_lParam) {
  // The sender passes the address of its result in the first parameter. It is zeroed before
  // anything can fail, so the answer is 0 on every path.
  auto* const l_result = reinterpret_cast<LRESULT*>(p_wParam);
  if (l_result) *l_result = 0;
  try {
    auto const* const l_notification =
        reinterpret_cast<CRhinoUiOptionsListCtrlNotification const*>(p_lParam);
    if (!l_notification || !l_notification->item) return 0;
    // Codes this page does not know are left alone.
    if (l_notification->hdr.code == 0) {
      CRhinoUiOptionsListCtrlItem const* const pItem = l_notification->item;
      TW_ASSERT(pItem == &a_setValues_Button);
      // The exclamation mark cancels a running command, the underscore marks the English command
      // name and the hyphen asks for the version without a dialog.
      RhinoApp().RunScript(L"! _-XF_SetValues _Enter", 0);
    }
  } catch (...) {
    alertUnknownException();
  }
  return 0;
}

}  // namespace extrafields
