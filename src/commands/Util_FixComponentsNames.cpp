// TW_Util_FixComponentsNames, posted by the catalog loader when a family name holds a blank:
// moves the components of every such family to the family of the name without blanks, saves
// the catalog and lists the shape files that could not be copied and the components that
// could not be moved.
#include <algorithm>
#include <list>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <platform/rhino.h>
#include <boost/filesystem/operations.hpp>

#include "Posted.h"
#include "SaveCatalog.h"
#include "commands/CC_DeleteItem.h"
#include "commands/Names.h"
#include "common/instance/singleton.h"
#include "common/io/copy.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/io/Component.h"
#include "component/io/Transaction.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"

namespace commands {

namespace {

namespace fs = boost::filesystem;

std::wstring withoutBlanks(std::wstring p) {
  p.erase(std::remove(p.begin(), p.end(), L' '), p.end());
  return p;
}

// The path as the path library writes it: in double quotes, "&" before a quote or "&".
std::wstring quoted(fs::path const& p) {
  std::wostringstream l_text;
  l_text << p;
  return l_text.str();
}

// What a run could not do.
struct Failures {
  // By copy failure kind (0: no source file, 1: the destination cannot be made).
  std::map<int, std::set<fs::path>> a_copies;
  // "family/identifier: reason" of the components that stayed for another reason.
  std::list<std::wstring> a_moves;

  bool empty() const { return a_copies.empty() && a_moves.empty(); }
  std::wstring text() const {
    std::wstring l_text = L"The command failed.";
    for (auto const& l_kind : a_copies) {
      l_text += l_kind.first == 0
                    ? L"\n\nThe following files do not exist:"
                    : L"\n\nFailed to create the following files; the pathes name may be too long:";
      for (fs::path const& l_path : l_kind.second) l_text += L"\n\t- " + quoted(l_path);
      l_text += L".";
    }
    if (!a_moves.empty()) {
      l_text += L"\n\nThe following components could not be moved:";
      for (std::wstring const& l_move : a_moves) l_text += L"\n\t- " + l_move;
      l_text += L".";
    }
    return l_text;
  }
};

// Moves the component to the family, recording what keeps it where it is.
void move(::component::Component* p, std::wstring const& p_family, Failures& p_failures) {
  std::wstring const l_name = p->get_name() + L"/" + p->idString();
  try {
    tw::component::io::changeFamily(p_family, p);
  } catch (::io::copy_error const& l_error) {
    p_failures.a_copies[l_error.a_kind].insert(l_error.a_path);
  } catch (::component::ComponentAlreadyExisting const&) {
    p_failures.a_moves.push_back(l_name + L": the family '" + p_family +
                                 L"' already holds a component of the same sizes and shape");
  } catch (fs::filesystem_error const& l_error) {
    p_failures.a_moves.push_back(l_name + L": " + hostkit::fileErrorText(l_error));
  }
}

}  // namespace

class Util_FixComponentsNames : public tw::ScriptCommand,
                                public instance::singleton_rough<Util_FixComponentsNames> {
 public:
  Util_FixComponentsNames()
      : tw::ScriptCommand("59CEBFF7-A82B-4A56-83D0-6F12F042A0B4", names::Util_FixComponentsNames) {}
  ~Util_FixComponentsNames() override = default;

 private:
  void run(bool) override {
    std::map<std::wstring, std::list<::component::Component*>> l_byName;
    for (auto const& l_entry : ::component::Component::Get_Instances())
      l_byName[l_entry.second->get_name()].push_back(l_entry.second);
    // A placed component of a family to rename stops the command before anything moves.
    std::list<::component::Component*> l_toMove;
    for (auto const& l_name : l_byName)
      if (!tw::component::io::nameWithoutSpace(l_name.first))
        l_toMove.insert(l_toMove.end(), l_name.second.begin(), l_name.second.end());
    if (!checkNotPlaced(*RhinoApp().ActiveDoc(), l_toMove))
      throw hostkit::CommandException(CRhinoCommand::failure);
    bool l_changed = false;
    Failures l_failures;
    // The shape files move in the one commit with the catalog files.
    tw::component::io::Transaction l_transaction;
    for (auto const& l_name : l_byName) {
      if (tw::component::io::nameWithoutSpace(l_name.first)) continue;
      l_changed = true;
      std::wstring const l_newName = withoutBlanks(l_name.first);
      std::wstring const l_refusal = tw::component::io::familyNameRefusal(l_newName);
      for (::component::Component* l_component : l_name.second) {
        if (l_refusal.empty())
          move(l_component, l_newName, l_failures);
        else
          l_failures.a_moves.push_back(l_component->get_name() + L"/" + l_component->idString() +
                                       L": " + l_refusal);
      }
    }
    if (l_changed) saveCatalogOrFail(l_transaction);
    if (l_failures.empty()) return;
    hostkit::alert(l_failures.text().c_str());
    throw hostkit::CommandException(CRhinoCommand::failure);
  }
};

namespace {
Util_FixComponentsNames g_fixComponentsNames;
}  // namespace

tw::ScriptCommand* fixComponentsNamesCommand() { return &g_fixComponentsNames; }

}  // namespace commands
