// The widgetkit probe plug-in. Its commands run dialogs written in code and print what they
// read back:
//   WKP_Form     runs "Probe form": a name (20), an integer count (21), a check box (22), a
//                radio group (23, 24, 25), a "Tick it" button (26) that ticks the check box,
//                and a tree (27). Prints the dialog's values, then the kept settings, which
//                take the values only on OK.
//   WKP_Reset    forgets the kept settings.
//   WKP_Folder   asks for a folder and prints the choice.
#include "common/core/convert.h"
#include "widgetkit/Dialog.h"

#include <platform/rhino.h>

#include <string>

namespace {

constexpr ON_UUID g_plugInId = {
    0x7B2D5A33, 0x9C4E, 0x4FA0, {0xBD, 0x23, 0x4E, 0x55, 0x66, 0x77, 0x88, 0x01}};

ON_UUID commandId(unsigned char p_n) {
  ON_UUID l_id = {0x7B2D5A33, 0x9C4E, 0x4FA0, {0xBD, 0x23, 0x4E, 0x55, 0x66, 0x77, 0x89, 0x00}};
  l_id.Data4[7] = p_n;
  return l_id;
}

class ProbePlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"WidgetkitProbe"; }
  ON_UUID PlugInID() const override { return g_plugInId; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

// What the form keeps between runs.
struct Settings {
  std::wstring name = L"pipe";
  std::wstring count = L"1";
  bool ticked = false;
  int choice = 0;
  std::wstring branch;
};
Settings g_settings;

// Texts in brackets, so that the printed lines need no escapes.
std::string bracketed(std::wstring const& p_text) { return "[" + narrow(p_text) + "]"; }

class FormDialog : public gui::Dialog {
 public:
  FormDialog()
      : a_name(this, g_settings.name, gui::Entry::Any),
        a_count(this, g_settings.count, gui::Entry::Integer),
        a_ticked(this, L"Insulated"),
        a_steel(this, L"Steel", true),
        a_copper(this, L"Copper", false),
        a_plastic(this, L"Plastic", false),
        a_tick(this, L"Tick it"),
        a_tree(this, &a_images) {
    a_images.Create(16, 16, 0, 2, 1);
    a_images.SetImageCount(2);
    a_steel.set_value(g_settings.choice);
    a_tree.fill({L"root", {{L"a", {}}, {L"b", {{L"c", {}}}}}});
    connectSlot(BN_CLICKED, a_tick, static_cast<void (CCmdTarget::*)()>(&FormDialog::onTick));
  }

  BOOL OnInitDialog() override {
    BOOL l_result = gui::Dialog::OnInitDialog();
    if (g_settings.ticked) a_ticked.get_wnd()->SendMessage(BM_SETCHECK, BST_CHECKED, 0);
    return l_result;
  }
  // The live controls are read before they close.
  void OnOK() override {
    a_tickedAtOk = a_ticked.get_value();
    HTREEITEM l_item = a_tree.tree().GetSelectedItem();
    a_branchAtOk = l_item ? a_tree.tree().itemText(l_item) : std::wstring();
    gui::Dialog::OnOK();
  }

  void onTick() {
    ++a_clicks;
    a_ticked.get_wnd()->SendMessage(BM_SETCHECK, BST_CHECKED, 0);
  }

  gui::Entry a_name;
  gui::Entry a_count;
  gui::CheckBox a_ticked;
  gui::RadioButton a_steel;
  gui::RadioButton a_copper;
  gui::RadioButton a_plastic;
  gui::PushButton a_tick;
  CImageList a_images;
  gui::TreeBox a_tree;
  bool a_tickedAtOk = false;
  std::wstring a_branchAtOk;
  int a_clicks = 0;
};

void printSettings() {
  std::string l_line =
      "kept name=" + bracketed(g_settings.name) + " count=" + bracketed(g_settings.count) +
      " ticked=" + std::to_string(g_settings.ticked ? 1 : 0) +
      " choice=" + std::to_string(g_settings.choice) + " branch=" + bracketed(g_settings.branch);
  RhinoApp().Print("%s\n", l_line.c_str());
}

class FormCommand : public CRhinoCommand {
 public:
  ON_UUID CommandUUID() override { return commandId(1); }
  const wchar_t* EnglishCommandName() override { return L"WKP_Form"; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    FormDialog l_dialog;
    l_dialog.setDynamicDlg(L"Probe form");
    const INT_PTR l_result = l_dialog.DoModal();
    std::string l_line = "form " +
                         std::string(l_result == IDOK       ? "ok"
                                     : l_result == IDCANCEL ? "cancel"
                                                            : "other") +
                         " name=" + bracketed(l_dialog.a_name.get_text()) +
                         " changed=" + std::to_string(l_dialog.a_name.hasChanged() ? 1 : 0) +
                         " count=" + bracketed(l_dialog.a_count.get_text()) +
                         " choice=" + std::to_string(l_dialog.a_steel.get_value()) +
                         " clicks=" + std::to_string(l_dialog.a_clicks);
    RhinoApp().Print("%s\n", l_line.c_str());
    if (l_result == IDOK) {
      g_settings.name = l_dialog.a_name.get_text();
      g_settings.count = l_dialog.a_count.get_text();
      g_settings.ticked = l_dialog.a_tickedAtOk;
      g_settings.choice = l_dialog.a_steel.get_value();
      g_settings.branch = l_dialog.a_branchAtOk;
    }
    printSettings();
    return l_result == IDOK ? success : cancel;
  }
} g_form;

class ResetCommand : public CRhinoCommand {
 public:
  ON_UUID CommandUUID() override { return commandId(2); }
  const wchar_t* EnglishCommandName() override { return L"WKP_Reset"; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    g_settings = Settings();
    return success;
  }
} g_reset;

class FolderCommand : public CRhinoCommand {
 public:
  ON_UUID CommandUUID() override { return commandId(3); }
  const wchar_t* EnglishCommandName() override { return L"WKP_Folder"; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    auto l_folder = gui::chooseFolder(L"Choose the icon folder");
    if (!l_folder) {
      RhinoApp().Print("folder none\n");
      return cancel;
    }
    RhinoApp().Print("folder [%s]\n", l_folder->string().c_str());
    return success;
  }
} g_folder;

}  // namespace

PF_PLUGIN_EXPORTS(L"WidgetkitProbe", L"7B2D5A33-9C4E-4FA0-BD23-4E5566778801", "1.0",
                  L"Tubewright test team")
