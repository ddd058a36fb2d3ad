#pragma once
// XF_Report: writes a report of the selected objects from a template. The template chosen last
// is remembered while the plug-in is loaded; an interactive run uses it again while its file
// is unchanged.
#include <platform/host/command.h>

#include <filesystem>

#include <boost/optional.hpp>

#include "extrafield/src/report/Template.h"

namespace extrafields {
namespace command {

class Report : public CRhinoCommand {
 public:
  Report();
  ~Report() override;

  ON_UUID CommandUUID() override;
  const wchar_t* EnglishCommandName() override;
  result RunCommand(const CRhinoCommandContext& p_context) override;

 private:
  result askTemplatePath(bool p_scripted);
  result loadTemplate(bool p_scripted);
  result run(bool p_scripted);

  boost::optional<std::filesystem::path> a_tplPath;
  boost::optional<report::Template> a_template;
};

}  // namespace command
}  // namespace extrafields
