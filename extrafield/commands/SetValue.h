#pragma once
// XF_SetValue: writes one attribute value on picked objects.
#include "extrafield/commands/AccessValueCommand.h"

namespace extrafields {
namespace command {

class SetValue : public AccessValueCommand {
 public:
  SetValue();
  ~SetValue() override;

  ON_UUID CommandUUID() override;
  const wchar_t* EnglishCommandName() override;
  result RunCommand(const CRhinoCommandContext& p_context) override;
};

}  // namespace command
}  // namespace extrafields
