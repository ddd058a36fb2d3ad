#pragma once
// "TW_CreatePipeline": the command that draws a new pipeline. It keeps the drawing settings
// among its own settings from one use of the host to the next; its run waits for the pipeline
// picker.
#include "Pending.h"

#include "deducedVariable/DeducedVariable.h"

namespace commands {

class CreatePipeline : public PendingCommand {
 public:
  CreatePipeline();

  // The picker's "Angle" option: free (true) or locked angles.
  deducedVariable::s<bool> a_freeAngles{true};
  // The picker's "Guide" option: whether the axis line is added to the document too.
  deducedVariable::s<bool> a_keepAxisLine{false};

 private:
  // "free angles", "angle values", "default DN", then the picker's settings; a missing entry
  // affects only its setting.
  void load(hostkit::ProfileContext& p_context) override;
  // The same entries; "default DN" only for a default diameter other than 0.
  void save(hostkit::ProfileContext& p_context) override;
};

}  // namespace commands
