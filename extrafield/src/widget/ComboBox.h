#pragma once
// The row of an enumeration attribute: a drop-down list of its literals.
#include <platform/ui/pages.h>

#include <list>
#include <string>

#include "extrafield/src/attribute/Widget.h"

namespace widget {

class ComboBox : public CRhinoUiOptionsListCtrlComboBox, public attribute::ValueWidget {
 public:
  // The literals belong to the enumeration, which outlives the row.
  ComboBox(std::wstring const& p_label, std::list<std::wstring> const& p_literals);
  ~ComboBox() override;

  // Every literal in order; false when one cannot be added.
  bool fillList() override;
  // Opens on the entry of the shown text (none matches "(varies)" or "(no value)").
  bool selectCurrent() override;
  // The chosen literal becomes the row's text and the edited value (no check: it is a value).
  void onSelect() override;

  std::list<std::wstring> const& a_literals;
};

}  // namespace widget
