#pragma once
// XF_GetValue: prints attribute values of picked objects.
#include "extrafield/commands/AccessValueCommand.h"

namespace extrafields {
namespace command {

class GetValue : public AccessValueCommand {
 public:
  GetValue();
  ~GetValue() override;

  ON_UUID CommandUUID() override;
  const wchar_t* EnglishCommandName() override;
  result RunCommand(const CRhinoCommandContext& p_context) override;
};

}  // namespace command
}  // namespace extrafields
