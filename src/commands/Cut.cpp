// TW_Cut: splits a straight pipe at a point picked along it (or a distance typed from its
// current first end, "Swap" choosing the end) into two pipes of the same class, size and layer
// with free ends at the cut; at an end of the pipe it only separates the pipe from its
// neighbour there. Anything but a position on a pipe ends the command as a failure, the model
// unchanged.
#include <list>
#include <memory>

#include <settingskit/actualOptions.h>

#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "EditRollback.h"
#include "GetPositionOnAPipe.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "ScriptCommand.h"
#include "Selection.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "pipe/Class.h"

namespace commands {

class Cut : public tw::ScriptCommand {
 public:
  explicit Cut(char const* p_id) : tw::ScriptCommand(p_id, names::Cut) {}

 protected:
  void run(bool p_scripted) override;

 private:
  // Replaces the side of the cut pipe from the end to the cut point.
  void rebuildPart(tw::ConnectionCircle* p_end, ON_3dPoint const& p_cutPoint,
                   pipingStandard::pipe::Class const& p_class);
};

void Cut::run(bool) {
  hostkit::Doc& l_doc = get_doc();
  std::list<CRhinoObject const*> l_pipes = tw::selectedPipes();
  if (l_pipes.empty())
    for (tw::PipingObjectIt<tw::PipeUD> l_it(2); l_it.get_object(); l_it.next())
      l_pipes.push_back(l_it.get_object());
  if (l_pipes.empty()) throw hostkit::CommandException(3);
  std::unique_ptr<tw::GetPositionOnAPipe> l_picker =
      std::make_unique<tw::GetPositionOnAPipe>(l_pipes, l_doc);
  l_picker->acceptReference();
  l_picker->buildSnapTools();
  int l_result = l_picker->pickUntilAccepted(nullptr);
  if (l_result == 4) l_result = l_picker->pick();
  if (l_result != 2 && l_result != 4) throw hostkit::CommandException(3);
  tw::PipelinePositionPicker::PipePtr const l_pipe = l_picker->positionData().snappedPipe();
  TW_ASSERT(l_pipe);
  tw::PipingElementUD* const l_oldPipeUD = tw::PipingElementUD::Get(l_pipe->pipe());
  TW_ASSERT(l_oldPipeUD);
  tw::EditRollback l_rollback(l_doc);
  auto* const l_duplicate =
      dynamic_cast<tw::PipingElementUD*>(l_oldPipeUD->duplicateAssembly(l_doc));
  TW_ASSERT(l_duplicate);
  tw::PipelinePositionPicker::CirclePair const l_ends =
      l_picker->positionContext().insertionEnds(*l_duplicate);
  double const l_b = l_picker->abscissaSpec().get_abscissa();
  double const l_tol = actualOptions::Tolerance::Absolute();
  double const l_d = l_ends.first->circle.center().DistanceTo(l_ends.second->circle.center());
  if (l_b < l_tol) {
    if (l_ends.first->isLinked()) l_ends.first->disconnect(l_doc);
  } else if (l_d - l_b < l_tol) {
    if (l_ends.second->isLinked()) l_ends.second->disconnect(l_doc);
  } else {
    auto const* const l_pipeUD = dynamic_cast<tw::PipeUD const*>(l_duplicate);
    TW_ASSERT(l_pipeUD);
    pipingStandard::pipe::Class const& l_class = *l_pipeUD->get_data().get_class();
    ON_3dPoint const l_cut = l_ends.first->circle.center() - l_b * l_ends.first->circle.normal();
    rebuildPart(l_ends.first, l_cut, l_class);
    rebuildPart(l_ends.second, l_cut, l_class);
    l_doc.deleteObject(l_duplicate->get_owner());
  }
  l_rollback.commit();
  l_doc.redraw();
  l_picker.reset();
}

void Cut::rebuildPart(tw::ConnectionCircle* p_end, ON_3dPoint const& p_cutPoint,
                      pipingStandard::pipe::Class const& p_class) {
  hostkit::Doc& l_doc = get_doc();
  tw::PipeUD const* const l_ud = dynamic_cast<tw::PipeUD const*>(p_end->get_element());
  TW_ASSERT(l_ud);
  if (!(p_end->circle.center().DistanceTo(p_cutPoint) > actualOptions::Tolerance::Absolute()))
    return;
  CRhinoObject* const l_new = tw::Pipe::addPipeBetweenPoints(
      l_doc, p_end->circle.center(), p_cutPoint, p_end->circle.a_nd, p_end->layerIndex(), p_class);
  tw::PipeUD* const l_newUD = tw::PipeUD::Get(l_new);
  TW_ASSERT(l_newUD);
  if (!p_end->isLinked()) return;
  tw::ConnectionCircle* const l_partner = p_end->disconnect(l_doc);
  bool const l_newConnectionCircles =
      static_cast<bool>(tw::connectCircles(l_doc, l_partner, l_newUD->ccs().front(), false));
  TW_ASSERT(!l_newConnectionCircles);
}

namespace {
Cut g_cut("400F7AD3-38AF-43E9-B5FA-36E95AFF8E01");
}  // namespace

}  // namespace commands
