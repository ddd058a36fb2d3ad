#include "PipelineChangeCommand.h"

#include <optional>

#include "CommandContextPicker.h"
#include "ConnectCircles.h"
#include "PipelineChangePicker.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"

namespace tw {

namespace {

// Frees the command's context picker at the end of its scope.
class ContextRelease {
 public:
  explicit ContextRelease(std::unique_ptr<CommandContextPicker>& p_picker) : a_picker(p_picker) {}
  ~ContextRelease() { a_picker.reset(); }
  ContextRelease(ContextRelease const&) = delete;
  ContextRelease& operator=(ContextRelease const&) = delete;

 private:
  std::unique_ptr<CommandContextPicker>& a_picker;
};

}  // namespace

PipelineChangeCommand::~PipelineChangeCommand() = default;

CommandContextPicker& PipelineChangeCommand::getContextPicker(bool p_scripted) {
  if (!a_contextPicker) {
    a_contextPicker = newContextPicker(p_scripted);
    TW_ASSERT(a_contextPicker);
  } else if (a_contextPicker->scripted != p_scripted) {
    a_contextPicker->scripted = p_scripted;
    a_contextPicker->modeChanged(p_scripted);
  }
  return *a_contextPicker;
}

int PipelineChangeCommand::pickContext() { return a_contextPicker->pick(); }

void PipelineChangeCommand::run(bool p_scripted) {
  getContextPicker(p_scripted).setPrompt(prompt());
  // Whichever way the run ends, the context picker goes first, then the change picker.
  std::unique_ptr<PipelineChangePicker> l_picker;
  ContextRelease const l_release(a_contextPicker);
  switch (pickContext()) {
    case 0:
      throw hostkit::CommandException(1);
    case 2:
      break;
    default:
      TW_FAIL();
  }
  l_picker = runChange(p_scripted);
  if (!l_picker) throw hostkit::CommandException(3);
  switch (l_picker->run(nullptr, nullptr)) {
    case 0:
      throw hostkit::CommandException(1);
    case 2:
    case 4:
      change(*l_picker);
      break;
    default:
      // Enter or an option: no change.
      break;
  }
  l_picker.reset();
  get_doc().unselectAll();
  get_doc().redraw();
}

void PipelineChangeCommand::change(PipelineChangePicker& p_picker) {
  hostkit::Doc& l_doc = get_doc();
  std::optional<hostkit::DrawingOff> l_drawingOff;
  l_drawingOff.emplace(l_doc);
  p_picker.prepare(l_doc);
  // A join or a build refused in the commit ends the change as a failure, which the command's
  // undo rolls back; the building code has said why it stopped.
  try {
    p_picker.commit(l_doc);
  } catch (ImpossibleConnectionException const&) {
    l_drawingOff.reset();
    hostkit::alert(L"Error while trying to connect incompatible circles.");
    throw hostkit::CommandException(3);
  } catch (hostkit::CommandException const& l_stop) {
    l_drawingOff.reset();
    if (l_stop.status == CRhinoCommand::cancel) throw;
    throw hostkit::CommandException(3);
  }
}

}  // namespace tw
