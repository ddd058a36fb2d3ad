/*
 * Gives each registered pipe class an automatic class and a tapping builder, and ties both to the
 * life of that pipe class through a destroy hook. They are found again through the ByPipeClass
 * registries.
 */
#include "tapping/Load.h"

#include "TappingBuilder.h"
#include "component/Family.h"
#include "pipe/Class.h"
#include "tapping/AutomaticClass.h"

namespace tw {
namespace tapping {

namespace {

// What a pipe class takes with it: its builder, then its automatic class.
void destroyWith(pipingStandard::pipe::Class* p_pipeClass) {
  auto const& l_builders = TappingBuilder::ByPipeClass::Get_Instances();
  auto const l_builder = l_builders.find(p_pipeClass);
  if (l_builder != l_builders.end()) delete l_builder->second;
  auto const& l_classes = AutomaticClass::ByPipeClass::Get_Instances();
  auto const l_class = l_classes.find(p_pipeClass);
  if (l_class != l_classes.end()) delete l_class->second;
}

}  // namespace

void loadAutomaticClasses() {
  static bool s_hooked = false;
  // Keeps a second load from adding the hook again, which would run destroyWith() twice for one
  // pipe class.
  if (!s_hooked) {
    pipingStandard::pipe::Class::Add_DestroyHook(destroyWith);
    s_hooked = true;
  }
  for (auto const& l_entry : pipingStandard::pipe::Class::Registry::Get_Instances())
    new AutomaticClass(l_entry.second);
}

void loadTappingBuilders() {
  for (auto const& l_entry : pipingStandard::pipe::Class::Registry::Get_Instances())
    new TappingBuilder(l_entry.second);
}

void releaseTappings() {
  // The generated components go with the plug-in.
  for (auto const& l_entry : AutomaticClass::ByPipeClass::Get_Instances()) {
    // The family name comes from the automatic class, so this loop has to run before
    // Class::Registry is cleared.
    std::wstring const l_family = l_entry.second->familyName();
    if (::component::Family::Has_Instance(l_family))
      delete ::component::Family::Get_Instance(l_family);
  }
  // A reference to the live registry: the loop below relies on each deletion taking its entry out.
  auto const& l_builders = TappingBuilder::ByPipeClass::Get_Instances();
  while (!l_builders.empty()) delete l_builders.begin()->second;
  Class::Registry::Clear_Instances();
}

}  // namespace tapping
}  // namespace tw
