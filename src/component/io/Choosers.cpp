/*
 * Lets a command ask for component families and components of the catalog, through typed text when
 * scripted and through dialogs otherwise. A family choice yields a path, which is resolved to the
 * registered families at or below it. A component choice yields ids, which are turned into catalog
 * components through an id-to-key map built for that call. Cancels and refused choices come back
 * as exceptions and not as return values, so a caller that gets a result has no status to test.
 */
#include "component/io/Choosers.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include <platform/rhino.h>

#include "Config.h"
#include "UnknownKey.h"
#include "common/core/TW_error.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/LayerSpec.h"
#include "gui/ListDialog.h"
#include "gui/TreeDialog.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "pathsToTree.h"
#include "widgetkit/Directories.h"

namespace tw {
namespace component {

namespace {

// The tree dialog and both list dialogs are given this same window name.
std::wstring const g_windowName = L"ComponentChoiceWindow";

// The callers pass 1 for a cancel and 3 for a choice that is refused or cannot be made. Since it
// never returns, code after a guarded call may rely on the opposite of the guard's condition.
[[noreturn]] void end(int p_status) { throw hostkit::CommandException(p_status); }

// A typed string; a cancel ends the command with 1.
CRhinoGet::result typed(wchar_t const* p_prompt, bool p_acceptNothing, std::wstring& p_text) {
  CRhinoGetString l_get;
  l_get.SetCommandPrompt(p_prompt);
  l_get.AcceptNothing(p_acceptNothing);
  CRhinoGet::result const l_result = l_get.GetString();
  if (l_result == CRhinoGet::cancel) end(1);
  // On a result other than a string p_text keeps its old value, so a caller must look at the
  // result before using the text.
  if (l_result == CRhinoGet::string) p_text = l_get.String();
  return l_result;
}

// Looks the ids up in the same map the offer was made from. The result follows the order of p_ids
// and keeps repeats; the first id missing from the map throws, with the offered ids in the
// exception for the message.
std::list<::component::Component*> itemsOf(::component::Family const& p_family,
                                           ComponentChoices const& p_choices,
                                           std::list<std::wstring> const& p_ids) {
  std::list<::component::Component*> l_components;
  for (std::wstring const& l_id : p_ids) {
    auto const l_it = p_choices.a_itemKeys.find(l_id);
    if (l_it == p_choices.a_itemKeys.end())
      throw io::UnknownComponentId{{&p_family, {}}, l_id, p_choices.a_order};
    l_components.push_back(p_family.get_item(l_it->second));
  }
  return l_components;
}

// The dialog's result refers to the chosen strings; copying them here leaves the callers with a
// plain list of ids that itemsOf can take.
std::list<std::wstring> texts(gui::ListDialog::Chosen const& p) {
  std::list<std::wstring> l_texts;
  for (auto const& l_it : p) l_texts.push_back(*l_it);
  return l_texts;
}

}  // namespace

ComponentChoices componentChoices(::component::Family const& p_family,
                                  boost::optional<hostkit::Layer> const& p_layer) {
  ComponentChoices l_choices;
  l_choices.a_itemKeys = p_layer ? allowedComponentIds(p_family, *p_layer) : p_family.get_ids();
  std::vector<std::pair<::component::Family::ItemKey, std::wstring>> l_sorted;
  for (auto const& l_entry : l_choices.a_itemKeys)
    l_sorted.emplace_back(l_entry.second, l_entry.first);
  // The offer is ordered by item key and not by id text. The sort is stable, so ids with equal
  // keys keep the map's order: A, B, C with the keys 2, 1, 2 are offered as B, A, C.
  std::stable_sort(l_sorted.begin(), l_sorted.end(),
                   [](auto const& a, auto const& b) { return a.first < b.first; });
  for (auto const& l_entry : l_sorted) l_choices.a_order.push_back(l_entry.second);
  return l_choices;
}

// Walks the tree of names and the icon file's tree side by side and stores an icon in the data of
// the nodes it visits. p_icon is the icon inherited from the parent.
void applyTreeIcons(boost::property_tree::wptree& p_node,
                    boost::property_tree::wptree const& p_file, std::wstring const& p_icon) {
  for (auto& l_child : p_node) {
    std::wstring l_icon = p_icon;
    auto const l_it = p_file.find(l_child.first);
    if (l_it != p_file.not_found()) {
      // An entry without an icon of its own passes the inherited one on. With "x" inherited, an
      // entry holding "y" gives "y" to its node and to the level below; an empty entry gives "x"
      // to both.
      if (!l_it->second.data().empty()) l_icon = l_it->second.data();
      applyTreeIcons(l_child.second, l_it->second, l_icon);
    }
    l_child.second.data() = l_icon;
  }
}

namespace io {

// Does not return: after the message the command ends with 3. chooseComponentOrFamily relies on
// this when it goes on to use the id.
void refuseComponentId(UnknownComponentId const& p_failure) {
  std::wstring l_text = L"Component '" + p_failure.a_id + L"' not found in family '" +
                        p_failure.a_family->get_name() + L"'.";
  if (!p_failure.a_offered.empty())
    l_text += L"\nValues offered: " + quotedValues(p_failure.a_offered) + L".";
  hostkit::alert(l_text.c_str());
  end(3);
}

std::list<::component::Family*> familiesUnder(std::wstring const& p_path) {
  std::list<::component::Family*> l_families;
  // The slash keeps the match on whole path steps: "a/b" takes "a/b" and "a/b/c" but not "a/bc".
  std::wstring const l_prefix = p_path + L"/";
  for (auto const& l_entry : ::component::Family::Get_Instances())
    if (l_entry.first == p_path || l_entry.first.compare(0, l_prefix.size(), l_prefix) == 0)
      l_families.push_back(l_entry.second);
  return l_families;
}

// Returns at least one family, and exactly one when p_single is set; each other outcome leaves by
// exception.
std::list<::component::Family*> chooseFamilies(boost::optional<hostkit::Layer> const& p_layer,
                                               bool p_scripted, bool p_single) {
  std::set<std::wstring> l_names = ::component::Family::Get_names();
  if (l_names.empty()) {
    // The layer's rules are not the reason: the catalog holds nothing.
    hostkit::alert((L"No component found\nThe component catalog '" +
                    componentsFilePath().wstring() + L"' holds no component.")
                       .c_str());
    end(3);
  }
  if (p_layer) l_names = allowedFamilies(l_names, *p_layer);
  if (l_names.empty()) {
    hostkit::alert("No authorized component was found for this layer.");
    end(3);
  }
  std::wstring l_path;
  if (p_scripted) {
    // typed has already ended the command on a cancel, and an empty answer is not accepted here,
    // so another result than a string is unexpected.
    if (typed(L"Choose component family", false, l_path) != CRhinoGet::string) TW_ASSERT(0);
  } else {
    try {
      l_path = gui::TreeDialog::chooseWithRecent(
          L"Choose component family", pathsToTree(l_names, Catalog::Get_TreeInfo()),
          Config::Get_ComponentIconPath(), p_single ? gui::TreeDialog::k_LeavesOnly : 0,
          g_windowName, ::component::Family::a_LastAdded);
    } catch (gui::TreeDialog::Cancel const&) {
      end(1);
    } catch (gui::Directories::IconError const&) {
      std::ostringstream l_quoted;
      l_quoted << gui::Directories::IconFilename();
      hostkit::alert(
          ("Failed to create icon from '" + l_quoted.str() + "'.\n\nCheck the location.").c_str());
      end(3);
    }
  }
  std::list<::component::Family*> const l_families = familiesUnder(l_path);
  if (l_families.empty()) {
    // Only a typed path gets the message with the values offered; a path from the tree ends the
    // command without one.
    if (p_scripted)
      hostkit::alert((L"Unknown component family '" + l_path + L"'.\nValues offered: " +
                      quotedValues({l_names.begin(), l_names.end()}) + L".")
                         .c_str());
    end(3);
  }
  // A path can name a group as well as a family, so a single choice has to be tested on the
  // families found, not on the text.
  if (p_single && l_families.size() > 1) {
    std::list<std::wstring> l_named;
    for (::component::Family const* l_family : l_families) l_named.push_back(l_family->get_name());
    hostkit::alert((L"The family path names several families: choose one family.\n" +
                    quotedValues(l_named) + L".")
                       .c_str());
    end(3);
  }
  return l_families;
}

std::list<::component::Component*> chooseComponents(::component::Family const& p_family,
                                                    boost::optional<hostkit::Layer> const& p_layer,
                                                    bool p_scripted, bool p_single) {
  ComponentChoices const l_choices = componentChoices(p_family, p_layer);
  std::list<std::wstring> l_ids;
  if (p_scripted) {
    std::wstring l_id;
    // The typed id is not checked here; itemsOf throws UnknownComponentId when it is not among the
    // choices.
    if (typed(L"Choose component", false, l_id) != CRhinoGet::string) TW_ASSERT(0);
    l_ids.push_back(l_id);
  } else if (l_choices.a_order.size() == 1) {
    // With a single choice there is nothing to ask, so the dialog is skipped. A script is still
    // prompted, which keeps its sequence of answers the same whatever the family holds.
    l_ids = l_choices.a_order;
  } else {
    try {
      l_ids = texts(gui::ListDialog::choose(L"Choose component", l_choices.a_order, {}, p_single,
                                            g_windowName));
    } catch (gui::ListDialog::Cancel const&) {
      end(1);
    }
  }
  return itemsOf(p_family, l_choices, l_ids);
}

::component::Component* chooseComponent(hostkit::Layer const& p_layer, bool p_scripted) {
  std::list<::component::Family*> const l_families = chooseFamilies(p_layer, p_scripted, true);
  // Holds because chooseFamilies was called with p_single set.
  TW_ASSERT(l_families.size() == 1);
  std::list<::component::Component*> const l_components =
      chooseComponents(*l_families.front(), p_layer, p_scripted, true);
  // Null when the choice came back empty.
  return l_components.empty() ? nullptr : l_components.front();
}

// No layer is passed to componentChoices, so the offer is all the ids of the family.
std::list<::component::Component*> chooseComponentOrFamily(::component::Family const& p_family,
                                                           bool p_scripted) {
  ComponentChoices const l_choices = componentChoices(p_family);
  std::list<std::wstring> l_ids;
  if (p_scripted) {
    std::wstring l_id;
    CRhinoGet::result const l_result =
        typed(L"Choose component (nothing to choose the whole family)", true, l_id);
    if (l_result == CRhinoGet::nothing) {
      // An empty answer is accepted by this prompt and stands for the whole family, in the offered
      // order.
      l_ids = l_choices.a_order;
    } else if (l_result == CRhinoGet::string) {
      // Checked before itemsOf so that an unknown id gives a message and status 3 here, where
      // chooseComponents lets UnknownComponentId reach its caller.
      if (std::find(l_choices.a_order.begin(), l_choices.a_order.end(), l_id) ==
          l_choices.a_order.end())
        refuseComponentId({{&p_family, {}}, l_id, l_choices.a_order});
      l_ids.push_back(l_id);
    } else {
      TW_ASSERT(0);
    }
  } else if (l_choices.a_order.size() == 1) {
    l_ids = l_choices.a_order;
  } else {
    try {
      l_ids = texts(
          gui::ListDialog::chooseSeveral(L"Choose component", l_choices.a_order, g_windowName));
    } catch (gui::ListDialog::Cancel const&) {
      end(1);
    }
  }
  return itemsOf(p_family, l_choices, l_ids);
}

}  // namespace io
}  // namespace component
}  // namespace tw
