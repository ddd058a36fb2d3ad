#pragma once
// XF_Report: writes a report of the selected objects from a template.
#include <platform/host/command.h>

namespace extrafields {
namespace command {

class Report : public CRhinoCommand {
 public:
  Report();
  ~Report() override;

  ON_UUID CommandUUID() override;
  const wchar_t* EnglishCommandName() override;
  result RunCommand(const CRhinoCommandContext& p_context) override;
};

}  // namespace command
}  // namespace extrafields
