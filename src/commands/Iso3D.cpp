#include "commands/Iso3D.h"

#include "commands/Names.h"
#include "hostkit/Command.h"
#include "hostkit/ProfileContext.h"

namespace commands {

std::wstring Iso3D::a_LabelTemplates[3] = {L"X % /CO", L"Y % /Axe", L"Z % /OH"};
wchar_t const* const Iso3D::a_SettingNames[3] = {L"x format string", L"y format string",
                                                 L"z format string"};

namespace {

boost::wformat* g_formats() {
  static boost::wformat s_formats[3] = {
      boost::wformat(labelTemplateToFormat(Iso3D::a_LabelTemplates[0])),
      boost::wformat(labelTemplateToFormat(Iso3D::a_LabelTemplates[1])),
      boost::wformat(labelTemplateToFormat(Iso3D::a_LabelTemplates[2]))};
  return s_formats;
}

}  // namespace

std::wstring labelTemplateToFormat(std::wstring const& p_template) {
  std::size_t const l_first = p_template.find(L'%');
  if (l_first == std::wstring::npos) return p_template + L"%1%";
  std::wstring l_format = p_template.substr(0, l_first) + L"%1%";
  for (std::size_t l_i = l_first + 1; l_i < p_template.size(); ++l_i)
    if (p_template[l_i] != L'%') l_format += p_template[l_i];
  return l_format;
}

Iso3D::Iso3D() : tw::ScriptCommand("BE6FE501-6BD3-48D6-9F93-71D8EB695EAA", names::Iso3D) {
  g_formats();
}

boost::wformat const& Iso3D::labelFormat(int p_axis) { return g_formats()[p_axis]; }

void Iso3D::updateLabelFormats() {
  for (int l_axis = 0; l_axis < 3; ++l_axis)
    g_formats()[l_axis] = boost::wformat(labelTemplateToFormat(a_LabelTemplates[l_axis]));
}

void Iso3D::run(bool) {
  RhinoApp().Print(L"%ls is not available yet: %ls are not built.\n", name(),
                   L"the isometric drawings");
  throw hostkit::CommandException(CRhinoCommand::failure);
}

void Iso3D::load(hostkit::ProfileContext& p_context) {
  for (int l_axis = 0; l_axis < 3; ++l_axis) {
    try {
      std::wstring l_text;
      p_context.load(a_SettingNames[l_axis], l_text);
      a_LabelTemplates[l_axis] = l_text;
    } catch (hostkit::MissingProfileEntry const&) {
    }
  }
  updateLabelFormats();
}

void Iso3D::save(hostkit::ProfileContext& p_context) {
  for (int l_axis = 0; l_axis < 3; ++l_axis)
    p_context.save(a_SettingNames[l_axis], a_LabelTemplates[l_axis]);
}

namespace {
Iso3D g_command;
}  // namespace

}  // namespace commands
