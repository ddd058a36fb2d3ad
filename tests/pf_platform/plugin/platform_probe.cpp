// A plug-in that reads values of its registry key and runs a modal dialog, so that host tests
// see the registry file and the dialog answers as a plug-in sees them.
//   PP_Registry "NAME"  prints "registry NAME sz TEXT", "registry NAME dword N", or
//                       "registry NAME missing" / "registry NAME no key"
//   PP_Dialog           runs dialog 4100 (a check box 4101, OK and Cancel); prints
//                       "dialog RESULT check N"
//   PP_Ask              asks a Yes/No message box "Probe question"; prints "ask RESULT"
#include <platform/afx.h>
#include <platform/rhino.h>
#include <platform/win32.h>

#include <string>
#include <vector>

namespace {

// Defines one plug-in object and three command objects with static storage; the commands print
// what the platform gave them. The dialog template is registered when the plug-in loads and
// dropped when it unloads, so PP_Dialog depends on the load having run. PP_Registry asks g_plugIn
// for the key name, which is why the plug-in object stands before the commands. This id is spelled
// again as text in PF_PLUGIN_EXPORTS at the end, and the two must stay equal.
constexpr ON_UUID g_plugInId = {
    0x2B4E6A80, 0x1C3D, 0x4E5F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0x01}};
constexpr UINT kDialogId = 4100;
constexpr int kCheckId = 4101;

ON_UUID commandId(unsigned char p_n) {
  // Byte 6 of Data4 is 0xE7 where the plug-in id has 0xE6, and byte 7 takes the command's number.
  // commandId(1) thus ends in E701 and the plug-in id in E601, so they cannot collide.
  ON_UUID l_id = {0x2B4E6A80, 0x1C3D, 0x4E5F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE7, 0x00}};
  l_id.Data4[7] = p_n;
  return l_id;
}

class PlatformProbePlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"PlatformProbe"; }
  ON_UUID PlugInID() const override { return g_plugInId; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
  int OnLoadPlugIn() override {
    pf::ui::DialogResource l_res;
    l_res.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    l_res.title = L"Probe settings";
    l_res.cx = 200;
    l_res.cy = 80;
    l_res.items = {{L"Button", L"Keep", kCheckId, WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 80, 14},
                   {L"Button", L"OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 50, 50, 14},
                   {L"Button", L"Cancel", IDCANCEL, WS_VISIBLE, 70, 50, 50, 14}};
    pf::ui::registerDialogResource(kDialogId, l_res);
    return 1;
  }
  void OnUnloadPlugIn() override { pf::ui::unregisterDialogResource(kDialogId); }
} g_plugIn;

class RegistryCommand : public CRhinoCommand {
 public:
  ON_UUID CommandUUID() override { return commandId(1); }
  const wchar_t* EnglishCommandName() override { return L"PP_Registry"; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    CRhinoGetString l_get;
    l_get.SetCommandPrompt(L"Value name");
    // Anything but a typed string ends the command as cancelled, with no line printed.
    if (l_get.GetString() != CRhinoGet::string) return cancel;
    const std::wstring l_name = l_get.String();
    ON_wString l_keyName;
    if (!g_plugIn.GetPlugInRegistryKey(l_keyName)) return failure;
    HKEY l_key = nullptr;
    // An open that fails for whatever reason is printed as "no key" and counts as a successful
    // run.
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, l_keyName.Array(), 0, KEY_READ, &l_key) !=
        ERROR_SUCCESS) {
      RhinoApp().Print(L"registry %ls no key\n", l_name.c_str());
      return success;
    }
    DWORD l_type = REG_NONE;
    DWORD l_size = 0;
    // The first query passes no buffer: it fetches only the type, which picks the branch, and the
    // size in bytes.
    LSTATUS l_status =
        ::RegQueryValueExW(l_key, l_name.c_str(), nullptr, &l_type, nullptr, &l_size);
    // The status stays in error here, so a missing value prints its line and still ends in
    // failure, unlike a missing key.
    if (l_status != ERROR_SUCCESS) {
      RhinoApp().Print(L"registry %ls missing\n", l_name.c_str());
    } else if (l_type == REG_SZ) {
      // One zeroed character beyond the stored size ends the text even when the value was stored
      // without a terminator.
      std::vector<wchar_t> l_text(l_size / sizeof(wchar_t) + 1, L'\0');
      l_status = ::RegQueryValueExW(l_key, l_name.c_str(), nullptr, &l_type,
                                    reinterpret_cast<LPBYTE>(l_text.data()), &l_size);
      if (l_status == ERROR_SUCCESS)
        RhinoApp().Print(L"registry %ls sz %ls\n", l_name.c_str(), l_text.data());
    } else if (l_type == REG_DWORD) {
      DWORD l_value = 0;
      // The size is both input and output, so it must state the room in l_value before the call.
      l_size = sizeof l_value;
      l_status = ::RegQueryValueExW(l_key, l_name.c_str(), nullptr, &l_type,
                                    reinterpret_cast<LPBYTE>(&l_value), &l_size);
      // The cast prints the value as signed: 0xFFFFFFFF shows as -1.
      if (l_status == ERROR_SUCCESS)
        RhinoApp().Print(L"registry %ls dword %d\n", l_name.c_str(), static_cast<int>(l_value));
    }
    ::RegCloseKey(l_key);
    // A value of another type prints nothing and returns success, since the first query went well.
    return l_status == ERROR_SUCCESS ? success : failure;
  }
} g_registryCommand;

class SettingsDialog : public CDialog {
 public:
  SettingsDialog() : CDialog(kDialogId) {}
  int a_keep = 0;

 protected:
  // The same call copies a_keep to the check box on opening and back on OK; after Cancel the
  // member keeps its old value.
  void DoDataExchange(CDataExchange* p_dx) override { DDX_Check(p_dx, kCheckId, a_keep); }
};

class DialogCommand : public CRhinoCommand {
 public:
  ON_UUID CommandUUID() override { return commandId(2); }
  const wchar_t* EnglishCommandName() override { return L"PP_Dialog"; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    SettingsDialog l_dialog;
    const INT_PTR l_result = l_dialog.DoModal();
    // The state is read from the dialog object's member, because the window is gone once DoModal
    // returns.
    RhinoApp().Print("dialog %d check %d\n", static_cast<int>(l_result), l_dialog.a_keep);
    return l_result == IDOK ? success : cancel;
  }
} g_dialogCommand;

class AskCommand : public CRhinoCommand {
 public:
  ON_UUID CommandUUID() override { return commandId(3); }
  const wchar_t* EnglishCommandName() override { return L"PP_Ask"; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    const int l_answer = RhinoMessageBox(L"Go on?", L"Probe question", MB_YESNO);
    RhinoApp().Print("ask %s\n", l_answer == IDYES ? "yes" : l_answer == IDNO ? "no" : "other");
    return success;
  }
} g_askCommand;

}  // namespace

PF_PLUGIN_EXPORTS(L"PlatformProbe", L"2B4E6A80-1C3D-4E5F-8091-A2B3C4D5E601", "1.0",
                  L"Tubewright test team")
