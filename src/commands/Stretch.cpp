// TW_Stretch: lengthens or shortens a pipe along its axis, carrying what hangs on its moving end.
#include <memory>

#include "GetPipingObject.h"
#include "PipeStretchPicker.h"
#include "PipelineChangeCommand.h"
#include "PipingElementUD.h"
#include "PipingGraph.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"

namespace commands {

// Turns the picked element into a piping graph and hands the rest of the change to a
// PipeStretchPicker.
class Stretch : public tw::PipelineChangeCommand {
 public:
  explicit Stretch(char const* p_id) : tw::PipelineChangeCommand(p_id, names::Stretch) {}

 protected:
  std::unique_ptr<tw::CommandContextPicker> newContextPicker(bool p_scripted) override {
    return std::make_unique<tw::GetPipingObject>(get_doc(), p_scripted, 2);
  }
  std::unique_ptr<tw::PipelineChangePicker> runChange(bool p_scripted) override {
    // The downcast relies on newContextPicker() building a GetPipingObject.
    tw::GetPipingObject& l_getter = static_cast<tw::GetPipingObject&>(getContextPicker(p_scripted));
    tw::PipingElementUD* const l_element = l_getter.inner().a_data;
    TW_ASSERT(l_element);
    std::unique_ptr<tw::PipingGraph> l_graph = std::make_unique<tw::PipingGraph>(*l_element);
    // The stretch picker is built only for a graph that starts at a pipe; another start element
    // ends in TW_FAIL().
    if (!l_graph->get_start().isPipe()) TW_FAIL();
    std::unique_ptr<tw::PipelineChangePicker> l_picker =
        tw::PipeStretchPicker::Create(get_doc(), *l_graph);
    // The graph is destroyed before the picker is returned, so nothing that runs during the pick
    // may still refer to it.
    l_graph.reset();
    return l_picker;
  }
  wchar_t const* prompt() const override { return L"Select pipe/elbow to stretch"; }
};

namespace {
Stretch g_stretch("EDBC2A90-D7EE-4E29-AA46-93E354B5567D");
}  // namespace

}  // namespace commands
