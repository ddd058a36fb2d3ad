#pragma once
// Commands and the context a command runs in.
//
// Constructing a CRhinoCommand makes it known to the host: it joins the command list in
// construction order, credited to the plug-in library being loaded (or to the host itself).
// Its name and UUID are asked for when first needed, after construction. Destroying a command
// removes it from the list. The host never owns a command: plug-ins keep them as static objects.
#include <platform/on.h>

#include <string>
#include <vector>

class CRhinoDoc;
class CRhinoPlugIn;
class CRhinoProfileContext;
class CRhinoCommand;

namespace pf {
struct CommandAccess;
}

// What a running command is given.
class CRhinoCommandContext {
 public:
  enum COMMAND_STYLE {
    interactive_ui = 0,  // the name had no "-" prefix
    script_ui = 1,       // the "-" form
  };

  CRhinoCommandContext(CRhinoDoc& p_doc, CRhinoCommand* p_command, COMMAND_STYLE p_style)
      : m_doc(p_doc), m_command(p_command), m_style(p_style) {}

  // False exactly when the command name had the "-" prefix.
  bool IsInteractive() const { return m_style == interactive_ui; }
  CRhinoDoc* Document() const { return &m_doc; }
  CRhinoCommand* Command() const { return m_command; }
  COMMAND_STYLE Style() const { return m_style; }

  CRhinoDoc& m_doc;
  CRhinoCommand* m_command;
  COMMAND_STYLE m_style;
};

class CRhinoCommand {
 public:
  enum result {
    success = 0,
    cancel = 1,
    nothing = 2,
    failure = 3,
    unknown_command = 4,
    cancel_modeless_dialog = 5,
    exit_rhino = 0x0FFFFFFF,
  };

  // Registers the command (see above). The flags are kept and otherwise unused; the plug-in
  // pointer, when given, overrides the library's plug-in.
  explicit CRhinoCommand(bool p_transparent = false, bool p_doNotRepeat = false,
                         const CRhinoPlugIn* p_plugIn = nullptr, bool p_testCommand = false);
  CRhinoCommand(CRhinoCommand const&) = delete;
  CRhinoCommand& operator=(CRhinoCommand const&) = delete;
  // Unregisters.
  virtual ~CRhinoCommand();

  virtual ON_UUID CommandUUID() = 0;
  virtual const wchar_t* EnglishCommandName() = 0;
  virtual result RunCommand(const CRhinoCommandContext& p_context) = 0;

  // Settings of the command, in its profile section "<plug-in>\<command>". Do nothing here.
  virtual void LoadProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile);
  virtual void SaveProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile);
  // Help: nothing here / no address.
  virtual void DoHelp();
  virtual bool ContextHelpURL(ON_wString& p_url) const;

  // The English name (the virtual one's answer); the local name is the same.
  const wchar_t* EnglishCommandName() const;
  const wchar_t* LocalCommandName() const;
  ON_UUID CommandUUID() const;

  // Undo recording for this command's runs: on by default. A command with it off opens no
  // undo record when it is outermost.
  void EnableUndo(bool p_enable = true) { a_undoEnabled = p_enable; }
  bool UndoEnabled() const { return a_undoEnabled; }

  // The plug-in the command belongs to (null for the host's own commands).
  const CRhinoPlugIn* PlugIn() const;
  bool IsTransparent() const { return a_transparent; }

 private:
  friend struct pf::CommandAccess;
  bool a_transparent;
  bool a_undoEnabled = true;
  const CRhinoPlugIn* a_plugIn;
};

// A command that may run scripts (CRhinoApp::RunScript) while it runs.
class CRhinoScriptCommand : public CRhinoCommand {
 public:
  explicit CRhinoScriptCommand(bool p_transparent = false, bool p_doNotRepeat = false,
                               const CRhinoPlugIn* p_plugIn = nullptr, bool p_testCommand = false)
      : CRhinoCommand(p_transparent, p_doNotRepeat, p_plugIn, p_testCommand) {}
};

namespace pf {

// The registered commands, in registration order.
std::vector<CRhinoCommand*> registeredCommands();
// The command with that English name (ASCII case folded), or null.
CRhinoCommand* findCommand(const std::wstring& p_englishName);
// The library a command was registered by: the path given to the loader, or "" for the host.
std::string commandLibrary(const CRhinoCommand* p_command);
// The name of a result as the transcript writes it ("success", "cancel", ...; the number
// for another value).
std::string resultName(int p_result);

}  // namespace pf
