#include "CreatePipeline.h"

#include <set>
#include <vector>

#include <settingskit/actualOptions.h>

#include "AngleValues.h"
#include "commands/Names.h"
#include "hostkit/ProfileContext.h"
#include "nominalSize/Key.h"
#include "pipeline/Settings.h"

namespace commands {

namespace {
wchar_t const g_angleValues[] = L"angle values";
wchar_t const g_defaultDN[] = L"default DN";
}  // namespace

CreatePipeline::CreatePipeline()
    : PendingCommand("C7081A5C-0EF5-48CF-8651-A6B5E863A2EC", names::CreatePipeline,
                     L"the pipeline commands") {}

void CreatePipeline::load(hostkit::ProfileContext& p_context) {
  tw::pipeline::CommandCells const l_cells{&a_freeAngles, &a_keepAxisLine};
  // The angles, without those below the angle tolerance; 90 alone when none is left.
  std::set<float> l_angles;
  try {
    std::vector<float> l_stored;
    p_context.loadContainer(g_angleValues, l_stored);
    float const l_tolerance = static_cast<float>(actualOptions::Tolerance::Angle());
    for (float const l_angle : l_stored)
      if (!(l_angle < l_tolerance)) l_angles.insert(l_angle);
  } catch (hostkit::MissingProfileEntry const&) {
  }
  if (l_angles.empty()) l_angles.insert(90.f);
  tw::setAngleValues(l_angles);
  try {
    int l_dn = 0;
    p_context.load(g_defaultDN, l_dn);
    nominalSize::Key::Set_Default(nominalSize::DN(static_cast<unsigned>(l_dn)));
  } catch (hostkit::MissingProfileEntry const&) {
    nominalSize::Key::Set_Default(nominalSize::Key::Default());
  }
  tw::pipeline::loadSettings(p_context, l_cells);
}

void CreatePipeline::save(hostkit::ProfileContext& p_context) {
  std::set<float> const l_angles = tw::getAngleValues();
  p_context.saveContainer(g_angleValues, std::vector<float>(l_angles.begin(), l_angles.end()));
  nominalSize::Key const l_default = nominalSize::Key::Default();
  unsigned const l_dn =
      l_default ? l_default.get_DN().get_val() : nominalSize::Key::DefaultDN().get_val();
  if (l_dn != 0) p_context.save(g_defaultDN, static_cast<int>(l_dn));
  tw::pipeline::saveSettings(p_context, tw::pipeline::CommandCells{&a_freeAngles, &a_keepAxisLine});
}

namespace {
CreatePipeline g_command;
}  // namespace

}  // namespace commands
