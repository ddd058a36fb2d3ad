#pragma once
// The plug-in's page of the host's options dialog, "Tubewright Options" (dialog 11003): the
// display of nominal sizes (DN or NPS), a button that switches every silenced alert on again,
// and the three axis label templates of the isometric drawing command.
#include <platform/afx.h>

namespace tw {

class OptionsPage : public CRhinoOptionsDialogPage {
 public:
  explicit OptionsPage(CWnd* p_parent);

  const wchar_t* EnglishPageTitle() override;
  const wchar_t* LocalPageTitle() override;

  // Checks the radio button of the display (another display is an assertion: FALSE).
  BOOL OnInitDialog() override;
  // The display from the radio buttons, the templates from the edit boxes; the label formats
  // are rebuilt.
  BOOL OnApply() override;

 protected:
  // When loading the controls: the templates into their edit boxes.
  void DoDataExchange(CDataExchange* p_dx) override;

 private:
  // "Show all alerts".
  void onShowAllAlerts();

  // The radio buttons, attached so that the page reaches them as buttons.
  CButton a_RadioDN;
  CButton a_RadioNPS;
  CWnd* a_Templates[3] = {nullptr, nullptr, nullptr};

  DECLARE_MESSAGE_MAP()
};

}  // namespace tw
