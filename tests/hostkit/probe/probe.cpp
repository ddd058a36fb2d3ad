// The hostkit probe plug-in. Every command derives from hostkit::ScriptCommand and reads its
// mode from the script as bare words:
//   HKP_End MODE CHANGE      ends as MODE (normal, modfail, status1, status2, status3,
//                            status7, script, assert, std, other); CHANGE: change or keep
//   HKP_Post NAME... _Enter  posts HKP_Posted1, HKP_Posted2, HKP_PostedThrow,
//                            HKP_PostedCancel or HKP_RunPosted (1, 2, throw, cancel, run)
//   HKP_RunPosted            runs nothing itself (the posted commands run in its pre-run)
//   HKP_Script MODE          delete, ok, refusedAlert, refusedThrow, undashed
//   HKP_Alert MODE           wide, narrow, hidable
//   HKP_Settings [N]         prints its settings, then takes new ones from N (Enter keeps)
//   HKP_Layer                whether the current layer is a piping layer (made so)
// The plug-in keeps the silenced alerts in its profile entry "DisabledAlerts", and its watcher
// rolls back every command that changed the document and then failed.
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "hostkit/App.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"
#include "hostkit/ProfileContext.h"
#include "hostkit/ScriptCommand.h"
#include "hostkit/alert.h"

#include <platform/rhino.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The same id stands as text in PF_PLUGIN_EXPORTS at the end, ending in 3D4455667701, and the two
// have to agree.
constexpr ON_UUID g_plugInId = {
    0x6A1C4F22, 0x8B3D, 0x4E9F, {0xAC, 0x12, 0x3D, 0x44, 0x55, 0x66, 0x77, 0x01}};

// Builds the id of a command from a common stem and one number in the last byte: commandId(12)
// ends in 0x78, 0x0C. Each command needs a number of its own, and 1 to 12 are taken.
ON_UUID commandId(unsigned char p_n) {
  ON_UUID l_id = {0x6A1C4F22, 0x8B3D, 0x4E9F, {0xAC, 0x12, 0x3D, 0x44, 0x55, 0x66, 0x78, 0x00}};
  l_id.Data4[7] = p_n;
  return l_id;
}

// The next bare word of the script; empty at Enter or the end of input.
std::wstring word(wchar_t const* p_prompt) {
  CRhinoGetString l_get;
  l_get.SetCommandPrompt(p_prompt);
  // Lets Enter end the prompt without a string, so that it can close a list of words.
  l_get.AcceptNothing(true);
  // Anything but a string, a cancel included, becomes an empty word. The loop in HKP_Post ends on
  // it, and HKP_Settings takes it to mean that the values stay.
  if (l_get.GetString() != CRhinoGet::string) return std::wstring();
  return l_get.String() ? l_get.String() : L"";
}

// The text goes in as an argument and not as the format, so a percent sign in it is printed as it
// is.
void print(std::wstring const& p_text) { RhinoApp().Print(L"%ls\n", p_text.c_str()); }

// Also false when there is no active document, so "off" in a printed line can have either cause.
bool recordingEnabled() {
  CRhinoDoc* l_doc = RhinoApp().ActiveDoc();
  return l_doc && l_doc->UndoRecordingIsEnabled();
}

// The silenced alerts, kept as the plug-in shell keeps them.
class ProbePlugIn : public CRhinoUtilityPlugIn {
 public:
  wchar_t const* PlugInName() const override { return L"HostkitProbe"; }
  ON_UUID PlugInID() const override { return g_plugInId; }
  wchar_t const* PlugInVersion() const override { return L"1.0"; }
  int OnLoadPlugIn() override;
  void OnUnloadPlugIn() override;
  // Reads what SaveProfile stored. A profile without the entry, such as the one of a first start,
  // is no error: the exception is swallowed and the list stays empty.
  void LoadProfile(wchar_t const* p_section, CRhinoProfileContext& p_profile) override {
    hostkit::ProfileContext l_context(p_profile, p_section);
    std::wstring l_list;
    try {
      l_context.load(L"DisabledAlerts", l_list);
    } catch (hostkit::MissingProfileEntry const&) {
    }
    // Called whether or not the entry was found, so the silenced alerts are set from this profile
    // in both cases.
    hostkit::HidableAlert::Split(l_list);
  }
  void SaveProfile(wchar_t const* p_section, CRhinoProfileContext& p_profile) override {
    hostkit::ProfileContext l_context(p_profile, p_section);
    // Concat writes the list in the form that Split takes apart again on loading, and both use the
    // same entry name.
    l_context.save(L"DisabledAlerts", hostkit::HidableAlert::Concat());
  }
} g_plugIn;

// Rolls back a command that changed the document and then failed, when it ends.
class RollbackWatcher : public CRhinoEventWatcher {
 public:
  // Runs as each command ends and acts only on those that changed the document and then failed.
  // The undo goes to the document of the command's own context, not to whichever is active.
  void OnEndCommand(CRhinoCommand const& p_command, CRhinoCommandContext const& p_context,
                    CRhinoCommand::result) override {
    if (!hostkit::Command::HasChangedThenFailed(&p_command)) return;
    try {
      hostkit::Doc(p_context.m_doc).undo();
      print(std::wstring(L"rolled back ") + p_command.EnglishCommandName());
    } catch (TW_error::TW_Exception const& l_e) {
      // The host calls this method, so a refused undo is printed and not passed on. The posted
      // tests look for this line to make sure that no needless rollback was tried.
      print(L"rollback refused: " + l_e.expression());
    }
  }
} g_watcher;

std::unique_ptr<hostkit::HidableAlert> g_hidable;

// Defined outside the class because it uses the watcher and the alert, which are declared after
// it.
int ProbePlugIn::OnLoadPlugIn() {
  g_hidable.reset();
  g_watcher.Register();
  // Registering makes the watcher known to the host, but it is notified only while it is enabled.
  g_watcher.Enable();
  return 1;
}

// The alert is destroyed and the watcher withdrawn while the plug-in is still loaded, so the host
// keeps no watcher whose code is about to go.
void ProbePlugIn::OnUnloadPlugIn() {
  g_hidable.reset();
  g_watcher.UnRegister();
}

// ---- HKP_End ----

class EndCommand : public hostkit::ScriptCommand {
 public:
  EndCommand() : ScriptCommand(commandId(1), L"HKP_End") {}

 protected:
  // Both words are read first, so the second is consumed whatever the mode. The change is made
  // before the mode is looked at, which lets every failing mode be combined with a changed
  // document.
  void run(bool) override {
    std::wstring const l_mode = word(L"Mode");
    std::wstring const l_change = word(L"Change");
    hostkit::Doc& l_doc = get_doc();
    if (l_change == L"change") l_doc.addPoint(ON_3dPoint(1, 2, 3));
    if (l_mode == L"normal") return;
    if (l_mode == L"modfail") {
      if (l_change == L"change") {
        // Replacing an object that is no longer live: the host refuses.
        CRhinoObject const* l_point = l_doc.addPoint(ON_3dPoint(4, 5, 6));
        // The object is deleted right after it was added, which leaves a pointer to an object that
        // is no longer live for the replace below.
        l_doc.deleteObject(l_point);
        CRhinoPointObject* l_new = new CRhinoPointObject;
        try {
          l_doc.replace(l_point, l_new);
        } catch (...) {
          // The replacement still belongs to this method when replace throws, so it is freed here
          // before the exception travels on.
          delete l_new;
          throw;
        }
      }
      // With "keep" there is no object to refuse, so the failure is thrown directly with a nil id.
      throw hostkit::Doc::ModificationFailure{0, ON_nil_uuid};
    }
    // The rest of the word after its six letters is the result: "status7" gives 7. Without digits
    // std::stoi throws, and the command ends by that exception.
    if (l_mode.rfind(L"status", 0) == 0)
      throw hostkit::CommandException(std::stoi(l_mode.substr(6)));
    if (l_mode == L"script") {
      // Drawing is switched off before the script fails and this method does not switch it on
      // again, so the command ends with drawing still off.
      l_doc.enableDrawing(false);
      RunCommand(L"HKP_NoSuchCommand", true, false);
    }
    // The mode is "assert" at this point and cannot be empty, so the assertion fails each time.
    if (l_mode == L"assert") TW_ASSERT(l_mode.empty());
    if (l_mode == L"std") throw std::runtime_error("probe failure");
    // An int belongs to no exception class, so only a handler for everything can catch it.
    if (l_mode == L"other") throw 42;
    print(L"unknown mode " + l_mode);
  }
} g_end;

// ---- Posted commands ----

class PostedCommand : public hostkit::ScriptCommand {
 public:
  // One class serves all posted commands. The ending picks how run finishes, which lets the tests
  // compare how the pass treats each outcome.
  PostedCommand(unsigned char p_n, wchar_t const* p_name, int p_ending)
      : ScriptCommand(commandId(p_n), p_name), a_ending(p_ending) {}

 protected:
  // The point and the printed line come before any failure, so the tests can count an attempt that
  // fails. The x coordinate is the ending, which gives HKP_PostedAgain the point (3, 0, 0).
  void run(bool p_scripted) override {
    get_doc().addPoint(ON_3dPoint(a_ending, 0, 0));
    print(std::wstring(name()) + L" recording " + (recordingEnabled() ? L"on" : L"off") +
          (p_scripted ? L" scripted" : L" interactive"));
    // A standard exception stops the whole pass and keeps the command posted, whereas the
    // CommandException of the next line only drops it.
    if (a_ending == 1) throw std::runtime_error("posted failure");
    if (a_ending == 2) throw hostkit::CommandException(1);
    if (a_ending == 3) {
      // Posting has to come before the throw. The entry then survives the failure and waits for
      // the next command.
      Add_RequiredCommand(this);
      throw hostkit::CommandException(3);
    }
  }

 private:
  int a_ending;  // 0 normal, 1 throws, 2 cancels, 3 posts itself again and fails
};

// These objects are global because the list of posted commands is handed their addresses and uses
// them when a later command starts.
PostedCommand g_posted1(2, L"HKP_Posted1", 0);
PostedCommand g_posted2(3, L"HKP_Posted2", 0);
PostedCommand g_postedThrow(4, L"HKP_PostedThrow", 1);
PostedCommand g_postedCancel(5, L"HKP_PostedCancel", 2);
// Its number is 12 because 6 to 11 belong to the commands further down.
PostedCommand g_postedAgain(12, L"HKP_PostedAgain", 3);

class RunPostedCommand : public hostkit::ScriptCommand {
 public:
  // Makes itself known through a static member of the base, and the posting message can then name
  // it as a way to run the list. A second instance would not replace the first.
  RunPostedCommand() : ScriptCommand(commandId(6), L"HKP_RunPosted") {
    if (!a_RunPostedCommands) a_RunPostedCommands = this;
  }
  ~RunPostedCommand() override {
    // Clears the static pointer only if it refers to this object, so no pointer to a destroyed
    // command remains and another instance's entry is left alone.
    if (a_RunPostedCommands == this) a_RunPostedCommands = nullptr;
  }

 protected:
  // By the time this runs the posted commands are done. The line is missing from the output when
  // one of them stopped the pass.
  void run(bool) override { print(L"HKP_RunPosted ran"); }
} g_runPosted;

class PostCommand : public hostkit::ScriptCommand {
 public:
  PostCommand() : ScriptCommand(commandId(7), L"HKP_Post") {}

 protected:
  void run(bool) override {
    // Reads words until the first empty one, so one call can post several commands in the given
    // order. A word that matches none of the comparisons is skipped.
    for (std::wstring l_word = word(L"Command"); !l_word.empty(); l_word = word(L"Command")) {
      if (l_word == L"1") Add_RequiredCommand(&g_posted1);
      if (l_word == L"2") Add_RequiredCommand(&g_posted2);
      if (l_word == L"throw") Add_RequiredCommand(&g_postedThrow);
      if (l_word == L"cancel") Add_RequiredCommand(&g_postedCancel);
      if (l_word == L"again") Add_RequiredCommand(&g_postedAgain);
      if (l_word == L"run") Add_RequiredCommand(&g_runPosted);
      // Passes a null pointer on purpose. Add_RequiredCommand asserts on it, so this call never
      // gets to the line that prints the result.
      if (l_word == L"null") Add_RequiredCommand(nullptr);
    }
    print(std::wstring(L"posted ") + (Has_RequiredCommand() ? L"yes" : L"no"));
  }
} g_post;

// ---- Scripts ----

void innerBuild() {
  try {
    // The command name does not exist, so the host refuses the script and the error raised here is
    // the one that collects context on its way out.
    hostkit::App().runScript(L"-_HKP_NoSuchCommand 1,2,3", 1);
  } catch (hostkit::App::ScriptError& l_error) {
    boost::property_tree::wptree l_data;
    l_data.put(L"cylinder.radius", L"5");
    l_error.add_context(L"create-pipe", l_data);
    // Rethrows the same object, since it was caught by non-const reference, and the context just
    // added goes with it.
    throw;
  }
}

class ScriptCommandProbe : public hostkit::ScriptCommand {
 public:
  ScriptCommandProbe() : ScriptCommand(commandId(8), L"HKP_Script") {}

 protected:
  void run(bool) override {
    std::wstring const l_mode = word(L"Mode");
    if (l_mode == L"delete") Run_delete();
    // The trailing _Enter answers the prompt of HKP_Settings with nothing, so that command prints
    // its values and keeps them.
    if (l_mode == L"ok") RunCommand(L"HKP_Settings _Enter", true, false);
    if (l_mode == L"undashed") RunCommand(L"HKP_NoSuchCommand", false, true);
    if (l_mode == L"refusedAlert") RunCommand(L"HKP_NoSuchCommand", true, true);
    if (l_mode == L"refusedThrow") {
      try {
        innerBuild();
      } catch (hostkit::App::ScriptError const& l_error) {
        // The error is caught as const here, so the outer context goes onto a copy and the copy is
        // thrown. It then carries "create-pipe" from innerBuild and "create-pipeline" from this
        // level.
        hostkit::App::ScriptError l_copy(l_error);
        l_copy.add_context(L"create-pipeline", boost::property_tree::wptree());
        throw l_copy;
      }
    }
    // Printed only when the chosen mode came back without an exception, which tells a refusal that
    // was merely announced from one that was thrown.
    print(L"script " + l_mode + L" returned");
  }
} g_script;

// ---- Alerts ----

// Built on first use after each load, destroyed at unload.

hostkit::HidableAlert& hidable() {
  // Built on demand and not as a global object, because its lifetime has to follow the loading and
  // unloading of the plug-in.
  if (!g_hidable) g_hidable.reset(new hostkit::HidableAlert(L"Probe notice"));
  return *g_hidable;
}

class AlertCommand : public hostkit::ScriptCommand {
 public:
  AlertCommand() : ScriptCommand(commandId(9), L"HKP_Alert") {}

 protected:
  void run(bool) override {
    std::wstring const l_mode = word(L"Mode");
    // The second character lies beyond U+FFFF, so it takes two units where wchar_t has 16 bits and
    // shows whether pairs survive the conversion.
    if (l_mode == L"wide") hostkit::alert(L"Wide message \u00e9\U0001F600");
    // A lone 0xE9 byte is not valid UTF-8, though it is an accented e in Windows-1252, so this
    // checks how the narrow overload treats text outside ASCII.
    if (l_mode == L"narrow") hostkit::alert("Narrow message \xE9");
    if (l_mode == L"hidable") {
      hidable().show();
      // Asked after show, so it reports the choice the user has just made in the dialog.
      print(std::wstring(L"hidden ") + (hidable().hidden() ? L"yes" : L"no"));
    }
  }
} g_alert;

// ---- Settings ----

class SettingsCommand : public hostkit::ScriptCommand {
 public:
  SettingsCommand() : ScriptCommand(commandId(10), L"HKP_Settings") {}

 protected:
  // The current values are printed before new ones are taken, so a run shows what the profile or
  // the previous run left behind. With the defaults the double reads 0.250000, as std::to_wstring
  // writes six decimals.
  void run(bool) override {
    print(L"int " + std::to_wstring(a_int) + L" bool " + (a_bool ? L"1" : L"0") + L" double " +
          std::to_wstring(a_double) + L" text '" + a_text.Array() + L"' wide '" + a_wide +
          L"' bytes " + std::to_wstring(a_bytes[0]) + L"," + std::to_wstring(a_bytes[1]));
    std::wstring const l_value = word(L"Value");
    if (l_value.empty()) return;
    // A value that is not a number makes std::stoi throw here, before any setting has been
    // changed.
    a_int = std::stoi(l_value);
    a_bool = !a_bool;
    // Dividing by 2.0 keeps the fraction: 5 gives 2.5.
    a_double = a_int / 2.0;
    a_text = (L"text " + l_value).c_str();
    a_wide = L"wide \u00fc\U0001F600 " + l_value;
    // Only the low byte is kept. An input of 255 gives the bytes 255 and 0.
    a_bytes[0] = static_cast<unsigned char>(a_int);
    a_bytes[1] = static_cast<unsigned char>(a_int + 1);
  }

 private:
  // The entry names must match those in save. An entry whose load throws ends the method, so the
  // fields after it keep the values they had.
  void load(hostkit::ProfileContext& p_context) override {
    p_context.load(L"Int", a_int);
    p_context.load(L"Bool", a_bool);
    p_context.load(L"Double", a_double);
    p_context.load(L"Text", a_text);
    std::wstring l_wide;
    p_context.load(L"Wide", l_wide);
    a_wide = l_wide;
    // Starts as the room in the array, 2 bytes, and is handed over together with it.
    unsigned long l_size = sizeof a_bytes;
    p_context.load(L"Bytes", a_bytes, l_size);
  }
  void save(hostkit::ProfileContext& p_context) override {
    p_context.save(L"Int", a_int);
    p_context.save(L"Bool", a_bool);
    p_context.save(L"Double", a_double);
    p_context.save(L"Text", a_text);
    p_context.save(L"Wide", a_wide);
    p_context.save(L"Bytes", a_bytes, sizeof a_bytes);
  }

  // These defaults hold until a profile has been loaded, and a test can tell them from the values
  // that run derives from N.
  int a_int = -1;
  bool a_bool = false;
  double a_double = 0.25;
  ON_wString a_text = L"none";
  std::wstring a_wide = L"none";
  unsigned char a_bytes[2] = {7, 8};
} g_settings;

// ---- Layers ----

class LayerCommand : public hostkit::ScriptCommand {
 public:
  LayerCommand() : ScriptCommand(commandId(11), L"HKP_Layer") {}

 protected:
  void run(bool) override {
    // The question can change the document: where no piping root exists, the call creates one and
    // makes it current, and the answer is then yes.
    bool const l_piping = hostkit::Layer::CurrentIsPiping(get_doc());
    print(std::wstring(L"piping ") + (l_piping ? L"yes" : L"no"));
    // The answer is printed first, so it is visible even when the command ends with result 1.
    if (!l_piping) throw hostkit::CommandException(1);
  }
} g_layer;

}  // namespace

// Name, id and version repeat what the plug-in class returns, so they have to be changed together.
PF_PLUGIN_EXPORTS(L"HostkitProbe", L"6A1C4F22-8B3D-4E9F-AC12-3D4455667701", "1.0",
                  L"Tubewright test team")
