#pragma once
// tw::OptionMapItem<Map>: the command option through which the designer chooses one entry of a
// catalogue (a pipe, elbow or tapping class, an angle). The command line shows the label with
// the selected key; choosing the option opens the tree chooser over the keys of the domain, or,
// in a run from a script, reads the key typed at the prompt. The option is a usage of the
// catalogue: its owner may narrow the domain, and every selection is preferred by the
// catalogue.
//
// Holders delete an option through its usage base (the option-item base has no virtual
// destructor).

#include <algorithm>
#include <list>
#include <sstream>
#include <string>
#include <type_traits>

#include <boost/algorithm/string/replace.hpp>
#include <boost/function.hpp>
#include <boost/lexical_cast.hpp>

#include <platform/rhino.h>

#include "UnknownKey.h"
#include "common/core/TW_error.h"
#include "gui/TreeDialog.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "nominalSize/CatalogUsage.h"
#include "pick/OptionItem.h"
#include "pick/PointPicker.h"
#include "widgetkit/Directories.h"

namespace tw {

template <class Map>
class OptionMapItem : public pick::OptionItem,
                      public nominalSize::CatalogUsage<Map, nominalSize::RhinoOptionTag> {
 public:
  typedef nominalSize::CatalogUsage<Map, nominalSize::RhinoOptionTag> Usage;
  typedef typename Usage::CatalogType CatalogType;
  typedef typename Map::key_type Key;
  typedef typename Map::const_iterator Position;
  typedef boost::function<void(Position)> SelectionCallback;

  // The whole catalogue, the key of the default position selected ("get_selected() !=
  // a_domain.end()" for the map's end). BadCatalogKeys when a key is no option value name.
  OptionMapItem(std::wstring const& p_label, CatalogType* p_catalog, SelectionCallback p_callback,
                Position p_default, bool p_scripted, std::wstring const& p_prompt)
      : pick::OptionItem(p_label),
        Usage(p_catalog, p_default),
        a_callback(std::move(p_callback)),
        a_scripted(p_scripted),
        a_prompt(p_prompt) {
    checkSelection();
  }
  // The whole catalogue, its first key selected (an empty catalogue fails as above).
  OptionMapItem(std::wstring const& p_label, CatalogType* p_catalog, SelectionCallback p_callback,
                bool p_scripted, std::wstring const& p_prompt)
      : pick::OptionItem(p_label),
        Usage(p_catalog),
        a_callback(std::move(p_callback)),
        a_scripted(p_scripted),
        a_prompt(p_prompt) {
    checkSelection();
  }
  OptionMapItem(OptionMapItem const&) = delete;
  OptionMapItem& operator=(OptionMapItem const&) = delete;

  Position get_selected() const { return this->a_selected; }
  bool is_scripted() const { return a_scripted; }

  // The label with the selected key, blanks written "_"; the label alone without a selection.
  int addOption(pick::PointPicker*) override {
    TW_ASSERT(a_owner);
    // clang-format off
    TW_ASSERT(CRhinoGet::IsValidOptionName (a_label.c_str()));
    // clang-format on
    CRhinoCommandOptionName const l_name(a_label.c_str(), a_label.c_str());
    if (this->a_selected == this->a_domain.end())
      return a_owner->addCommandOption(l_name, CRhinoCommandOptionValue());
    std::wstring const l_str = boost::algorithm::replace_all_copy(
        KeyText(this->a_selected->first), std::wstring(L" "), std::wstring(L"_"));
    // clang-format off
    TW_ASSERT(CRhinoGet::IsValidOptionValueName (l_str.c_str()));
    // clang-format on
    return a_owner->addCommandOption(l_name,
                                     CRhinoCommandOptionValue(l_str.c_str(), l_str.c_str()));
  }

  // The designer chose the option: the tree chooser, or the typed key; then the callback. A
  // cancelled chooser changes nothing (no callback); a cancelled prompt ends the command
  // (status 1); a typed key that names nothing the option offers is alerted "Unknown key:
  // '...'." with the offered keys on a second line and ends the command
  // (hostkit::CommandException 3): a script never goes on with the previous choice.
  void update() override {
    if (a_scripted)
      typed();
    else if (!chosen())
      return;
    a_callback(this->a_selected);
  }

  // The text of a key: the key itself, or the number's lexical form.
  static std::wstring KeyText(Key const& p) {
    if constexpr (std::is_same<Key, std::wstring>::value)
      return p;
    else
      return boost::lexical_cast<std::wstring>(p);
  }
  static Key KeyOf(std::wstring const& p) {
    if constexpr (std::is_same<Key, std::wstring>::value)
      return p;
    else
      return boost::lexical_cast<Key>(p);
  }

 private:
  using Usage::a_domain;

  void checkSelection() {
    this->a_catalog->checkKeys();
    // clang-format off
    TW_ASSERT(get_selected() != a_domain.end());
    // clang-format on
  }

  // Through the tree chooser; false when the designer cancelled.
  bool chosen() {
    // One top-level leaf per key; "/" would read as a level, so it is shown as ":".
    std::list<std::wstring> l_texts;
    gui::TreeDialog::Tree l_tree;
    for (auto const& l_entry : this->a_domain) {
      l_texts.push_back(boost::algorithm::replace_all_copy(KeyText(l_entry.first),
                                                           std::wstring(L"/"), std::wstring(L":")));
      l_tree.push_back(std::make_pair(l_texts.back(), gui::TreeDialog::Tree()));
    }
    std::list<std::wstring> l_recent;
    if (this->a_selected != this->a_domain.end())
      l_recent.push_back(boost::algorithm::replace_all_copy(
          KeyText(this->a_selected->first), std::wstring(L"/"), std::wstring(L":")));
    std::wstring l_choice;
    try {
      l_choice =
          gui::TreeDialog::chooseWithRecent(L"Choose value", l_tree, boost::none,
                                            gui::TreeDialog::k_LeavesOnly, boost::none, l_recent);
    } catch (gui::TreeDialog::Cancel const&) {
      return false;
    } catch (gui::Directories::IconError const& l_error) {
      hostkit::alert(l_error.what().c_str());
      throw hostkit::CommandException(3);
    }
    auto const l_last = l_texts.end();
    auto const l_it = std::find(l_texts.begin(), l_last, l_choice);
    TW_ASSERT(l_it != l_last);
    auto l_entry = this->a_domain.begin();
    std::advance(l_entry, std::distance(l_texts.begin(), l_it));
    if constexpr (std::is_same<Key, std::wstring>::value)
      this->select(l_entry->first);
    else
      this->select(KeyOf(l_choice));
    return true;
  }

  // Through the typed key.
  void typed() {
    ON_wString l_text;
    CRhinoCommand::result const l_result = RhinoGetString(a_prompt.c_str(), false, l_text);
    if (l_result == CRhinoCommand::cancel) throw hostkit::CommandException(1);
    if (l_result != CRhinoCommand::success) TW_ASSERT(0);
    std::wstring l_typed(static_cast<wchar_t const*>(l_text));
    if constexpr (std::is_same<Key, std::wstring>::value) {
      if (this->a_domain.find(l_typed) != this->a_domain.end()) {
        this->select(l_typed);
        return;
      }
    } else {
      // A text that is no number names no key either.
      Key l_key{};
      if (boost::conversion::try_lexical_convert(l_typed, l_key)) {
        if (this->a_domain.find(l_key) != this->a_domain.end()) {
          this->select(l_key);
          return;
        }
        std::wostringstream l_number;
        l_number << l_key;
        l_typed = l_number.str();
      }
    }
    std::list<std::wstring> l_values;
    for (auto const& l_entry : this->a_domain) l_values.push_back(KeyText(l_entry.first));
    refuseUnknownKey(l_typed, l_values);
  }

  SelectionCallback a_callback;
  bool a_scripted;
  std::wstring a_prompt;
};

}  // namespace tw
