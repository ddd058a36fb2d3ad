#pragma once
// tw::PipelineChangeCommand: the base of the commands that change an existing pipeline through a
// two-point pick. A run: the context picker chooses the object (prompt ()), runChange checks the
// change and builds its change picker, the designer picks the reference and target points over
// a live preview, and the change is prepared and committed with the views' drawing off. After a
// change nothing is selected and the document is redrawn once; Enter or an option at the target
// stage changes nothing.
//
// Ends: a cancelled pick, status 1; a refused change, status 3 (runChange told why); circles
// that the commit cannot join, the alert "Error while trying to connect incompatible circles."
// and status 3. Drawing is given back on every exit. The context picker and the change picker
// live for one run.
//
//   class Stretch : public tw::PipelineChangeCommand {
//     std::unique_ptr<CommandContextPicker> newContextPicker(bool p_scripted) override;
//     std::unique_ptr<PipelineChangePicker> runChange(bool p_scripted) override;
//     wchar_t const* prompt() const override { return L"Select pipe/elbow to stretch"; }
//   };

#include <memory>

#include "ScriptCommand.h"

namespace tw {

class CommandContextPicker;
class PipelineChangePicker;

class PipelineChangeCommand : public ScriptCommand {
 public:
  ~PipelineChangeCommand() override;

 protected:
  using ScriptCommand::ScriptCommand;

  // The run cycle.
  void run(bool p_scripted) override;

  // The run's context picker, made by newContextPicker on the first call; a later call hands
  // a changed flag on to it (modeChanged).
  virtual CommandContextPicker& getContextPicker(bool p_scripted);
  // A new picker of the object to change.
  virtual std::unique_ptr<CommandContextPicker> newContextPicker(bool p_scripted) = 0;
  // Reads the chosen object through getContextPicker and checks the change: its change picker,
  // or none when the change is impossible (after telling the designer why).
  virtual std::unique_ptr<PipelineChangePicker> runChange(bool p_scripted) = 0;
  // The held context picker's pick: 0 cancelled, 2 chosen.
  virtual int pickContext();
  // The context picker's prompt.
  virtual wchar_t const* prompt() const = 0;

 private:
  // prepare and commit with drawing off.
  void change(PipelineChangePicker& p_picker);

  std::unique_ptr<CommandContextPicker> a_contextPicker;
};

}  // namespace tw
