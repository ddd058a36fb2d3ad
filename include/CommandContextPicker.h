#pragma once
// tw::CommandContextPicker: the picker through which a pipeline-change command asks the
// designer for the object it works on. The command owns it for one run (or reuses it while it
// lives) and destroys it through this interface.

namespace tw {

class CommandContextPicker {
 public:
  // p_scripted: the command runs from a script (the host context is not interactive).
  explicit CommandContextPicker(bool p_scripted) : scripted(p_scripted) {}
  CommandContextPicker(CommandContextPicker const&) = delete;
  CommandContextPicker& operator=(CommandContextPicker const&) = delete;

  virtual void setPrompt(wchar_t const* p_prompt) = 0;
  // 0 when cancelled, 2 when the context object was chosen.
  virtual int pick() = 0;
  // Called with the new flag when a reused picker's scripted flag changed; nothing here.
  virtual void modeChanged(bool p_scripted) { static_cast<void>(p_scripted); }
  virtual ~CommandContextPicker() = default;

  bool scripted;
};

}  // namespace tw
