/*
 * Carries a command run from the host's call to the owner's virtual operations and sorts out how
 * it ended. Impl::run gives the owner a new document, marks the run on a stack shared by the
 * commands, and calls preRun, run and postRun in that order; an exception skips the calls that
 * remain. Failures leave it as exceptions, which the adapter's RunCommand turns into result codes,
 * while a flag in the adapter keeps whether the failed run had changed the document.
 */
#include "hostkit/Command.h"

#include "hostkit/App.h"
#include "hostkit/CommandImpl.h"
#include "hostkit/Doc.h"
#include "hostkit/HostUi.h"

#include <platform/afx.h>
#include "hostkit/ProfileContext.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"
#include "tracekit/File.h"

#include <map>
#include <vector>

namespace hostkit {

// The header declares both instantiations extern, so code that uses them links against the
// definitions made here.
template class CommandImpl<CRhinoCommand>;
template class CommandImpl<CRhinoScriptCommand>;

std::wstring const Command::a_CommandHelpUrlPrefix =
    L"https://tubewright.org/trac/Tubewright-UserDoc-en/wiki/Commands/";

namespace {

// The names of the host result codes, built on first use.
std::map<int, std::wstring>& resultNames() {
  // The map is never deleted, so the names stay usable while other statics are destroyed at exit.
  static std::map<int, std::wstring>* l_names = new std::map<int, std::wstring>{
      {0, L"success"},
      {1, L"cancel"},
      {2, L"nothing"},
      {3, L"failure"},
      {4, L"unknown_command"},
      {5, L"cancel_modeless_dialog"},
      {0x0FFFFFFF, L"exit_rhino "},
  };
  return *l_names;
}

// "Status: " and the status name; a trace file that cannot be written is no failure of the run.
void traceStatus(int p_status) {
  try {
    traceFile() << L"Status: " << static_cast<CRhinoCommand::result>(p_status) << L"\n";
  } catch (...) {
  }
}

}  // namespace

// ---- Command ----

Command::Command(ON_UUID const& p_id, wchar_t const* p_englishName)
    : a_Impl(new CommandImpl<CRhinoCommand>(this, p_id, p_englishName)) {}

Command::Command(Impl* p_impl) : a_Impl(p_impl) {}

Command::~Command() { delete a_Impl; }

std::shared_ptr<std::wstring> Command::contextHelpURL() const {
  return std::make_shared<std::wstring>(a_CommandHelpUrlPrefix + name());
}

void Command::preRun(bool) {}
void Command::postRun() {}
void Command::load(ProfileContext&) {}
void Command::save(ProfileContext&) {}

Doc& Command::get_doc() { return *a_Doc; }
Doc const& Command::get_doc() const { return *a_Doc; }
std::shared_ptr<Doc> Command::get_doc_ptr() { return a_Doc; }
void Command::set_doc(std::shared_ptr<Doc> const& p_doc) { a_Doc = p_doc; }
// Starts a new ownership count, so the pointer must not already belong to another shared_ptr.
void Command::set_doc(Doc* p_doc) { a_Doc.reset(p_doc); }
wchar_t const* Command::name() const { return a_Impl->name(); }

namespace {
// Per running command of the plug-ins, innermost last: whether it runs scripted.
std::vector<bool>& runningScripted() {
  // A stack and not a flag, because a running command can start another. An interactive command
  // that starts a scripted one gives [false, true], and RunsScripted answers true; after the inner
  // run the pop leaves [false] and the outer answer is back.
  static std::vector<bool>* l_running = new std::vector<bool>;
  return *l_running;
}
}  // namespace

bool Command::RunsScripted() { return !runningScripted().empty() && runningScripted().back(); }

bool Command::HasChangedThenFailed(CRhinoCommand const* p_command) {
  // The two instantiations are separate types, so each needs its own cast. An adapter over a
  // further host class would need one too, or it would be reported as false.
  if (auto l_impl = dynamic_cast<CommandImpl<CRhinoScriptCommand> const*>(p_command))
    return l_impl->hasChangedThenFailed();
  if (auto l_impl = dynamic_cast<CommandImpl<CRhinoCommand> const*>(p_command))
    return l_impl->hasChangedThenFailed();
  return false;
}

// ---- Command::Impl ----

Command::Impl::Impl(Command* p_owner, ON_UUID const& p_id, wchar_t const* p_englishName)
    : a_Id(p_id), a_EnglishName(p_englishName), a_Owner(p_owner), a_HasChangedThenFailed(false) {}

Command::Impl::~Impl() = default;

ON_UUID Command::Impl::id() const { return a_Id; }
wchar_t const* Command::Impl::name() const { return a_EnglishName; }

bool Command::Impl::contextHelpURL(ON_wString& p_url) const {
  std::shared_ptr<std::wstring> const l_url = a_Owner->contextHelpURL();
  if (!l_url) return false;
  p_url = l_url->c_str();
  return true;
}

void Command::Impl::contextHelp() const {
  std::shared_ptr<std::wstring> const l_url = a_Owner->contextHelpURL();
  if (l_url) ShellExecuteW(nullptr, L"open", L"hh", l_url->c_str(), nullptr, 1);
}

void Command::Impl::load(wchar_t const* p_section, CRhinoProfileContext& p_context) {
  // The wrapper lives only for this call, so the owner must not keep a reference to it.
  ProfileContext l_context(p_context, p_section);
  a_Owner->load(l_context);
}

void Command::Impl::save(wchar_t const* p_section, CRhinoProfileContext& p_context) {
  ProfileContext l_context(p_context, p_section);
  a_Owner->save(l_context);
}

void Command::Impl::run(CRhinoCommandContext const& p_context) {
  CRhinoDoc& l_hostDoc = *p_context.Document();
  Doc* l_doc = new Doc(l_hostDoc);
  bool const l_scripted = !p_context.IsInteractive();
  // The owner's shared pointer takes the document over. The handlers below still use the raw
  // pointer, so the owner has to hold this document until the run has ended.
  a_Owner->set_doc(l_doc);
  a_HasChangedThenFailed = false;
  runningScripted().push_back(l_scripted);
  // Removes the entry on a normal return and on a throw alike. It is declared outside the try
  // block, so the handlers still see this run as the innermost one.
  struct Pop {
    ~Pop() { runningScripted().pop_back(); }
  } const l_pop;
  try {
    a_Owner->preRun(l_scripted);
    a_Owner->run(l_scripted);
    a_Owner->postRun();
  } catch (Doc::ModificationFailure const&) {
    // The alert has to come from here: RunCommand returns the code of the CommandException thrown
    // below without showing anything.
    alertFailure(__FILE__, __LINE__);
    if (l_doc->hasChanged()) a_HasChangedThenFailed = true;
    throw CommandException(CRhinoCommand::failure);
  } catch (CommandException const& l_e) {
    traceStatus(l_e.status);
    // Only cancel and failure count as a failed run. After a change, ending with 1 or 3 sets the
    // flag, while ending with 2 (nothing) leaves it false.
    if ((l_e.status == CRhinoCommand::cancel || l_e.status == CRhinoCommand::failure) &&
        l_doc->hasChanged())
      a_HasChangedThenFailed = true;
    throw;
  } catch (App::ScriptError const& l_e) {
    l_e.alert();
    if (l_doc->hasChanged()) a_HasChangedThenFailed = true;
    Doc(l_hostDoc).enableDrawing(true);
    // The command did not do what it was asked: it fails.
    throw CommandException(CRhinoCommand::failure);
  } catch (...) {
    // A half-made change must be rolled back whatever ended the run.
    if (l_doc->hasChanged()) a_HasChangedThenFailed = true;
    // Passed on unchanged, so that RunCommand shows the alert and returns failure.
    throw;
  }
}

std::wstring const& resultName(CRhinoCommand::result p_result) {
  // An unknown code enters the table with an empty name.
  return resultNames()[static_cast<int>(p_result)];
}

}  // namespace hostkit

logging::trace::File& operator<<(logging::trace::File& p_file, CRhinoCommand::result p_result) {
  return p_file << hostkit::resultName(p_result);
}
