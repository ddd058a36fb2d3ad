// TW_CC_DeleteItem: deletes whole component families, or chosen components of one family, from
// the catalog with their shape files. Nothing placed in the document is deleted; families and
// components that other components are made of are kept, with an alert naming their users.
#include "commands/CC_DeleteItem.h"

#include <list>
#include <set>
#include <string>
#include <unordered_set>

#include <platform/rhino.h>
#include <boost/filesystem/operations.hpp>

#include "ComponentUD.h"
#include "PipingObjectIterator.h"
#include "SaveCatalog.h"
#include "ScriptCommand.h"
#include "blocksCleanup.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/LayerSpec.h"
#include "component/Model.h"
#include "component/io/Choosers.h"
#include "component/io/Transaction.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"

namespace commands {

// Returns false, after its alert, at the first placed object whose component is among those given;
// the caller must then stop. Components are compared by pointer, through a hash set so that each
// object costs one lookup. CC_RenameItem relies on it too, before it moves anything.
bool checkNotPlaced(CRhinoDoc& p_doc, std::list<::component::Component*> const& p_components) {
  std::unordered_set<::component::Component const*> const l_chosen(p_components.begin(),
                                                                   p_components.end());
  for (tw::PipingObjectIt<tw::ComponentUD> l_it(p_doc, 0); l_it.get_object(); l_it.next())
    if (l_chosen.count(l_it.get_ud()->get_component())) {
      hostkit::alert(
          "At least one chosen component is used in the current document. Command canceled.");
      return false;
    }
  return true;
}

namespace {

namespace fs = boost::filesystem;

// Joins the families' components in the order of the families: two families of 2 and 3 components
// give a list of 5.
std::list<::component::Component*> componentsOfFamilies(
    std::list<::component::Family*> const& p_families) {
  std::list<::component::Component*> l_components;
  for (::component::Family const* l_family : p_families)
    l_components.splice(l_components.end(), l_family->itemList());
  return l_components;
}

// Serves both as the text shown in alerts and as the key in deleteComponents' set of failures;
// name A with identifier 7 gives "A/7".
std::wstring fullName(::component::Component const& p) {
  return p.get_name() + L"/" + p.idString();
}

// Deletes the families that no other family uses, then saves the catalog. A file-system error
// deletes nothing: the catalog stays as it was, and the error is reported.
void deleteFamilies(std::list<::component::Family*> const& p_families) {
  // Checked for all the families together before the first removal, so one placed component
  // cancels the whole request.
  if (!checkNotPlaced(*RhinoApp().ActiveDoc(), componentsOfFamilies(p_families))) return;
  // Opened before the first removal and handed to saveCatalogOrFail, so that the removals and the
  // catalog files belong to one commit.
  tw::component::io::Transaction l_transaction;
  try {
    for (::component::Family* l_family : p_families) {
      std::wstring const l_name = l_family->get_name();
      if (l_family->has_client()) {
        std::wstring l_text = L"The family '" + l_name +
                              L"' won't be deleted as it is used by the following families:";
        for (::component::Family const* l_client : l_family->get_clients())
          l_text += L"\n\t- " + l_client->get_name();
        hostkit::alert((l_text + L".").c_str());
        // Only this family is skipped; the rest of the list is still handled.
        continue;
      }
      tw::component::Model::RemoveFamily(l_family);
    }
  } catch (fs::filesystem_error const& l_error) {
    hostkit::alert((L"Failed to delete requested families: " + hostkit::fileErrorText(l_error) +
                    L".\n\nCheck the file access permissions.")
                       .c_str());
    // Relies on endCommand not returning: falling through would reach the save below with only
    // part of the families removed.
    hostkit::endCommand(3);
  }
  saveCatalogOrFail(l_transaction);
}

// The components of the family, chosen again while a typed identifier matches none; a script
// that types one fails.
std::list<::component::Component*> chosenComponents(::component::Family const& p_family,
                                                    bool p_scripted) {
  // Left by a successful return or by an exception not caught here, which passes on to the caller.
  for (;;) {
    try {
      return tw::component::io::chooseComponents(p_family, boost::none, p_scripted, false);
    } catch (tw::component::io::UnknownComponentId const& l_failure) {
      // An interactive run does nothing here and goes round the loop to the chooser again.
      if (p_scripted) tw::component::io::refuseComponentId(l_failure);
    } catch (::component::Family::ComponentLookupFailure const&) {
    }
  }
}

// Deletes the chosen components that no other component uses; a family left empty goes with
// its last component.
void deleteComponents(::component::Family const& p_family, bool p_scripted) {
  // The list is complete before anything is deleted, and p_family is not touched afterwards, as
  // the family may go with its last component.
  std::list<::component::Component*> const l_components = chosenComponents(p_family, p_scripted);
  if (!checkNotPlaced(*RhinoApp().ActiveDoc(), l_components)) return;
  tw::component::io::Transaction l_transaction;
  std::set<std::wstring> l_failed;
  for (::component::Component* l_component : l_components) {
    // Built before the removal is tried, so the handler below can name the component without
    // reading it again.
    std::wstring const l_name = fullName(*l_component);
    if (l_component->has_client()) {
      std::wstring l_text = L"The component '" + l_name +
                            L"' won't be deleted as it is used by the following components:";
      // Clients are held as dependencies, so the cast finds those that are components; others are
      // left out of the text.
      for (::component::Dependency<::component::Component>* l_client : l_component->get_clients())
        if (auto const* l_user = dynamic_cast<::component::Component const*>(l_client))
          l_text += L"\n\t- " + fullName(*l_user);
      hostkit::alert((l_text + L".").c_str());
      continue;
    }
    // The try block surrounds a single removal: unlike in deleteFamilies, a file error is noted
    // and the next component is still tried.
    try {
      tw::component::Model::Remove(l_component);
    } catch (fs::filesystem_error const&) {
      l_failed.insert(l_name);
    }
  }
  if (!l_failed.empty()) {
    std::wstring l_text = L"The following components failed to get deleted:";
    for (std::wstring const& l_name : l_failed) l_text += L"\n\t- " + l_name;
    hostkit::alert((l_text + L".\nCheck the access permissions.").c_str());
  }
  // Skips the save when every removal failed or nothing was chosen. With 3 chosen and 1 failed, 1
  // < 3 saves; with 3 failed, 3 < 3 does not. Components kept because of their users do not count
  // as failed.
  if (l_failed.size() < l_components.size()) saveCatalogOrFail(l_transaction);
}

}  // namespace

class CC_DeleteItem : public tw::ScriptCommand {
 public:
  CC_DeleteItem()
      : tw::ScriptCommand("977345CA-A0B8-4E24-9843-7F0089775727", names::CC_DeleteItem) {}

 private:
  // The answer No has two meanings: with one family it leads to the choice of components, with
  // several it ends the command.
  void run(bool p_scripted) override {
    tw::blocksCleanup(get_doc());
    tw::component::loadLayerSpecs();
    if (!p_scripted) tw::component::Catalog::AlertIfInactive();
    std::list<::component::Family*> const l_families =
        tw::component::io::chooseFamilies(boost::none, p_scripted, false);
    // Tested again under IDNO, so front() is used there only when the list holds exactly one
    // family.
    bool const l_one = l_families.size() == 1;
    int const l_answer =
        l_one ? RhinoMessageBox(L"Delete whole family ?", L"", MB_YESNOCANCEL)
              : RhinoMessageBox(
                    L"This operation is irreversible.\nDo you really want yo delete those "
                    L"families ?",
                    L"Confirmation", MB_YESNOCANCEL);
    switch (l_answer) {
      case IDYES:
        deleteFamilies(l_families);
        return;
      case IDNO:
        // Must not return, or deleteComponents would go on with the first of several families.
        if (!l_one) hostkit::endCommand(1);
        deleteComponents(*l_families.front(), p_scripted);
        return;
      case IDCANCEL:
        // Has no break because endCommand leaves the command; the assertion below is for answers
        // that the box does not offer.
        hostkit::endCommand(1);
      default:
        TW_ASSERT(0);
    }
  }
};

namespace {
CC_DeleteItem g_deleteItem;
}  // namespace

}  // namespace commands
