#pragma once
// XF_SetValues: writes the values changed on the Attributes page.
#include <platform/host/command.h>

namespace extrafields {
namespace command {

class SetValues : public CRhinoCommand {
 public:
  SetValues();
  ~SetValues() override;

  ON_UUID CommandUUID() override;
  const wchar_t* EnglishCommandName() override;
  result RunCommand(const CRhinoCommandContext& p_context) override;
};

}  // namespace command
}  // namespace extrafields
