/*
 * Shows and stores the plug-in's settings: the nominal size display and the three label templates
 * of the Iso3D command. The dialog is described in code and registered while the library loads.
 * Opening the page copies the shared settings into the controls, and OnApply() copies them back,
 * so edits have no effect until then.
 */
#include "OptionsPage.h"

#include "commands/Iso3D.h"
#include "common/core/TW_error.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"
#include "nominalSize/io/Key.h"

namespace tw {

namespace {

// The same number as IDC_RadioNPS, without a clash: one identifies a dialog resource, the other a
// control inside it.
UINT const IDD_Options = 11003;
int const IDC_ShowAllAlerts = 11001;
int const IDC_RadioDN = 11002;
int const IDC_RadioNPS = 11003;
int const IDC_Templates[3] = {11037, 11038, 11039};
wchar_t const g_title[] = L"Tubewright Options";

// The dialog resource of the page.
struct PageResource {
  // WS_GROUP on the DN button opens a group that runs up to the next WS_GROUP, on the TW_Iso3D
  // box, so DN and NPS exclude each other.
  PageResource() {
    using Item = pf::ui::DialogItemResource;
    pf::ui::DialogResource l_page;
    l_page.style = WS_CHILD;
    l_page.cx = 250;
    l_page.cy = 170;
    // Every control is visible (WS_VISIBLE, added below).
    l_page.items = {
        Item{L"Button", L"Show all alerts", IDC_ShowAllAlerts, BS_PUSHBUTTON | WS_TABSTOP, 7, 7, 80,
             14},
        Item{L"Button", L"Nominal size display", 11004, BS_GROUPBOX, 7, 28, 236, 30},
        Item{L"Button", L"DN", IDC_RadioDN, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 15, 40, 40,
             10},
        Item{L"Button", L"NPS", IDC_RadioNPS, BS_AUTORADIOBUTTON, 70, 40, 40, 10},
        Item{L"Button", L"TW_Iso3D", 11036, BS_GROUPBOX | WS_GROUP, 7, 64, 236, 70},
        Item{L"Static", L"X format string", -1, SS_LEFT, 15, 78, 60, 8},
        Item{L"Edit", L"", IDC_Templates[0], WS_TABSTOP, 80, 76, 150, 12},
        Item{L"Static", L"Y format string", -1, SS_LEFT, 15, 96, 60, 8},
        Item{L"Edit", L"", IDC_Templates[1], WS_TABSTOP, 80, 94, 150, 12},
        Item{L"Static", L"Z format string", -1, SS_LEFT, 15, 114, 60, 8},
        Item{L"Edit", L"", IDC_Templates[2], WS_TABSTOP, 80, 112, 150, 12},
    };
    for (Item& l_item : l_page.items) l_item.style |= WS_VISIBLE;
    pf::ui::registerDialogResource(IDD_Options, std::move(l_page));
  }
  ~PageResource() { pf::ui::unregisterDialogResource(IDD_Options); }
};
// A static object, so the resource is registered during static initialisation and withdrawn at
// static destruction.
PageResource g_resource;

}  // namespace

BEGIN_MESSAGE_MAP(OptionsPage, CRhinoOptionsDialogPage)
ON_BN_CLICKED(IDC_ShowAllAlerts, &OptionsPage::onShowAllAlerts)
END_MESSAGE_MAP()

OptionsPage::OptionsPage(CWnd* p_parent) : CRhinoOptionsDialogPage(IDD_Options, p_parent) {}

const wchar_t* OptionsPage::EnglishPageTitle() { return g_title; }
const wchar_t* OptionsPage::LocalPageTitle() { return g_title; }

BOOL OptionsPage::OnInitDialog() {
  a_RadioDN.SubclassDlgItem(IDC_RadioDN, this);
  a_RadioNPS.SubclassDlgItem(IDC_RadioNPS, this);
  try {
    switch (nominalSize::io::Key::a_PreferedDisplay) {
      case nominalSize::io::Key::DNdisplay:
        static_cast<CButton*>(GetDlgItem(IDC_RadioDN))->SetCheck(BST_CHECKED);
        break;
      case nominalSize::io::Key::NPSdisplay:
        static_cast<CButton*>(GetDlgItem(IDC_RadioNPS))->SetCheck(BST_CHECKED);
        break;
      // A display value without a radio button of its own would leave both unchecked, and
      // OnApply() relies on one being checked.
      default:
        TW_ASSERT(0);
    }
  } catch (...) {
    hostkit::alertFailure(__FILE__, __LINE__);
    return FALSE;
  }
  for (int l_axis = 0; l_axis < 3; ++l_axis)
    a_Templates[l_axis] = GetDlgItem(IDC_Templates[l_axis]);
  // MFC's own initialisation calls DoDataExchange() in the loading direction, which is what fills
  // the template fields.
  CRhinoOptionsDialogPage::OnInitDialog();
  return TRUE;
}

void OptionsPage::DoDataExchange(CDataExchange* p_dx) {
  CRhinoOptionsDialogPage::DoDataExchange(p_dx);
  // Saving is left to OnApply(); this method only loads the fields.
  if (p_dx->m_bSaveAndValidate) return;
  for (int l_axis = 0; l_axis < 3; ++l_axis)
    GetDlgItem(IDC_Templates[l_axis])
        ->SetWindowText(commands::Iso3D::a_LabelTemplates[l_axis].c_str());
}

BOOL OptionsPage::OnApply() {
  // Not DN must mean NPS, which the assertion in the other branch checks before the setting is
  // changed.
  if (static_cast<CButton*>(GetDlgItem(IDC_RadioDN))->GetCheck()) {
    nominalSize::io::Key::a_PreferedDisplay = nominalSize::io::Key::DNdisplay;
  } else {
    // clang-format off
    TW_ASSERT(( (CButton*) GetDlgItem (IDC_RadioNPS))->GetCheck());
    // clang-format on
    nominalSize::io::Key::a_PreferedDisplay = nominalSize::io::Key::NPSdisplay;
  }
  for (int l_axis = 0; l_axis < 3; ++l_axis)
    commands::Iso3D::a_LabelTemplates[l_axis] = a_Templates[l_axis]->windowText();
  // Called once the three templates are stored, so that it does not work on a mix of old and new
  // ones.
  commands::Iso3D::updateLabelFormats();
  return TRUE;
}

void OptionsPage::onShowAllAlerts() {
  hostkit::HidableAlert::Clear_Disabled();
  hostkit::alert(L"All disabled alerts have been enabled.");
}

}  // namespace tw
