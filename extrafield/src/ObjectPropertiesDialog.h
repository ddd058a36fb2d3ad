#pragma once
// The "Attributes" page of the object-properties panel: the attribute rows of the selected
// objects and the "Set values" button, which writes the pending values through XF_SetValues.
// One page exists at a time.
#include <platform/ui/pages.h>

#include <list>

#include "common/instance/singleton.h"
#include "extrafield/src/AttributesWidget.h"

namespace extrafields {

class ObjectPropertiesDialog : public CRhinoObjectPropertiesDialogPage,
                               public instance::singleton<ObjectPropertiesDialog, 0> {
  DECLARE_DYNCREATE(ObjectPropertiesDialog)

 public:
  // A second page is the assertion "_Instance() == 0".
  explicit ObjectPropertiesDialog(CWnd* p_parent = nullptr);
  ~ObjectPropertiesDialog() override;

  // Builds the rows once, adds the button, lays the list over the page and shows the
  // selection. FALSE after an error, which is shown.
  BOOL OnInitDialog() override;
  const wchar_t* EnglishPageTitle() override { return pageTitle(); }
  const wchar_t* LocalPageTitle() override { return pageTitle(); }
  const wchar_t* pageTitle() const { return L"Attributes"; }

  // Refreshes the rows when the selection brings other objects (an empty one keeps them).
  void showSelection(const CRhinoObject* p_object) override;
  // Whenever a population exists.
  bool acceptsSelection(const CRhinoObject* p_object) override;
  // Nothing is done from scripts: failure.
  int runScript(const std::vector<const CRhinoObject*>& p_objects) override;

  std::list<CRhinoObject const*> selectedObjects() const;

  AttributesWidget a_widget;
  CRhinoUiOptionsListCtrlPushButton a_setValues_Button;
  std::list<CRhinoObject const*> a_lastSelection;
  std::list<CRhinoObject const*> a_newSelection;

 protected:
  LRESULT onOptionsListNotify(WPARAM p_wParam, LPARAM p_lParam);

  DECLARE_MESSAGE_MAP()
};

}  // namespace extrafields
