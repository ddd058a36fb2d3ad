#pragma once
// The isometric drawing command "TW_Iso3D": its three axis label templates (X, Y, Z), kept in
// the command's settings and edited by the plug-in's options page, and the label formats built
// from them. A template's first "%" is where the label's value goes.
#include <string>

#include <boost/format.hpp>

#include "ScriptCommand.h"

namespace commands {

class Iso3D : public tw::ScriptCommand {
 public:
  Iso3D();

  // The templates, in the order X, Y, Z: "X % /CO", "Y % /Axe" and "Z % /OH" at first.
  static std::wstring a_LabelTemplates[3];
  // The format of an axis (0 X, 1 Y, 2 Z), one argument.
  static boost::wformat const& labelFormat(int p_axis);
  // Rebuilds the three formats from the templates.
  static void updateLabelFormats();

  // The settings of the templates: "x format string", "y format string", "z format string".
  static wchar_t const* const a_SettingNames[3];

 private:
  void run(bool p_scripted) override;
  // Missing entries leave their templates; the formats are rebuilt.
  void load(hostkit::ProfileContext& p_context) override;
  void save(hostkit::ProfileContext& p_context) override;
};

// The format text of a template: its first "%" becomes "%1%" and every later "%" is dropped;
// without "%", "%1%" is appended.
std::wstring labelTemplateToFormat(std::wstring const& p_template);

}  // namespace commands
