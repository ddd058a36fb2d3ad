// TW_CC_RenameItem: moves chosen components of one family, or the whole family, to the family
// of a typed name, which renames the family when all its components move. Each moved component
// takes a copy of its shape file along; a family left empty is deleted. The catalog is saved
// when a component moved.
#include <list>
#include <string>

#include <platform/rhino.h>
#include <boost/filesystem/operations.hpp>

#include "Config.h"
#include "SaveCatalog.h"
#include "ScriptCommand.h"
#include "commands/CC_DeleteItem.h"
#include "commands/Names.h"
#include "common/io/copy.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/LayerSpec.h"
#include "component/io/Choosers.h"
#include "component/io/Component.h"
#include "component/io/Transaction.h"
#include "gui/TreeDialog.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"

namespace commands {

namespace {

namespace fs = boost::filesystem;

// The elements of the path before its last "/" or "\", and the last one.
std::wstring parentPath(std::wstring const& p) {
  std::size_t const l_at = p.find_last_of(L"/\\");
  return l_at == std::wstring::npos ? std::wstring() : p.substr(0, l_at);
}
std::wstring leaf(std::wstring const& p) { return p.substr(p.find_last_of(L"/\\") + 1); }

// The typed name; interactively its folder chosen in the family tree, which opens on the typed
// folder (or the current one when only a leaf was typed). A cancelled chooser keeps the typed
// name.
std::wstring askNewFamilyName(std::wstring const& p_current, bool p_scripted) {
  CRhinoGetString l_get;
  l_get.SetCommandPrompt(L"Enter component's new name");
  l_get.SetDefaultString(p_current.c_str());
  if (l_get.GetString() != CRhinoGet::string) hostkit::endCommand(1);
  std::wstring const l_typed = l_get.String();
  if (p_scripted) return l_typed;
  std::wstring l_folder = parentPath(l_typed);
  if (l_folder.empty()) l_folder = parentPath(p_current);
  gui::TreeDialog::Tree const& l_tree = tw::component::Catalog::Get_TreeInfo();
  try {
    if (!l_tree.empty())
      l_folder = gui::TreeDialog::choose(L"Choose family path", l_tree, l_folder,
                                         tw::Config::Get_ComponentIconPath(), 0,
                                         std::wstring(L"ComponentChoiceWindow"));
  } catch (gui::TreeDialog::Cancel const&) {
    return l_typed;
  }
  return l_folder.empty() ? l_typed : l_folder + L"/" + leaf(l_typed);
}

// Moves the component; false, with its alert, when the move failed.
bool moved(::component::Component* p, std::wstring const& p_family, unsigned& p_count) {
  try {
    if (tw::component::io::changeFamily(p_family, p)) ++p_count;
    return true;
  } catch (::io::copy_error const& l_error) {
    hostkit::alert(l_error.message().c_str());
  } catch (fs::filesystem_error const& l_error) {
    hostkit::alert(hostkit::fileErrorText(l_error).c_str());
  } catch (::component::ComponentAlreadyExisting const&) {
    hostkit::alert((L"The component '" + p->get_name() + L"/" + p->idString() +
                    L"' was not moved: the family '" + p_family +
                    L"' already holds a component of the same sizes and shape.")
                       .c_str());
  }
  return false;
}

}  // namespace

class CC_RenameItem : public tw::ScriptCommand {
 public:
  CC_RenameItem()
      : tw::ScriptCommand("AF1FAB67-E183-4E19-834A-3CC3797F4350", names::CC_RenameItem) {}
  ~CC_RenameItem() override = default;

 private:
  void run(bool p_scripted) override {
    tw::component::loadLayerSpecs();
    if (!p_scripted) tw::component::Catalog::AlertIfInactive();
    std::list<::component::Family*> const l_families =
        tw::component::io::chooseFamilies(boost::none, p_scripted, true);
    ::component::Family const& l_family = *l_families.front();
    std::wstring const l_oldName = l_family.get_name();
    if (l_family.empty()) {
      hostkit::alert((L"The family " + l_oldName + L" is empty.").c_str());
      hostkit::endCommand(3);
    }
    std::wstring const l_newName = askNewFamilyName(l_oldName, p_scripted);
    std::wstring const l_refusal = tw::component::io::familyNameRefusal(l_newName);
    if (!l_refusal.empty()) {
      hostkit::alert(l_refusal.c_str());
      hostkit::endCommand(3);
    }
    std::list<::component::Component*> const l_components =
        tw::component::io::chooseComponentOrFamily(l_family, p_scripted);
    // A placed component stops the command before anything moves.
    if (!checkNotPlaced(*RhinoApp().ActiveDoc(), l_components)) hostkit::endCommand(3);
    // The shape files move in the one commit with the catalog files.
    tw::component::io::Transaction l_transaction;
    unsigned l_count = 0;
    for (::component::Component* l_component : l_components)
      if (!moved(l_component, l_newName, l_count)) {
        if (l_count == 0) hostkit::endCommand(3);
        break;
      }
    if (l_count) saveCatalogOrFail(l_transaction);
  }
};

namespace {
CC_RenameItem g_renameItem;
}  // namespace

}  // namespace commands
