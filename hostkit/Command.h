#pragma once
// The command base through which the host runs every command of the plug-in.
//
// A command object never meets the host directly: its constructor creates an adapter
// (CommandImpl, CommandImpl.h), which is the host's command object at the same time and
// relays the host's calls to the command's virtual operations. The adapter turns every
// failure of a run into an alert, a trace line and a host result code, and remembers whether
// a failed run had changed the document (HasChangedThenFailed).
#include <platform/rhino.h>

#include <exception>
#include <memory>
#include <string>

namespace logging {
namespace trace {
class File;
}
}  // namespace logging

namespace hostkit {

class Doc;
class ProfileContext;

// Ends a command run early with a host result code: 1 cancel, 2 nothing, 3 failure. The
// adapter traces "Status: " and the code's name and hands the code to the host.
class CommandException : public std::exception {
 public:
  explicit CommandException(int p_status) : status(p_status) {}
  int status;
};

// Ends the running command with the result code (CommandException).
[[noreturn]] inline void endCommand(int p_status) { throw CommandException(p_status); }

class Command {
 public:
  class Impl;

  // Destroys the adapter (its host command part included) and releases the document.
  virtual ~Command();
  // The help page address: the help site's command folder followed by the English name.
  virtual std::shared_ptr<std::wstring> contextHelpURL() const;

  // Whether the host command is an adapter whose last run changed the document and then
  // failed; false for any other host command and for a command that never ran.
  static bool HasChangedThenFailed(CRhinoCommand const* p_command);
  // Whether the innermost command of the plug-ins that runs was started in its scripted form
  // (a script's "-" prefix); false while none runs. A scripted run takes what was typed exactly
  // or refuses it: pickers read this where the designer's interactive choice would differ.
  static bool RunsScripted();

  Command(Command const&) = delete;
  Command& operator=(Command const&) = delete;

 protected:
  // An adapter over CRhinoCommand with this object as owner.
  Command(ON_UUID const& p_id, wchar_t const* p_englishName);
  // Takes ownership of the adapter.
  explicit Command(Impl* p_impl);

  // Called before run; does nothing here.
  virtual void preRun(bool p_scripted);
  // Called after run; does nothing here.
  virtual void postRun();
  // The command's work. p_scripted: the host runs the command without interaction.
  virtual void run(bool p_scripted) = 0;

  // The run's document: valid inside a run and afterwards until the next run.
  Doc& get_doc();
  Doc const& get_doc() const;
  std::shared_ptr<Doc> get_doc_ptr();
  // Shares a document with another command.
  void set_doc(std::shared_ptr<Doc> const& p_doc);
  wchar_t const* name() const;

 private:
  // Settings in the command's profile section; do nothing here.
  virtual void load(ProfileContext& p_context);
  virtual void save(ProfileContext& p_context);

  // Takes ownership of a new document, releasing the previous one.
  void set_doc(Doc* p_doc);

  std::shared_ptr<Doc> a_Doc;
  Impl* a_Impl;

  static std::wstring const a_CommandHelpUrlPrefix;

  friend class Impl;
};

// The adapter's side that does not depend on the host command class.
class Command::Impl {
 public:
  Impl(Command* p_owner, ON_UUID const& p_id, wchar_t const* p_englishName);
  Impl(Impl const&) = default;
  Impl& operator=(Impl const&) = default;
  virtual ~Impl();

  virtual ON_UUID id() const;
  virtual wchar_t const* name() const;
  // Opens the help page through the shell's "open" verb with the program "hh".
  virtual void contextHelp() const;
  // The run sequence: a new document, preRun, run, postRun, failures turned into messages.
  virtual void run(CRhinoCommandContext const& p_context);
  virtual void load(wchar_t const* p_section, CRhinoProfileContext& p_context);
  virtual void save(wchar_t const* p_section, CRhinoProfileContext& p_context);

  // The owner's help address into p_url; false, p_url untouched, when there is none.
  bool contextHelpURL(ON_wString& p_url) const;
  bool hasChangedThenFailed() const { return a_HasChangedThenFailed; }

 private:
  ON_UUID a_Id;
  wchar_t const* a_EnglishName;
  Command* a_Owner;
  bool a_HasChangedThenFailed;
};

// The trace name of a host command result ("success", "cancel", ..., "exit_rhino "); empty for a
// code without a name.
std::wstring const& resultName(CRhinoCommand::result p_result);

}  // namespace hostkit

// Writes the name of a host command result ("success", "cancel", ..., "exit_rhino ") and
// flushes; a code without a name writes nothing.
logging::trace::File& operator<<(logging::trace::File& p_file, CRhinoCommand::result p_result);
