/*
 * Asks the user for one piping object whose kind fits a type mask. The constructor chooses between
 * two pickers, a scripted one working on connection circles and an interactive one working on host
 * objects, and holds the choice in a_picker. Both leave the object and its data in a_object and
 * a_data and answer with the same numeric codes. pick() then turns those codes into the command's
 * own results or into exceptions.
 */
#include "GetPipingObject.h"

#include <string>

#include <platform/rhino.h>

#include "CCpicker.h"
#include "ConnectionCircle.h"
#include "PipingElementUD.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"

namespace tw {

namespace {

template <int N>
class PipingObjectPicker;

// Interactive: the host object getter, asked again until an object of the mask is picked.
template <>
class PipingObjectPicker<0> : public GetPipingObject::AbstractPipingObjectPicker,
                              public CRhinoGetObject {
 public:
  explicit PipingObjectPicker(int p_typeMask) : AbstractPipingObjectPicker(p_typeMask) {}

  void enablePreSelect(bool p_enable) override { EnablePreSelect(p_enable, true); }
  // Returns 0 on cancel, 3 on an option and 4 once a fitting object is stored. A wrong pick raises
  // an alert and the loop asks again.
  int pick() override {
    for (;;) {
      switch (GetObjects(1, 1)) {
        case CRhinoGet::cancel:
          return 0;
        case CRhinoGet::option:
          return 3;
        case CRhinoGet::object:
          break;
        default:
          TW_FAIL();
      }
      a_object = Object(0).Object();
      a_data = PipingElementUD::Get(a_object);
      if (a_data && a_data->isOfKind(a_typeMask)) return 4;
      hostkit::alert(a_data ? L"This object does not match expected type"
                            : L"This is not a piping object");
      // With pre-selection enabled, an object left selected could be taken again on the next pass,
      // so the rejected one is deselected first.
      a_object->Select(false);
    }
  }
  void setPrompt(wchar_t const* p_prompt) override { SetCommandPrompt(p_prompt); }
};

// Scripted: a pick of one end among the ends of the objects of the mask.
template <>
class PipingObjectPicker<1> : public GetPipingObject::AbstractPipingObjectPicker, public CCpicker {
 public:
  // Both predicates accept everything they are given, which leaves p_typeMask as the filter passed
  // to the base.
  PipingObjectPicker(hostkit::Doc& p_doc, int p_typeMask)
      : AbstractPipingObjectPicker(p_typeMask),
        CCpicker(p_doc, false, p_typeMask, TruePredicate<ConnectionCircle const*>(),
                 TruePredicate<PipingElementUD const*>(), true) {
    a_drawWholePipeline = false;
  }

  using CCpicker::pick;
  void enablePreSelect(bool p_enable) override { a_preSelect = p_enable; }
  int pick() override {
    if (!hasCandidates()) return 1;
    // An empty prompt is passed as null. Result 4 means a circle was chosen; other results go back
    // to the caller unchanged.
    int const l_result = ::pick::PointPicker::pick(a_prompt.empty() ? nullptr : a_prompt.c_str());
    if (l_result != 4) return l_result;
    a_data = get_selected()->get_element();
    // clang-format off
    TW_ASSERT(a_data);
    // clang-format on
    a_object = a_data->get_owner();
    return 4;
  }
  void setPrompt(wchar_t const* p_prompt) override {
    a_prompt = p_prompt;
    getter().SetCommandPrompt(p_prompt);
  }

 private:
  bool a_preSelect = false;
  std::wstring a_prompt;
};

}  // namespace

GetPipingObject::GetPipingObject(hostkit::Doc& p_doc, bool p_scripted, int p_typeMask)
    : CommandContextPicker(p_scripted) {
  if (p_scripted)
    a_picker.reset(new PipingObjectPicker<1>(p_doc, p_typeMask));
  else
    a_picker.reset(new PipingObjectPicker<0>(p_typeMask));
}

GetPipingObject::~GetPipingObject() = default;

void GetPipingObject::setPrompt(wchar_t const* p_prompt) { a_picker->setPrompt(p_prompt); }

// Maps the picker's 0 (cancel) to 0 and its 4 (picked) to 2. Code 1, nothing to pick, leaves by an
// exception.
int GetPipingObject::pick() {
  switch (a_picker->pick()) {
    case 0:
      return 0;
    case 4:
      return 2;
    case 1:
      // Nothing to pick: the command stops as cancelled; scripted, it fails with the reason.
      if (scripted) {
        hostkit::alert(L"There is no piping object to pick.");
        throw hostkit::CommandException(3);
      }
      throw hostkit::CommandException(1);
    default:
      TW_FAIL();
  }
}

// The picker is chosen once, in the constructor, so a change of mode is treated as an error here.
void GetPipingObject::modeChanged(bool) { TW_FAIL(); }

}  // namespace tw
