/*
 * Keeps the list of commands and runs them one at a time or nested. A command enters the list in
 * its constructor and leaves it in its destructor, and findCommand walks that list by name.
 * runCommandLoop puts the command on a stack, fires the begin event, runs it, turns exceptions
 * into a result, fires the end event and unwinds the stack. All of it shares one HostState, whose
 * session may be null, in which case nothing is recorded.
 */
#include <platform/host/command.h>

#include "hooks.h"
#include "host_state.h"

#include <platform/host/doc.h>
#include <platform/host/events.h>
#include <platform/host/plugin.h>
#include <platform/on/string.h>

#include <algorithm>
#include <iostream>

namespace pf {

HostState& HostState::get() {
  // The object is created on first use and never deleted, so commands with static storage can
  // register during static initialization and unregister at exit, whatever the order.
  static HostState* s_state = new HostState;
  return *s_state;
}

void HostState::errorLine(std::string const& p_line) {
  errors.push_back(p_line);
  std::cerr << p_line << std::endl;
}

// Unlike failedCommand, which just marks the current command as failed, this also raises the exit
// status and sets the stop flag.
void HostState::scriptError(std::string const& p_where, std::string const& p_message) {
  errorLine(p_where + ": " + p_message);
  raiseExit(2);
  stop = true;
}

void HostState::failedCommand(std::string const& p_where, std::string const& p_message) {
  errorLine(p_where + ": " + p_message);
  commandFailed = true;
}

void HostState::record(std::string const& p_line, Session::RecordKind p_kind) {
  if (session) session->record(p_line, p_kind);
}

void HostState::message(std::string const& p_line, std::string const& p_reason) {
  if (!session) return;
  session->record(p_line, Session::RecordKind::Message);
  session->setReason(p_reason);
}

void HostState::note(std::string const& p_text) {
  if (session) session->note(p_text);
}

struct CommandAccess {
  static const CRhinoPlugIn* plugIn(const CRhinoCommand& p_command) { return p_command.a_plugIn; }
};

// The list is a copy in registration order, but the pointers are not owned and dangle once a
// command is destroyed.
std::vector<CRhinoCommand*> registeredCommands() {
  std::vector<CRhinoCommand*> l_list;
  for (auto const& l_entry : HostState::get().commands) l_list.push_back(l_entry.command);
  return l_list;
}

// The match ignores case, commands without a name are skipped, and the earliest registered wins
// when two share a name.
CRhinoCommand* findCommand(const std::wstring& p_englishName) {
  for (auto const& l_entry : HostState::get().commands) {
    const wchar_t* l_name = l_entry.command->EnglishCommandName();
    if (l_name && ON_wString(l_name).EqualNoCase(p_englishName.c_str())) return l_entry.command;
  }
  return nullptr;
}

std::string commandLibrary(const CRhinoCommand* p_command) {
  for (auto const& l_entry : HostState::get().commands)
    if (l_entry.command == p_command) return l_entry.library;
  return std::string();
}

std::string resultName(int p_result) {
  switch (p_result) {
    case 0:
      return "success";
    case 1:
      return "cancel";
    case 2:
      return "nothing";
    case 3:
      return "failure";
    case 4:
      return "unknown_command";
    case 5:
      return "cancel_modeless_dialog";
    case 0x0FFFFFFF:
      return "exit_rhino";
    default:
      return std::to_string(p_result);
  }
}

int runCommandLoop(CRhinoCommand& p_command, bool p_scripted) {
  HostState& l_state = HostState::get();
  CRhinoDoc* l_doc = activeDocument();
  const std::string l_name = wideToUtf8(p_command.EnglishCommandName());
  if (!l_doc) {
    l_state.note("no document for " + l_name);
    return CRhinoCommand::failure;
  }
  // The serial number is kept because a new document could be allocated at the old one's address;
  // comparing pointers alone would not notice the change.
  const unsigned int l_docSerial = l_doc->RuntimeSerialNumber();
  const bool l_outermost = l_state.commandStack.empty();
  // The size is read before the push: the outermost command gets level 0, one run from inside it
  // gets 1.
  const int l_level = static_cast<int>(l_state.commandStack.size());
  l_state.commandStack.push_back(&p_command);
  // The fault spans the whole outermost run, so a nested command does not restart the step count.
  if (l_outermost && l_state.fileFault) {
    l_state.fileFaultRunning = true;
    l_state.fileSteps = 0;
  }
  l_state.commandScripted.push_back(p_scripted);
  // An inner command starts with no ended input of its own; the outer command's value is put back
  // at the end.
  std::string const l_outerEnded = l_state.inputEnded;
  l_state.inputEnded.clear();
  Session* l_session = l_state.session;
  const int l_savedLevel = l_session ? l_session->level() : 0;
  if (l_session) l_session->setLevel(l_level);
  l_state.record("begin " + l_name + (p_scripted ? " scripted" : " interactive"));

  CRhinoCommandContext l_context(
      *l_doc, &p_command,
      p_scripted ? CRhinoCommandContext::script_ui : CRhinoCommandContext::interactive_ui);
  unsigned int l_record = 0;
  // Zero means no record was opened. Nested commands open none, so their changes fall into the
  // outermost command's record.
  if (l_outermost && p_command.UndoEnabled() && l_doc->UndoRecordingIsEnabled())
    l_record = l_doc->BeginUndoRecord(p_command.EnglishCommandName(), &p_command);

  Events::beginCommand(p_command, l_context);
  int l_result = CRhinoCommand::failure;
  try {
    // The hook object lives inside the try block, so it is destroyed before a handler runs.
    HookedRun const l_hooked(p_command);
    l_result = l_hooked.result(p_command.RunCommand(l_context));
  } catch (InputExhausted const&) {
    // This stays a cancel only if inputEnded is empty; otherwise the check below makes it a
    // failure.
    l_result = CRhinoCommand::cancel;
  } catch (std::exception const& l_error) {
    reportHostError("RunCommand " + l_name, l_error.what());
    l_result = CRhinoCommand::failure;
  } catch (...) {
    reportHostError("RunCommand " + l_name, "unknown exception");
    l_result = CRhinoCommand::failure;
  }
  // The script's input ended it: whatever it answered, it did not do what it was asked.
  if (!l_state.inputEnded.empty()) {
    l_result = CRhinoCommand::failure;
    if (l_session) l_session->setReason(l_state.inputEnded);
  }
  // The command may have replaced the document (New, Open): the end event and the record go
  // to the one it ran on only while that one is still the active document.
  CRhinoDoc* l_after = activeDocument();
  const bool l_sameDocument = l_after == l_doc && l_after->RuntimeSerialNumber() == l_docSerial;
  if (l_sameDocument)
    Events::endCommand(p_command, l_context, static_cast<CRhinoCommand::result>(l_result));
  else if (l_after) {
    CRhinoCommandContext l_endContext(*l_after, &p_command, l_context.m_style);
    Events::endCommand(p_command, l_endContext, static_cast<CRhinoCommand::result>(l_result));
  }
  // Closing comes after the end event, so changes made by its watchers still join the record. The
  // command may already have closed it.
  if (l_record && l_sameDocument && l_doc->CurrentUndoRecord()) l_doc->EndUndoRecord(l_record);

  l_state.record("end " + l_name + " " + resultName(l_result));
  // Outcomes are added on completion, so an inner command at level 1 comes before its outer one at
  // level 0.
  l_state.outcomes.push_back(CommandOutcome{p_command.EnglishCommandName(), l_result, l_level});
  l_state.commandStack.pop_back();
  if (l_outermost && l_state.fileFaultRunning) {
    // The fault is used up by one outermost run. One set during a run that began without it stays
    // for the next.
    l_state.fileFault = 0;
    l_state.fileFaultRunning = false;
  }
  l_state.commandScripted.pop_back();
  if (l_level > 0) l_state.inputEnded = l_outerEnded;
  if (l_session) l_session->setLevel(l_savedLevel);
  return l_result;
}

}  // namespace pf

// Repeating and test commands mean nothing to a headless host.
CRhinoCommand::CRhinoCommand(bool p_transparent, bool, const CRhinoPlugIn* p_plugIn, bool)
    : a_transparent(p_transparent), a_plugIn(p_plugIn) {
  pf::HostState& l_state = pf::HostState::get();
  // The derived class is not built yet, so the entry stores just the address and the library being
  // loaded; names are asked for at lookup.
  l_state.commands.push_back({this, l_state.loadingLibrary});
}

CRhinoCommand::~CRhinoCommand() {
  auto& l_commands = pf::HostState::get().commands;
  l_commands.erase(std::remove_if(l_commands.begin(), l_commands.end(),
                                  [this](auto const& p_entry) { return p_entry.command == this; }),
                   l_commands.end());
}

void CRhinoCommand::LoadProfile(const wchar_t*, CRhinoProfileContext&) {}
void CRhinoCommand::SaveProfile(const wchar_t*, CRhinoProfileContext&) {}
void CRhinoCommand::DoHelp() {}
bool CRhinoCommand::ContextHelpURL(ON_wString&) const { return false; }

const wchar_t* CRhinoCommand::EnglishCommandName() const {
  // Forwards to the non-const overload. That one must not call back here, or the two would recurse
  // without end.
  return const_cast<CRhinoCommand*>(this)->EnglishCommandName();
}

const wchar_t* CRhinoCommand::LocalCommandName() const { return EnglishCommandName(); }

ON_UUID CRhinoCommand::CommandUUID() const {
  return const_cast<CRhinoCommand*>(this)->CommandUUID();
}

// A plug-in given at construction wins; otherwise it is the first one registered from the library
// that was loading when the command was constructed.
const CRhinoPlugIn* CRhinoCommand::PlugIn() const {
  if (a_plugIn) return a_plugIn;
  const std::string l_library = pf::commandLibrary(this);
  if (l_library.empty()) return nullptr;
  for (auto const& l_entry : pf::HostState::get().plugIns)
    if (l_entry.library == l_library) return l_entry.plugIn;
  return nullptr;
}
