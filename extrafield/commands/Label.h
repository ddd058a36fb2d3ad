#pragma once
// XF_Label: numbers the labels of objects.
#include <platform/host/command.h>

namespace extrafields {
namespace command {

class Label : public CRhinoCommand {
 public:
  Label();
  ~Label() override;

  ON_UUID CommandUUID() override;
  const wchar_t* EnglishCommandName() override;
  result RunCommand(const CRhinoCommandContext& p_context) override;
};

}  // namespace command
}  // namespace extrafields
