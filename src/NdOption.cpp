/*
 * Offers a nominal diameter as a command-line option, taken from a dialog or, in scripted use,
 * from typed text. The selection is an iterator into the option's own list of diameters, so it has
 * to be found again whenever that list is replaced. Selecting also sets the default shared through
 * nominalSize::Key, and the callback is called once update has accepted a choice.
 */
#include "NdOption.h"

#include <algorithm>
#include <iterator>

#include <platform/rhino.h>

#include "UnknownKey.h"
#include "common/core/TW_error.h"
#include "gui/ListDialog.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "nominalSize/io/Key.h"
#include "pick/PointPicker.h"
#include "widgetkit/Directories.h"

namespace tw {

NdOption::NdOption(SelectionCallback p_callback, nominalSize::Key const& p_default,
                   Domain::const_iterator p_first, Domain::const_iterator p_last, bool p_scripted)
    : pick::OptionItem(L"NominalDiameter"),
      a_domain(p_first, p_last),
      a_callback(std::move(p_callback)),
      a_current(p_default),
      a_scripted(p_scripted) {
  // Searched in the option's own copy, since an iterator of the caller's range would belong to
  // another list.
  a_selected = std::find(a_domain.begin(), a_domain.end(), p_default);
  // clang-format off
  TW_ASSERT(get_selected() != a_domain.end());
  // clang-format on
  select(a_selected);
}

NdOption::~NdOption() = default;

// The position must be one of a_domain's and not its end, because it is dereferenced at once.
void NdOption::select(Domain::const_iterator p_position) {
  TW_ASSERT(!a_domain.empty());
  a_selected = p_position;
  nominalSize::Key::Set_Default(*a_selected);
  changed();
}

void NdOption::setDomain(Domain const& p_domain) {
  // Nothing is selected after a refused empty domain.
  nominalSize::Key const l_remembered =
      a_selected == a_domain.end() ? nominalSize::Key() : *a_selected;
  if (&p_domain != &a_domain) {
    a_domain = p_domain;
    // Leaves no iterator to the old list behind if the new domain is refused below.
    a_selected = a_domain.end();
  }
  TW_ASSERT(!a_domain.empty());
  auto const l_it = std::find(a_domain.begin(), a_domain.end(), l_remembered);
  // A diameter still offered stays selected without touching the default; otherwise the first one
  // is selected, which does set it.
  if (l_it != a_domain.end())
    a_selected = l_it;
  else
    select(a_domain.begin());
}

NdOption::Domain NdOption::preferedDomain() const {
  Domain l_result = a_domain;
  std::list<nominalSize::Key> const l_prefered = nominalSize::Key::Prefered();
  // Walked backwards because each hit goes to the front: for 1,2,3,4 with 3,1 preferred, 1 is
  // moved first and then 3, giving 3,1,2,4. Preferred diameters not in the domain are skipped.
  for (auto l_it = l_prefered.rbegin(); l_it != l_prefered.rend(); ++l_it) {
    auto const l_found = std::find(l_result.begin(), l_result.end(), *l_it);
    if (l_found != l_result.end()) l_result.splice(l_result.begin(), l_result, l_found);
  }
  return l_result;
}

int NdOption::addOption(pick::PointPicker*) {
  TW_ASSERT(a_owner);
  std::wstring const l_value = nominalSize::io::Key::OptionString(*a_selected);
  return a_owner->addCommandOption(CRhinoCommandOptionName(L"NominalDiameter", L"NominalDiameter"),
                                   CRhinoCommandOptionValue(l_value.c_str(), l_value.c_str()));
}

void NdOption::update() {
  if (!a_scripted) {
    try {
      select(chooseNdInList(a_domain, L"Choose ND", *a_selected).front());
    } catch (gui::ListDialog::Cancel const&) {
      // Leaving the dialog keeps the previous diameter and makes no callback, whereas cancelling
      // the scripted prompt ends the command.
      return;
    } catch (gui::Directories::IconError const& l_error) {
      hostkit::alert(l_error.what().c_str());
      throw hostkit::CommandException(3);
    }
  } else {
    ON_wString l_text;
    CRhinoCommand::result const l_result = RhinoGetString(L"Choose ND", false, l_text);
    if (l_result == CRhinoCommand::cancel) throw hostkit::CommandException(1);
    if (l_result != CRhinoCommand::success) TW_ASSERT(0);
    std::wstring const l_typed(static_cast<wchar_t const*>(l_text));
    // A text that reads as no diameter ends the command with the reader's error; a diameter
    // that is not offered is alerted and ends the command too: a script never goes on with the
    // previous diameter.
    nominalSize::Key const l_key = nominalSize::io::Key::FromOptionString(l_typed);
    auto const l_it = std::find(a_domain.cbegin(), a_domain.cend(), l_key);
    if (l_it == a_domain.cend()) {
      std::list<std::wstring> l_values;
      for (nominalSize::Key const& l_offered : a_domain)
        l_values.push_back(nominalSize::io::Key::OptionString(l_offered));
      refuseUnknownKey(l_typed, l_values);
    }
    select(l_it);
  }
  // Reached only with an accepted choice, and set before the callback so that it finds the option
  // up to date.
  a_current = *a_selected;
  nominalSize::Key::Set_Default(a_current);
  a_callback(a_current);
}

void NdOption::changed() {}

// The iterators returned point into p_keys, which must outlive them.
std::list<NdOption::Domain::const_iterator> chooseNdInList(NdOption::Domain const& p_keys,
                                                           std::wstring const& p_title,
                                                           nominalSize::Key const& p_current) {
  gui::ListDialog::Items l_items;
  for (nominalSize::Key const& l_key : p_keys)
    l_items.push_back(nominalSize::io::Key::OptionString(l_key));
  gui::ListDialog::Chosen const l_chosen = gui::ListDialog::choose(
      p_title, l_items, {nominalSize::io::Key::OptionString(p_current)}, true, boost::none);
  std::list<NdOption::Domain::const_iterator> l_positions;
  // The dialog answers with places in l_items, which was filled in the order of p_keys, so the
  // same distance leads to the diameter.
  for (auto const& l_item : l_chosen)
    l_positions.push_back(std::next(p_keys.begin(), std::distance(l_items.cbegin(), l_item)));
  return l_positions;
}

}  // namespace tw
