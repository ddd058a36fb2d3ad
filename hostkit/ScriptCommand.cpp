#include "hostkit/ScriptCommand.h"

#include "common/core/TW_error.h"
#include "hostkit/App.h"
#include "hostkit/CommandImpl.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"

#include <algorithm>
#include <set>

namespace hostkit {

namespace {
std::list<ScriptCommand*>& requiredCommands() {
  static std::list<ScriptCommand*>* l_list = new std::list<ScriptCommand*>;
  return *l_list;
}
}  // namespace

std::list<ScriptCommand*>& ScriptCommand::a_RequiredCommands = requiredCommands();
ScriptCommand* ScriptCommand::a_RunPostedCommands = nullptr;

ScriptCommand::ScriptCommand(ON_UUID const& p_id, wchar_t const* p_englishName,
                             CRhinoPlugIn const* p_plugIn)
    : Command(new CommandImpl<CRhinoScriptCommand>(this, p_id, p_englishName, p_plugIn)) {}

ScriptCommand::~ScriptCommand() = default;

void ScriptCommand::Add_RequiredCommand(ScriptCommand* p) {
  TW_ASSERT(p);
  std::list<ScriptCommand*>& l_list = requiredCommands();
  if (std::find(l_list.begin(), l_list.end(), p) != l_list.end()) return;
  l_list.push_back(p);
  std::wstring l_text = std::wstring(L"The command '") + p->name() +
                        L"' has been posted.\nIt will be executed before next execution of a "
                        L"Tubewright command.\n\nYou can run it directly";
  if (a_RunPostedCommands)
    l_text += std::wstring(L" or run '") + a_RunPostedCommands->name() + L"'";
  l_text += L".";
  alert(l_text.c_str());
}

bool ScriptCommand::Has_RequiredCommand() { return !requiredCommands().empty(); }

void ScriptCommand::Clear_RequiredCommands() { requiredCommands().clear(); }

namespace {
// Puts the undo recording state back on every way out of the posted commands.
class RecordingRestorer {
 public:
  RecordingRestorer(Doc& p_doc, bool p_state) : a_doc(p_doc), a_state(p_state) {}
  ~RecordingRestorer() {
    try {
      a_doc.enableUndoRecording(a_state);
    } catch (...) {
    }
  }

 private:
  Doc& a_doc;
  bool a_state;
};
}  // namespace

void ScriptCommand::preRun(bool p_scripted) {
  std::list<ScriptCommand*>& l_list = requiredCommands();
  if (l_list.empty()) return;
  Doc& l_doc = get_doc();
  try {
    bool const l_recording = l_doc.enableUndoRecording(false);
    RecordingRestorer l_restorer(l_doc, l_recording);
    l_doc.clearUndoRecords();
    // Each command runs once per pass, taken out of the list first: one that posts itself
    // again while it runs (a retry) stays posted for the next command.
    std::set<ScriptCommand*> l_ran;
    for (;;) {
      auto const l_next = std::find_if(l_list.begin(), l_list.end(),
                                       [&l_ran](ScriptCommand* p) { return !l_ran.count(p); });
      if (l_next == l_list.end()) break;
      ScriptCommand* const l_command = *l_next;
      l_ran.insert(l_command);
      l_list.erase(l_next);
      if (l_command == this) continue;
      l_command->set_doc(get_doc_ptr());
      RhinoApp().SetStatusBarMessagePane(
          (std::wstring(L"Running '") + l_command->name() + L"'...").c_str());
      try {
        l_command->run(p_scripted);
      } catch (CommandException const&) {
      } catch (...) {
        // A failure that ends this command leaves the failed one posted, first.
        if (std::find(l_list.begin(), l_list.end(), l_command) == l_list.end())
          l_list.push_front(l_command);
        throw;
      }
      RhinoApp().SetStatusBarMessagePane(L"");
    }
  } catch (...) {
    // What a posted command changed was not recorded either: the failure it ends this command
    // with must not try to undo it.
    l_doc.init_hasChanged();
    throw;
  }
  // What the posted commands changed is recorded nowhere: a failure of this command must not
  // try to undo it.
  l_doc.init_hasChanged();
}

void ScriptCommand::RunCommand(std::wstring const& p_command, bool p_dashed, bool p_alertFailure) {
  std::wstring const l_script = (p_dashed ? L"-_" : L"_") + p_command;
  try {
    App().runScript(l_script, 1);
  } catch (...) {
    int const l_line = __LINE__;
    if (!p_alertFailure) throw;
    // The refused script too is reported as an unknown exception.
    alert(unknownFailureText(__FILE__, l_line).c_str());
  }
}

void ScriptCommand::Run_delete() { RunCommand(L"Delete", true, true); }

}  // namespace hostkit
