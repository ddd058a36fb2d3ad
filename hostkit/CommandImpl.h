#pragma once
// The adapter: at once a hostkit::Command::Impl and the host's command object.
//
// Constructing it makes the command known to the host under the command's UUID and English
// name. Its run entry never lets an exception reach the host: it returns a result code.
#include "hostkit/Command.h"
#include "hostkit/failure.h"

#include <platform/rhino.h>

namespace hostkit {

template <class HostCommand_>
class CommandImpl : public Command::Impl, public HostCommand_ {
 public:
  // p_plugIn: the plug-in the host command belongs to; null for the library that constructs it.
  CommandImpl(Command* p_owner, ON_UUID const& p_id, wchar_t const* p_englishName,
              CRhinoPlugIn const* p_plugIn = nullptr)
      : Command::Impl(p_owner, p_id, p_englishName), HostCommand_(false, false, p_plugIn, false) {}
  ~CommandImpl() override = default;

  ON_UUID CommandUUID() override { return id(); }
  wchar_t const* EnglishCommandName() override { return name(); }
  using HostCommand_::CommandUUID;
  using HostCommand_::EnglishCommandName;

  // Every failure but a CommandException is shown in an alert (failureText): the assertion text,
  // a what() text, a registered text or "Unknown exception caught in" this file and line.
  CRhinoCommand::result RunCommand(CRhinoCommandContext const& p_context) override {
    try {
      run(p_context);
      return CRhinoCommand::success;
    } catch (CommandException const& l_e) {
      return static_cast<CRhinoCommand::result>(l_e.status);
    } catch (...) {
      alertFailure(__FILE__, __LINE__);
      return CRhinoCommand::failure;
    }
  }

  void LoadProfile(wchar_t const* p_section, CRhinoProfileContext& p_context) override {
    try {
      load(p_section, p_context);
    } catch (...) {
    }
  }
  void SaveProfile(wchar_t const* p_section, CRhinoProfileContext& p_context) override {
    try {
      save(p_section, p_context);
    } catch (...) {
    }
  }
  void DoHelp() override { contextHelp(); }
  bool ContextHelpURL(ON_wString& p_url) const override {
    return Command::Impl::contextHelpURL(p_url);
  }
};

extern template class CommandImpl<CRhinoCommand>;
extern template class CommandImpl<CRhinoScriptCommand>;

}  // namespace hostkit
