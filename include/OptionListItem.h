#pragma once
// List options: a command option whose value is one element of a fixed list. OptionListItem
// calls a callback with the chosen value; OptionEnumItem offers every value of an enumeration
// (EnumValues<T>) and writes the chosen one into the caller's variable.
//
// T is copyable, comparable for equality and has a text form, toText(T), found by argument
// lookup (std::wstring is its own text). Each text must be a valid option value name.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include <boost/function.hpp>

#include <platform/rhino.h>

#include "common/core/TW_error.h"
#include "pick/OptionItem.h"
#include "pick/PointPicker.h"

namespace tw {

inline std::wstring toText(std::wstring const& p_value) { return p_value; }

template <class T>
struct EnumValues;

template <class T>
class OptionListItem : public pick::OptionItem {
 public:
  typedef boost::function<void(T const&)> SelectionCallback;
  typedef typename std::list<T>::const_iterator Iterator;

  // Chooses the first value equal to the default ("l_it != l_last" when none is), else the first.
  OptionListItem(SelectionCallback p_callback, std::wstring const& p_label, Iterator p_first,
                 Iterator p_last, T const* p_default)
      : pick::OptionItem(Callback(), p_label), a_selectedIndex(0), a_values(p_first, p_last) {
    if (p_default) a_selectedIndex = indexOf(*p_default);
    setCallback([this, p_callback] { p_callback(get_selected()); });
    buildOptionValues();
  }
  // The chosen position given; no callback.
  OptionListItem(std::wstring const& p_label, Iterator p_first, Iterator p_last, int p_selected)
      : pick::OptionItem(Callback(), p_label),
        a_selectedIndex(p_selected),
        a_values(p_first, p_last) {
    buildOptionValues();
  }

  // Reads the chosen value, then calls the callback.
  void update() override {
    readSelection();
    pick::OptionItem::update();
  }
  int addOption(pick::PointPicker* p_owner) override {
    // clang-format off
    TW_ASSERT(CRhinoGet::IsValidOptionName (a_label.c_str()));
    // clang-format on
    return p_owner->getter().AddCommandOptionList(
        CRhinoCommandOptionName(a_label.c_str(), a_label.c_str()), a_optionValues, a_selectedIndex);
  }
  virtual ~OptionListItem() = default;
  // The index of the value the designer chose, as the owner's getter reports it.
  virtual void readSelection() {
    CRhinoCommandOption const* const l_option = a_owner->getter().Option();
    if (l_option) a_selectedIndex = l_option->m_list_option_current;
  }

  T const& get_selected() const {
    TW_ASSERT(a_selectedIndex > -1);
    return a_values[static_cast<std::size_t>(a_selectedIndex)];
  }
  std::int32_t indexOf(T const& p_value) const {
    auto const l_last = a_values.end();
    auto const l_it = std::find(a_values.begin(), l_last, p_value);
    TW_ASSERT(l_it != l_last);
    return static_cast<std::int32_t>(l_it - a_values.begin());
  }
  std::vector<T> const& values() const { return a_values; }
  ON_ClassArray<CRhinoCommandOptionValue> const& optionValues() const { return a_optionValues; }

 protected:
  std::int32_t a_selectedIndex;
  std::vector<T> a_values;
  ON_ClassArray<CRhinoCommandOptionValue> a_optionValues;

 private:
  void buildOptionValues() {
    a_optionValues.Reserve(static_cast<int>(a_values.size()));
    for (T const& l_value : a_values) {
      std::wstring const l_currentValueStr = toText(l_value);
      // clang-format off
      TW_ASSERT(CRhinoGet::IsValidOptionValueName (l_currentValueStr.c_str()));
      // clang-format on
      a_texts.push_back(l_currentValueStr);
      a_optionValues.Append(
          CRhinoCommandOptionValue(a_texts.back().c_str(), a_texts.back().c_str()));
    }
  }

  // The texts the host option values point to (a list: its elements never move).
  std::list<std::wstring> a_texts;
};

template <class T>
class OptionEnumItem : public OptionListItem<T> {
 public:
  // Every value of the enumeration; the target's current value chosen.
  OptionEnumItem(std::wstring const& p_label, T& p_target)
      : OptionListItem<T>(p_label, EnumValues<T>::Get_List().begin(),
                          EnumValues<T>::Get_List().end(), positionOf(p_target)),
        a_target(&p_target) {}

  // Reads the chosen value and writes it into the target; no callback.
  void update() override {
    this->readSelection();
    *a_target = this->get_selected();
  }

 private:
  static int positionOf(T const& p_value) {
    std::list<T> const& l_values = EnumValues<T>::Get_List();
    auto const l_last = l_values.end();
    auto const l_it = std::find(l_values.begin(), l_last, p_value);
    TW_ASSERT(l_it != l_last);
    return static_cast<int>(std::distance(l_values.begin(), l_it));
  }

  T* a_target;
};

}  // namespace tw
