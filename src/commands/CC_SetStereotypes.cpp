// TW_CC_SetStereotypes: reviews the stereotypes of the catalog's components. The designer
// narrows the catalog to a branch of the family tree; then, stereotype by stereotype and family
// by family, each component that satisfies a stereotype is proposed. The answers are applied
// together at the end, and the catalog is saved when a component changed.
#include <list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <platform/rhino.h>

#include "Config.h"
#include "Property.h"
#include "SaveCatalog.h"
#include "ScriptCommand.h"
#include "commands/Names.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/io/Transaction.h"
#include "gui/TreeDialog.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "pathsToTree.h"
#include "widgetkit/Directories.h"

namespace commands {

namespace {

typedef ::extend::Stereotype<::component::Component> Stereotype;
// Per stereotype, the components answered, in the order of the answers.
typedef std::vector<std::pair<Stereotype const*, std::list<::component::Component*>>> Pending;

// A plain prefix: the path "Valves" also keeps "ValvesSpecial".
bool familyNameStartsWith(::component::Family const* p_family, std::wstring const& p_path) {
  return p_family->get_name().compare(0, p_path.size(), p_path) == 0;
}

// Keeps the families under the branch the designer chooses; all of them when the chooser is
// cancelled.
void chooseFamilySubtree(std::list<::component::Family*>& p_families) {
  std::list<std::wstring> l_names;
  for (::component::Family const* l_family : p_families) l_names.push_back(l_family->get_name());
  std::wstring l_path;
  try {
    l_path = gui::TreeDialog::choose(
        L"Choose component family",
        tw::pathsToTree(l_names, tw::component::Catalog::Get_TreeInfo()), L"",
        tw::Config::Get_ComponentIconPath(), 0, std::wstring(L"ComponentChoiceWindow"));
  } catch (gui::TreeDialog::Cancel const&) {
    return;
  } catch (gui::Directories::IconError const&) {
    std::ostringstream l_quoted;
    l_quoted << gui::Directories::IconFilename();
    hostkit::alert(
        ("Failed to create icon from '" + l_quoted.str() + "'.\n\nCheck the location.").c_str());
    throw hostkit::CommandException(CRhinoCommand::failure);
  }
  p_families.remove_if(
      [&l_path](::component::Family const* p) { return !familyNameStartsWith(p, l_path); });
}

}  // namespace

class CC_SetStereotypes : public tw::ScriptCommand {
 public:
  CC_SetStereotypes()
      : tw::ScriptCommand("F78CFB66-DD52-4CE8-A55B-757D3710B4BB", names::CC_SetStereotypes) {}
  ~CC_SetStereotypes() override;

 private:
  void run(bool p_scripted) override {
    if (!p_scripted) tw::component::Catalog::AlertIfInactive();
    std::list<::component::Family*> l_families = ::component::Family::InstanceList();
    Stereotype::Map const l_stereotypes = Stereotype::Get_Instances();
    chooseFamilySubtree(l_families);

    Pending l_additions, l_removals;
    bool l_changes = false;
    for (auto const& l_entry : l_stereotypes) {
      Stereotype const* const l_stereotype = l_entry.second;
      l_additions.emplace_back(l_stereotype, std::list<::component::Component*>());
      l_removals.emplace_back(l_stereotype, std::list<::component::Component*>());
      for (::component::Family const* l_family : l_families) {
        bool l_apply = false, l_toAll = false;
        for (::component::Component* l_component : l_family->itemList()) {
          if (!l_stereotype->isSatisfiedBy(l_component)) continue;
          if (!l_toAll && !tw::proposeExtend(*l_stereotype, *l_component, l_apply, &l_toAll))
            throw hostkit::CommandException(CRhinoCommand::cancel);
          bool const l_owned = l_component->owns_stereotype(l_stereotype);
          if (l_apply == l_owned) continue;
          (l_apply ? l_additions : l_removals).back().second.push_back(l_component);
          l_changes = true;
        }
      }
    }
    if (!l_changes) return;
    // A save that fails takes the changes back.
    tw::component::io::Transaction l_transaction;
    for (auto const& l_pending : l_additions)
      for (::component::Component* l_component : l_pending.second) {
        l_component->add_stereotype(l_pending.first);
        Stereotype const* const l_stereotype = l_pending.first;
        tw::component::io::Transaction::Change(
            [l_component, l_stereotype] { l_component->remove_stereotype(l_stereotype); }, nullptr);
      }
    for (auto const& l_pending : l_removals)
      for (::component::Component* l_component : l_pending.second) {
        l_component->remove_stereotype(l_pending.first);
        Stereotype const* const l_stereotype = l_pending.first;
        tw::component::io::Transaction::Change(
            [l_component, l_stereotype] { l_component->add_stereotype(l_stereotype); }, nullptr);
      }
    saveCatalogOrFail(l_transaction);
  }
};

CC_SetStereotypes::~CC_SetStereotypes() = default;

namespace {
CC_SetStereotypes g_setStereotypes;
}  // namespace

}  // namespace commands
