// The probe plug-in: commands that exercise the host's getters, scripts, undo and error paths,
// and a watcher that records what it sees.
//
// Environment switches read at load: PF_PROBE_REFUSE=1 makes OnLoadPlugIn return 0
// (PF_PROBE_REFUSE=alert: after printing a message of two lines), PF_PROBE_THROW_ON_LOAD=1
// makes it throw.
#include <platform/rhino.h>

#include <cmath>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The same id appears as text in PF_PLUGIN_EXPORTS at the end; change both together.
constexpr ON_UUID g_plugInId = {
    0x5F0B3E11, 0x7A2C, 0x4D8E, {0x9B, 0x01, 0x2C, 0x33, 0x44, 0x55, 0x66, 0x01}};

// The last byte is the command's number. The byte before it is 0x67 where the plug-in's id has
// 0x66, so command 1 does not collide with the plug-in itself.
ON_UUID commandId(unsigned char p_n) {
  ON_UUID l_id = {0x5F0B3E11, 0x7A2C, 0x4D8E, {0x9B, 0x01, 0x2C, 0x33, 0x44, 0x55, 0x67, 0x00}};
  l_id.Data4[7] = p_n;
  return l_id;
}

// Lives outside the watcher, so the lines can still be read after the watcher is deleted at
// unload. Being built on first use, it does not depend on the order in which globals are
// initialised.
std::vector<std::string>& watcherLog() {
  static std::vector<std::string> s_log;
  return s_log;
}

// Keeps the text that pf_probe_watcher_text hands out as a bare pointer.
std::string g_watcherText;
// Set by PF_UndoNext and cleared by the watcher when it carries out the undo.
bool g_undoNextAtEnd = false;

class ProbePlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"Probe"; }
  ON_UUID PlugInID() const override { return g_plugInId; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
  int OnLoadPlugIn() override;
  void OnUnloadPlugIn() override;
  // Counts loads across runs: a stored 2 becomes 3 here, and SaveProfile writes the 3 back.
  // PF_Settings prints the count.
  void LoadProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile) override {
    p_profile.LoadProfileInt(p_section, L"loads", a_loads);
    ++a_loads;
  }
  void SaveProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile) override {
    p_profile.SaveProfileInt(p_section, L"loads", a_loads);
  }
  int loads() const { return a_loads; }

 private:
  int a_loads = 0;
};

ProbePlugIn g_plugIn;

// Records every event as a line; on request undoes a command in its OnEndCommand.
class ProbeWatcher : public CRhinoEventWatcher {
 public:
  void OnNewDocument(CRhinoDoc&) override { add("new"); }
  void OnCloseDocument(CRhinoDoc&) override { add("close"); }
  void OnBeginCommand(const CRhinoCommand& p_command,
                      const CRhinoCommandContext& p_context) override {
    // Tracks nesting: with one command run inside another, the depth goes 1, 2, 1, 0. OnEndCommand
    // lowers it first, so 0 there means that the outermost command is ending.
    ++a_depth;
    add("begin " + pf::wideToUtf8(p_command.EnglishCommandName()) +
        (p_context.IsInteractive() ? " interactive" : " scripted"));
  }
  void OnEndCommand(const CRhinoCommand& p_command, const CRhinoCommandContext& p_context,
                    CRhinoCommand::result p_result) override {
    --a_depth;
    const std::string l_name = pf::wideToUtf8(p_command.EnglishCommandName());
    add("end " + l_name + " " + std::to_string(static_cast<int>(p_result)));
    // The outermost command after PF_UndoNext is rolled back here.
    if (g_undoNextAtEnd && a_depth == 0 && l_name != "PF_UndoNext") {
      // Cleared before the undo, so one request rolls back one command, even if the undo sets off
      // more events.
      g_undoNextAtEnd = false;
      CRhinoDoc& l_doc = p_context.m_doc;
      // The order matters: the ending command's record is closed first, so that Undo has a
      // finished record to roll back. Both answers are printed, which lets a test see which step
      // was refused.
      const bool l_ended = l_doc.EndUndoRecord();
      const bool l_undone = l_doc.Undo(nullptr);
      RhinoApp().Print(L"undo at end: EndUndoRecord %ls, Undo %ls\n", l_ended ? L"true" : L"false",
                       l_undone ? L"true" : L"false");
    }
  }
  void OnAddObject(CRhinoDoc&, CRhinoObject& p_object) override {
    // The serial number ties an object's add, delete and undelete lines together.
    add("add #" + std::to_string(p_object.RuntimeSerialNumber()));
  }
  void OnDeleteObject(CRhinoDoc&, CRhinoObject& p_object) override {
    add("delete #" + std::to_string(p_object.RuntimeSerialNumber()));
  }
  void OnUnDeleteObject(CRhinoDoc&, CRhinoObject& p_object) override {
    add("undelete #" + std::to_string(p_object.RuntimeSerialNumber()));
  }
  void UndoEvent(undo_event p_event, unsigned int p_serial, const CRhinoCommand*) override {
    add("undo-event " + std::to_string(static_cast<int>(p_event)) + " " + std::to_string(p_serial));
  }

 private:
  void add(std::string const& p_line) { watcherLog().push_back(p_line); }
  int a_depth = 0;
};

// Owned by the plug-in: created at the end of a successful OnLoadPlugIn and deleted in
// OnUnloadPlugIn. It stays null when the load is refused or throws.
ProbeWatcher* g_watcher = nullptr;

int ProbePlugIn::OnLoadPlugIn() {
  const char* l_refuse = std::getenv("PF_PROBE_REFUSE");
  // Compares the whole value, so PF_PROBE_REFUSE=0 or an empty value does not refuse. The switches
  // are read before the watcher exists, so a load that stops here leaves nothing to take down.
  if (l_refuse && std::string(l_refuse) == "1") return 0;
  if (l_refuse && std::string(l_refuse) == "alert") {
    RhinoApp().Print(L"The probe's settings are missing.\nPlease install them.\n");
    return 0;
  }
  const char* l_throw = std::getenv("PF_PROBE_THROW_ON_LOAD");
  // Read after the refusals, so a refusal wins when both switches are set.
  if (l_throw && std::string(l_throw) == "1") throw std::runtime_error("probe load failure");
  // Emptied before the watcher is registered, so a second load in the same process starts with no
  // lines from the first.
  watcherLog().clear();
  g_watcher = new ProbeWatcher;
  g_watcher->Register();
  g_watcher->Enable(true);
  return CRhinoUtilityPlugIn::OnLoadPlugIn();
}

void ProbePlugIn::OnUnloadPlugIn() {
  // The null test lets an unload follow a load that never made the watcher, and resetting the
  // pointer below makes a second unload harmless.
  if (g_watcher) {
    // Switched off and unregistered before the delete, so that the host is not left with a pointer
    // to a destroyed watcher.
    g_watcher->Enable(false);
    g_watcher->UnRegister();
    delete g_watcher;
    g_watcher = nullptr;
  }
}

// A command with a fixed name and id.
template <typename Base>
class ProbeCommand : public Base {
 public:
  // Keeps the pointer and not a copy, so the name must outlive the command, as a string literal
  // does. The number must be unique among the probe's commands, because the id is made from it.
  ProbeCommand(const wchar_t* p_name, unsigned char p_id) : a_name(p_name), a_id(commandId(p_id)) {}
  ON_UUID CommandUUID() override { return a_id; }
  const wchar_t* EnglishCommandName() override { return a_name; }

 private:
  const wchar_t* a_name;
  ON_UUID a_id;
};

// PF_Points: points until Enter; options Print (toggle), Mode (list A/B/C), Add (toggle: add a
// point object per point), Reset (plain). Prints every point and option.
class PointsCommand : public ProbeCommand<CRhinoCommand> {
 public:
  PointsCommand() : ProbeCommand(L"PF_Points", 1) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    bool l_print = true;
    bool l_add = false;
    int l_mode = 0;
    for (;;) {
      // A new getter on each pass, so its options are built again from the current values. The
      // variables live outside the loop and carry the choices over.
      CRhinoGetPoint l_get;
      l_get.SetCommandPrompt(L"Point");
      l_get.AcceptNothing(true);
      // l_print goes in twice: as the value to show and as the address where the getter stores a
      // change. No code below needs to copy it.
      l_get.AddCommandOptionToggle(CRhinoCommandOptionName(L"Print"),
                                   CRhinoCommandOptionValue(L"No"),
                                   CRhinoCommandOptionValue(L"Yes"), l_print, &l_print);
      std::vector<CRhinoCommandOptionValue> l_modes = {L"A", L"B", L"C"};
      // The index is kept to recognise this option later; unlike the toggles, a list choice has to
      // be copied out by hand.
      const int l_modeIndex =
          l_get.AddCommandOptionList(CRhinoCommandOptionName(L"Mode"), l_modes, l_mode);
      l_get.AddCommandOptionToggle(CRhinoCommandOptionName(L"Add"), CRhinoCommandOptionValue(L"No"),
                                   CRhinoCommandOptionValue(L"Yes"), l_add, &l_add);
      l_get.AddCommandOption(CRhinoCommandOptionName(L"Reset"));
      switch (l_get.GetPoint()) {
        case CRhinoGet::point: {
          const ON_3dPoint l_point = l_get.Point();
          if (l_print) RhinoApp().Print(L"point %g,%g,%g\n", l_point.x, l_point.y, l_point.z);
          if (l_add) p_context.m_doc.AddPointObject(l_point);
          break;
        }
        case CRhinoGet::option: {
          const CRhinoCommandOption* l_option = l_get.Option();
          if (l_option->m_option_index == l_modeIndex) l_mode = l_option->m_list_option_current;
          // Wrapped in std::wstring to compare the characters; two bare pointers would compare
          // addresses.
          if (std::wstring(l_option->EnglishOptionName()) == L"Reset") {
            l_print = true;
            l_add = false;
            l_mode = 0;
          }
          // Printed after the change or the reset, so the line shows what the next pass will use.
          // Reset gives print=1 add=0 mode=0.
          RhinoApp().Print(L"option %d %ls print=%d add=%d mode=%d\n", l_option->m_option_index,
                           l_option->EnglishOptionName(), l_print ? 1 : 0, l_add ? 1 : 0, l_mode);
          break;
        }
        case CRhinoGet::nothing:
          return success;
        // A miss is reported and the prompt comes again, while results not named here end the
        // command as cancelled.
        case CRhinoGet::miss:
          RhinoApp().Print(L"miss\n");
          break;
        default:
          return cancel;
      }
    }
  }
} g_points;

// PF_Loop: asks a point forever, whatever the answer.
class LoopCommand : public ProbeCommand<CRhinoCommand> {
 public:
  LoopCommand() : ProbeCommand(L"PF_Loop", 2) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    // The result is ignored and the loop has no exit, so the command ends only if GetPoint throws.
    // That makes it a test for input that has run out.
    for (;;) {
      CRhinoGetPoint l_get;
      l_get.SetCommandPrompt(L"Again");
      l_get.GetPoint();
    }
  }
} g_loop;

// PF_Nested "SCRIPT" [Echo=No]: runs the script and prints what RunScript returned.
class NestedCommand : public ProbeCommand<CRhinoScriptCommand> {
 public:
  // Built on CRhinoScriptCommand, where PF_PlainScript uses the plain base; together they show
  // both outcomes of RunScript.
  NestedCommand() : ProbeCommand(L"PF_Nested", 3) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    bool l_echo = true;
    for (;;) {
      CRhinoGetString l_get;
      l_get.SetCommandPrompt(L"Script");
      l_get.AddCommandOptionToggle(CRhinoCommandOptionName(L"Echo"),
                                   CRhinoCommandOptionValue(L"No"),
                                   CRhinoCommandOptionValue(L"Yes"), l_echo, &l_echo);
      switch (l_get.GetString()) {
        case CRhinoGet::option:
          // The toggle has already stored the new value in l_echo, so asking again is enough.
          // Inside the switch, continue goes to the for loop.
          continue;
        case CRhinoGet::string: {
          const bool l_ok = RhinoApp().RunScript(l_get.String(), l_echo ? 1 : 0);
          RhinoApp().Print("RunScript %s\n", l_ok ? "true" : "false");
          // The command succeeds even when RunScript returned false; the printed line is where a
          // test sees the difference.
          return success;
        }
        default:
          return cancel;
      }
    }
  }
} g_nested;

// PF_Throw: an exception escapes.
class ThrowCommand : public ProbeCommand<CRhinoCommand> {
 public:
  ThrowCommand() : ProbeCommand(L"PF_Throw", 4) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    throw std::runtime_error("probe failure");
  }
} g_throw;

// PF_AddPoints N: adds N point objects at (i, 0, 0).
class AddPointsCommand : public ProbeCommand<CRhinoCommand> {
 public:
  AddPointsCommand() : ProbeCommand(L"PF_AddPoints", 5) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoGetNumber l_get;
    l_get.SetCommandPrompt(L"Count");
    // Negative counts are kept out here. Zero is allowed, adds no points and ends in success.
    l_get.SetLowerLimit(0);
    if (l_get.GetNumber() != CRhinoGet::number) return cancel;
    // Cuts the fraction off, so 2.7 adds two points, at x = 0 and x = 1.
    const int l_count = static_cast<int>(l_get.Number());
    // Stops at the first point that cannot be added; the command does not take back those added
    // before it.
    for (int l_i = 0; l_i < l_count; ++l_i)
      if (!p_context.m_doc.AddPointObject(ON_3dPoint(l_i, 0, 0))) return failure;
    return success;
  }
} g_addPoints;

// PF_Number: a number within [0, 100], default 5.
class NumberCommand : public ProbeCommand<CRhinoCommand> {
 public:
  NumberCommand() : ProbeCommand(L"PF_Number", 6) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    CRhinoGetNumber l_get;
    l_get.SetCommandPrompt(L"Number");
    l_get.SetDefaultNumber(5);
    l_get.SetLowerLimit(0);
    l_get.SetUpperLimit(100);
    const CRhinoGet::result l_result = l_get.GetNumber();
    // Two enums share the word: CRhinoGet::nothing is the getter's result, and the bare nothing is
    // the command's. Enter may thus be told apart from a cancel.
    if (l_result != CRhinoGet::number) return l_result == CRhinoGet::nothing ? nothing : cancel;
    RhinoApp().Print(L"number %g\n", l_get.Number());
    return success;
  }
} g_number;

// PF_String: a string, default "dflt"; PF_RhinoString: RhinoGetString, Enter not accepted as
// nothing.
class StringCommand : public ProbeCommand<CRhinoCommand> {
 public:
  StringCommand() : ProbeCommand(L"PF_String", 7) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    CRhinoGetString l_get;
    l_get.SetCommandPrompt(L"Text");
    l_get.SetDefaultString(L"dflt");
    l_get.AddCommandOption(CRhinoCommandOptionName(L"Opt"));
    const CRhinoGet::result l_result = l_get.GetString();
    // An option ends this command without asking again, so one token is enough to test it.
    if (l_result == CRhinoGet::option) {
      RhinoApp().Print(L"option Opt\n");
      return success;
    }
    if (l_result != CRhinoGet::string) return cancel;
    RhinoApp().Print(L"string \"%ls\"\n", l_get.String());
    return success;
  }
} g_string;

class RhinoStringCommand : public ProbeCommand<CRhinoCommand> {
 public:
  RhinoStringCommand() : ProbeCommand(L"PF_RhinoString", 8) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    ON_wString l_text;
    const CRhinoCommand::result l_result = RhinoGetString(L"Name", false, l_text);
    // The text is printed on success alone, and the helper's result is passed on unchanged, so a
    // test can see how it answers Enter and cancel.
    if (l_result == success) RhinoApp().Print(L"string \"%ls\"\n", l_text.Array());
    return l_result;
  }
} g_rhinoString;

// PF_Pick: objects (one or more, Enter ends), printed by serial.
class PickCommand : public ProbeCommand<CRhinoCommand> {
 public:
  PickCommand() : ProbeCommand(L"PF_Pick", 9) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    CRhinoGetObject l_get;
    l_get.SetCommandPrompt(L"Objects");
    l_get.EnablePreSelect(true);
    // The 1 is the least number of objects; the 0 sets no upper limit, so picking goes on until
    // Enter.
    if (l_get.GetObjects(1, 0) != CRhinoGet::object) return cancel;
    for (int l_i = 0; l_i < l_get.ObjectCount(); ++l_i)
      RhinoApp().Print(L"picked #%u\n", l_get.Object(l_i).Object()->RuntimeSerialNumber());
    return success;
  }
} g_pick;

// PF_Mode: prints whether the run is interactive.
class ModeCommand : public ProbeCommand<CRhinoCommand> {
 public:
  ModeCommand() : ProbeCommand(L"PF_Mode", 10) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    RhinoApp().Print(L"interactive %ls\n", p_context.IsInteractive() ? L"true" : L"false");
    return success;
  }
} g_mode;

// PF_Mouse: a point getter that prints its mouse moves and dynamic draws.
class MouseGetter : public CRhinoGetPoint {
 public:
  // Moves that come without a window position print -1,-1, which keeps the line's form the same
  // for both cases.
  void OnMouseMove(CRhinoViewport&, unsigned int, const ON_3dPoint& p_point,
                   const pf::WindowPoint* p_window) override {
    RhinoApp().Print(L"move %g,%g,%g window %d,%d\n", p_point.x, p_point.y, p_point.z,
                     p_window ? p_window->x : -1, p_window ? p_window->y : -1);
  }
  // The base version is not called, so this prints the point and draws nothing.
  void DynamicDraw(void*, CRhinoViewport&, const ON_3dPoint& p_point) override {
    RhinoApp().Print(L"draw %g,%g,%g\n", p_point.x, p_point.y, p_point.z);
  }
};

class MouseCommand : public ProbeCommand<CRhinoCommand> {
 public:
  MouseCommand() : ProbeCommand(L"PF_Mouse", 11) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    MouseGetter l_get;
    l_get.SetCommandPrompt(L"Mouse point");
    // Lets a typed number end GetPoint with a result of its own, which is handled before the point
    // below.
    l_get.AcceptNumber(true, false);
    const CRhinoGet::result l_result = l_get.GetPoint();
    if (l_result == CRhinoGet::number) {
      RhinoApp().Print(L"number %g\n", l_get.Number());
      return success;
    }
    if (l_result != CRhinoGet::point) return cancel;
    const ON_3dPoint l_point = l_get.Point();
    RhinoApp().Print(L"got %g,%g,%g\n", l_point.x, l_point.y, l_point.z);
    return success;
  }
} g_mouse;

// PF_NoUndo: adds a point with undo switched off for the command.
class NoUndoCommand : public ProbeCommand<CRhinoCommand> {
 public:
  // Set once in the constructor, so it holds for every run of this command and leaves the others
  // alone.
  NoUndoCommand() : ProbeCommand(L"PF_NoUndo", 12) { EnableUndo(false); }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    return p_context.m_doc.AddPointObject(ON_3dPoint(0, 0, 0)) ? success : failure;
  }
} g_noUndo;

// PF_UndoNext: the next command is undone by the watcher in its OnEndCommand.
class UndoNextCommand : public ProbeCommand<CRhinoCommand> {
 public:
  UndoNextCommand() : ProbeCommand(L"PF_UndoNext", 13) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    g_undoNextAtEnd = true;
    // Ends without having changed the document; the flag is what this command leaves behind for
    // the watcher.
    return nothing;
  }
} g_undoNext;

// PF_Result N: ends with the result N.
class ResultCommand : public ProbeCommand<CRhinoCommand> {
 public:
  ResultCommand() : ProbeCommand(L"PF_Result", 14) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    CRhinoGetNumber l_get;
    l_get.SetCommandPrompt(L"Result");
    if (l_get.GetNumber() != CRhinoGet::number) return cancel;
    // Cut to a whole number and then cast, so 1 and 1.9 end with the same result.
    return static_cast<CRhinoCommand::result>(static_cast<int>(l_get.Number()));
  }
} g_result;

// PF_Settings [N]: prints the stored value, then stores N (Enter keeps it). The value, its
// text and a byte block live in the command's profile section.
class SettingsCommand : public ProbeCommand<CRhinoCommand> {
 public:
  SettingsCommand() : ProbeCommand(L"PF_Settings", 15) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    // Printed before the prompt, so it shows what LoadProfile restored or the previous run stored,
    // and not the number entered now.
    RhinoApp().Print(L"value %d text \"%ls\" bytes %d loads %d\n", a_value, a_text.Array(),
                     static_cast<int>(a_bytes.size()), g_plugIn.loads());
    CRhinoGetNumber l_get;
    l_get.SetCommandPrompt(L"Value");
    l_get.AcceptNothing(true);
    if (l_get.GetNumber() == CRhinoGet::number) {
      a_value = static_cast<int>(l_get.Number());
      a_text.Format(L"v%d", a_value);
      // Derives text and bytes from the value, so a test can check all three stored forms: 10
      // gives "v10" and three bytes of value 10, since 10 % 7 is 3, while 7 gives an empty block.
      a_bytes.assign(static_cast<std::size_t>(a_value % 7), static_cast<unsigned char>(a_value));
    }
    return success;
  }
  void LoadProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile) override {
    p_profile.LoadProfileInt(p_section, L"value", a_value);
    p_profile.LoadProfileString(p_section, L"text", a_text);
    unsigned char l_buffer[64];
    // Goes in as the room in the buffer and comes back as the number of bytes read. The 64 bytes
    // are ample, since the command stores at most 6.
    unsigned long l_size = sizeof l_buffer;
    // When the block cannot be read, a_bytes keeps what it had.
    if (p_profile.LoadProfileBuffer(p_section, L"bytes", l_buffer, l_size))
      a_bytes.assign(l_buffer, l_buffer + l_size);
  }
  void SaveProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile) override {
    p_profile.SaveProfileInt(p_section, L"value", a_value);
    p_profile.SaveProfileString(p_section, L"text", a_text);
    p_profile.SaveProfileBuffer(p_section, L"bytes", a_bytes.data(),
                                static_cast<unsigned long>(a_bytes.size()));
  }

 private:
  // These live in the one command object and so carry over from run to run; the profile carries
  // them between processes.
  int a_value = 0;
  ON_wString a_text;
  std::vector<unsigned char> a_bytes;
} g_settings;

// PF_Option: an option getter with a toggle and a list; Enter ends.
class OptionCommand : public ProbeCommand<CRhinoCommand> {
 public:
  OptionCommand() : ProbeCommand(L"PF_Option", 16) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    bool l_flag = false;
    // An index into the list below, so the first prompt shows DN_50.
    int l_size = 1;
    for (;;) {
      CRhinoGetOption l_get;
      l_get.SetCommandPrompt(L"Options");
      l_get.AcceptNothing(true);
      l_get.AddCommandOptionToggle(CRhinoCommandOptionName(L"Flag"),
                                   CRhinoCommandOptionValue(L"Off"),
                                   CRhinoCommandOptionValue(L"On"), l_flag, &l_flag);
      std::vector<CRhinoCommandOptionValue> l_sizes = {L"DN_25", L"DN_50", L"NPS_1/2"};
      l_get.AddCommandOptionList(CRhinoCommandOptionName(L"Size"), l_sizes, l_size);
      const CRhinoGet::result l_result = l_get.GetOption();
      if (l_result == CRhinoGet::nothing) return success;
      if (l_result != CRhinoGet::option) return cancel;
      // Tells the two options apart by type, which works because there is one list; PF_Points
      // compares the index instead. The toggle has already written l_flag.
      if (l_get.Option()->m_type == CRhinoCommandOption::list_option)
        l_size = l_get.Option()->m_list_option_current;
      RhinoApp().Print(L"flag %d size %d\n", l_flag ? 1 : 0, l_size);
    }
  }
} g_option;

// PF_PlainScript: a plain (not script) command that tries RunScript, which the host refuses.
class PlainScriptCommand : public ProbeCommand<CRhinoCommand> {
 public:
  PlainScriptCommand() : ProbeCommand(L"PF_PlainScript", 17) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    const bool l_ok = RhinoApp().RunScript(L"-PF_Mode", 1);
    // A refusal shows as false in this line, while the command itself still ends in success.
    RhinoApp().Print("RunScript %s\n", l_ok ? "true" : "false");
    return success;
  }
} g_plainScript;

// PF_Grid: a point getter whose mouse moves replace the point by the nearest whole one; prints
// what dynamic drawing and the result receive.
class GridGetter : public CRhinoGetPoint {
 public:
  void OnMouseMove(CRhinoViewport&, unsigned int, const ON_3dPoint& p_point,
                   const pf::WindowPoint*) override {
    // Rounds each coordinate, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. The draw
    // and got lines then show whether the new point reached them.
    setCurrentPoint(
        ON_3dPoint(std::round(p_point.x), std::round(p_point.y), std::round(p_point.z)));
  }
  void DynamicDraw(void*, CRhinoViewport&, const ON_3dPoint& p_point) override {
    RhinoApp().Print(L"draw %g,%g,%g\n", p_point.x, p_point.y, p_point.z);
  }
};

class GridCommand : public ProbeCommand<CRhinoCommand> {
 public:
  GridCommand() : ProbeCommand(L"PF_Grid", 40) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    GridGetter l_get;
    l_get.SetCommandPrompt(L"Grid point");
    if (l_get.GetPoint() != CRhinoGet::point) return cancel;
    const ON_3dPoint l_point = l_get.Point();
    RhinoApp().Print(L"got %g,%g,%g\n", l_point.x, l_point.y, l_point.z);
    return success;
  }
} g_grid;

// PF_AppSettings: prints the tracking colour, the ortho mode and its angle.
class AppSettingsCommand : public ProbeCommand<CRhinoCommand> {
 public:
  AppSettingsCommand() : ProbeCommand(L"PF_AppSettings", 41) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    const CRhinoAppSettings& l_settings = RhinoApp().AppSettings();
    // Pads the colour to six hex digits, so 0xff prints as 0x0000ff.
    RhinoApp().Print(L"tracking 0x%06x ortho %ls angle %g\n",
                     static_cast<unsigned int>(l_settings.TrackingColor()),
                     l_settings.OrthoMode() ? L"on" : L"off", l_settings.OrthoAngle());
    return success;
  }
} g_appSettings;

// PF_Xform: a transform getter that shows the selected objects (each offered twice to the list,
// printing what AddObject answers) moved from the origin to the pointer, with a rubber line from
// the origin; the origin itself gives no transform. Prints each transform calculated, each
// dynamic draw and the point got.
class TranslateGetter : public CRhinoGetXform {
 public:
  bool CalculateTransform(CRhinoViewport&, const ON_3dPoint& p_point, ON_Xform& p_xform) override {
    // Printed before the origin is turned away, so a refused point leaves a line too.
    RhinoApp().Print(L"calculate %g,%g,%g\n", p_point.x, p_point.y, p_point.z);
    if (p_point == ON_3dPoint(0, 0, 0)) return false;
    // The point serves directly as the move because the base point is the origin: (3,4,0) moves
    // the objects by (3,4,0). Another base point would have to be subtracted here.
    p_xform.Translation(ON_3dVector(p_point));
    return true;
  }
  void DynamicDraw(void* p_dc, CRhinoViewport& p_viewport, const ON_3dPoint& p_point) override {
    RhinoApp().Print(L"draw %g,%g,%g\n", p_point.x, p_point.y, p_point.z);
    // The base class is called after the print, so its own drawing still takes place; PF_Mouse and
    // PF_Grid leave it out.
    CRhinoGetXform::DynamicDraw(p_dc, p_viewport, p_point);
  }
};

class XformCommand : public ProbeCommand<CRhinoCommand> {
 public:
  XformCommand() : ProbeCommand(L"PF_Xform", 87) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoXformObjectList l_list;
    CRhinoObjectIterator l_it(p_context.m_doc);
    l_it.EnableSelectedFilter(true);
    for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next()) {
      // The first call gets a statement of its own because C++ does not fix the order in which
      // arguments are evaluated. With both calls inside Print, the two answers could change
      // places.
      const int l_first = l_list.AddObject(l_object);
      RhinoApp().Print(L"added %d %d\n", l_first, l_list.AddObject(l_object));
    }
    TranslateGetter l_get;
    l_get.SetCommandPrompt(L"Target");
    l_get.SetBasePoint(ON_3dPoint(0, 0, 0));
    l_get.DrawLineFromPoint(ON_3dPoint(0, 0, 0));
    // Appended once the loop has filled the list, and before GetXform, which needs the objects to
    // show them moving.
    l_get.AppendObjects(l_list);
    if (l_get.GetXform() != CRhinoGet::point) return cancel;
    const ON_3dPoint l_point = l_get.Point();
    // HasXform is printed as 1 or 0 beside the point, so a test can tell a pick at the origin,
    // which gives no transform, from one elsewhere.
    RhinoApp().Print(L"got %g,%g,%g transform %d\n", l_point.x, l_point.y, l_point.z,
                     l_get.HasXform() ? 1 : 0);
    return success;
  }
} g_xform;

}  // namespace

// Name, id and version repeat what ProbePlugIn returns from its methods; keep the two in step.
PF_PLUGIN_EXPORTS(L"Probe", L"5F0B3E11-7A2C-4D8E-9B01-2C3344556601", "1.0", L"Tubewright test team")

extern "C" {
// The watcher's lines, one per line; cleared by pf_probe_clear.
const char* pf_probe_watcher_text() {
  // Rebuilds the shared string on each call, so a pointer returned earlier is no longer valid.
  // Callers who need the text longer must copy it.
  g_watcherText.clear();
  for (auto const& l_line : watcherLog()) g_watcherText += l_line + "\n";
  return g_watcherText.c_str();
}
// Empties the log but not g_watcherText, so text already handed out stays readable until the next
// call for it.
void pf_probe_clear() { watcherLog().clear(); }
}
