#pragma once
// The adapter: at once a hostkit::Command::Impl and the host's command object.
//
// Constructing it makes the command known to the host under the command's UUID and English
// name. Its run entry never lets an exception reach the host: it returns a result code.
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"

#include <platform/rhino.h>

#include <string>

namespace hostkit {

template <class HostCommand_>
class CommandImpl : public Command::Impl, public HostCommand_ {
 public:
  CommandImpl(Command* p_owner, ON_UUID const& p_id, wchar_t const* p_englishName)
      : Command::Impl(p_owner, p_id, p_englishName), HostCommand_(false, false, nullptr, false) {}
  ~CommandImpl() override = default;

  ON_UUID CommandUUID() override { return id(); }
  wchar_t const* EnglishCommandName() override { return name(); }
  using HostCommand_::CommandUUID;
  using HostCommand_::EnglishCommandName;

  CRhinoCommand::result RunCommand(CRhinoCommandContext const& p_context) override {
    try {
      run(p_context);
      return CRhinoCommand::success;
    } catch (CommandException const& l_e) {
      return static_cast<CRhinoCommand::result>(l_e.status);
    } catch (TW_error::TW_Exception const& l_e) {
      alert(l_e.message().c_str());
      return CRhinoCommand::failure;
    } catch (std::exception const& l_e) {
      alert(l_e.what());
      return CRhinoCommand::failure;
    } catch (...) {
      int const l_line = __LINE__;
      alert(
          (std::string("Unknown exception caught in '") + __FILE__ + "':" + std::to_string(l_line))
              .c_str());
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
