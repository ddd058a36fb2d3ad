#pragma once
// tw::GetPipingObject: the context picker of the commands that change a pipeline around one
// piping object. It picks exactly one piping object whose piping type is in a mask (2 pipes,
// 4 elbows, 8 components, 14 all) and hands out the object and its element data. Interactive,
// the designer clicks the object; scripted, the designer gives a point near one of the
// object's ends (its connection circles), which typed coordinates can do.
//
//   tw::GetPipingObject l_getter(l_doc, !p_context.IsInteractive(), 2);
//   l_getter.setPrompt(L"Select pipe");
//   if (l_getter.pick() == 2) use(l_getter.inner().a_data);

#include <cstdint>
#include <memory>

#include "CommandContextPicker.h"

class CRhinoObject;

namespace hostkit {
class Doc;
}

namespace tw {

class PipingElementUD;

class GetPipingObject : public CommandContextPicker {
 public:
  // The inner picker: 4 when an object of the mask was chosen (a_object and a_data then
  // hold it), 0 when cancelled, 1 when there is nothing to pick.
  class AbstractPipingObjectPicker {
   public:
    explicit AbstractPipingObjectPicker(std::int32_t p_typeMask) : a_typeMask(p_typeMask) {}
    AbstractPipingObjectPicker(AbstractPipingObjectPicker const&) = delete;
    AbstractPipingObjectPicker& operator=(AbstractPipingObjectPicker const&) = delete;
    virtual void enablePreSelect(bool p_enable) = 0;
    virtual int pick() = 0;
    virtual void setPrompt(wchar_t const* p_prompt) = 0;
    virtual ~AbstractPipingObjectPicker() = default;

    CRhinoObject const* a_object = nullptr;
    PipingElementUD* a_data = nullptr;
    std::int32_t a_typeMask;
  };

  // Scripted: the candidates are the ends of the objects of the mask, each object drawn alone
  // while hovered.
  GetPipingObject(hostkit::Doc& p_doc, bool p_scripted, int p_typeMask);
  ~GetPipingObject() override;

  void setPrompt(wchar_t const* p_prompt) override;
  // 0 cancelled, 2 chosen; a scripted pick without any candidate ends the command with the
  // alert "There is no piping object to pick." (hostkit::CommandException status 3); any other
  // answer: assertion "0".
  int pick() override;
  // A getter cannot change its way of picking: assertion "0".
  void modeChanged(bool p_scripted) override;

  AbstractPipingObjectPicker& inner() const { return *a_picker; }

 private:
  std::unique_ptr<AbstractPipingObjectPicker> a_picker;
};

}  // namespace tw
