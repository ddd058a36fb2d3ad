#pragma once
// XF_LoadSpec: loads an attribute specification the designer picks, once per process; the
// command leaves no undo step.
#include <platform/host/command.h>

namespace extrafields {
namespace command {

class LoadSpec : public CRhinoCommand {
 public:
  LoadSpec();
  ~LoadSpec() override;

  ON_UUID CommandUUID() override;
  const wchar_t* EnglishCommandName() override;
  result RunCommand(const CRhinoCommandContext& p_context) override;
};

}  // namespace command
}  // namespace extrafields
