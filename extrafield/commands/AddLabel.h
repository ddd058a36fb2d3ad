#pragma once
// XF_AddLabel: draws a leader showing an object's label.
#include <platform/host/command.h>

namespace extrafields {
namespace command {

class AddLabel : public CRhinoCommand {
 public:
  AddLabel();
  ~AddLabel() override;

  ON_UUID CommandUUID() override;
  const wchar_t* EnglishCommandName() override;
  result RunCommand(const CRhinoCommandContext& p_context) override;
};

}  // namespace command
}  // namespace extrafields
