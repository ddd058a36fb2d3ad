#pragma once
// The isometric drawing command "TW_Iso3D": its three axis label templates (X, Y, Z), kept in
// the command's settings and edited by the plug-in's options page, and the label formats built
// from them. A template's first "%" is where the label's value goes.
#include <string>
#include <vector>

#include <boost/format.hpp>

#include "ScriptCommand.h"

namespace hostkit {
class Doc;
}

class CRhinoPageView;
class CRhinoDetailViewObject;

namespace commands {

// The layout of one run: the page view, its details in the host's order, and whether an
// existing layout of the name with at least one detail was found (then it is used unchanged).
struct IsoLayout {
  CRhinoPageView* a_view = nullptr;
  std::vector<CRhinoDetailViewObject*> a_details;
  bool a_reused = false;
};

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
  // A list option of the command: its values, the current index (kept from run to run),
  // whether it was chosen in this run, and its host option index at the current prompt (-1:
  // not offered).
  struct ListOption {
    wchar_t const* a_name;
    std::vector<wchar_t const*> a_values;
    int a_current;
    bool a_chosen = false;
    int a_index = -1;
  };

  void run(bool p_scripted) override;
  // Missing entries leave their templates; the formats are rebuilt.
  void load(hostkit::ProfileContext& p_context) override;
  void save(hostkit::ProfileContext& p_context) override;

  // The section number or version asked with its default: Enter keeps it, an option is
  // stored and the question asked again, cancel ends the run.
  std::wstring ask(wchar_t const* p_prompt, std::wstring const& p_default);
  IsoLayout makeLayout(hostkit::Doc& p_doc, std::wstring const& p_name, bool p_scripted);

  ListOption a_upAxis{L"UpAxis", {L"X", L"Y", L"Z"}, 2};
  ListOption a_viewPoint{L"ViewPoint", {L"NE", L"NW", L"SE", L"SW"}, 0};
  ListOption a_layout{L"Layout", {L"Default", L"Customize", L"Import"}, 0};
};

// The format text of a template: its first "%" becomes "%1%" and every later "%" is dropped;
// without "%", "%1%" is appended.
std::wstring labelTemplateToFormat(std::wstring const& p_template);

}  // namespace commands
