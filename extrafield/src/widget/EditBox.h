#pragma once
// The row of an attribute whose values are typed: the text is checked by the attribute's type.
#include <platform/ui/pages.h>

#include <string>

#include "extrafield/src/attribute/Widget.h"

namespace widget {

class EditBox : public CRhinoUiOptionsListCtrlEditBox, public attribute::ValueWidget {
 public:
  explicit EditBox(std::wstring const& p_label);
  ~EditBox() override;

  // An empty text is no value; another text must be a value of the type (else it is refused and
  // the edited value stays).
  bool acceptText(const wchar_t* p_text) override;
  // "(no value)" and "(varies)" are not edited as text: the editor starts empty.
  void beginEdit(bool p_byKeyboard) override;
};

}  // namespace widget
