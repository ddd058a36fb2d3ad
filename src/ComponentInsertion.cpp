/*
 * Puts a component into the document: into a pipe, onto a single circle, or on its own. The
 * constructor adds the instance and, for a pipe, only gathers the section ends and the component's
 * matching circles. connect must follow in that case: it has plug bridge each side, with new pipes
 * where a gap remains, and then deletes the old pipe.
 */
#include "ComponentInsertion.h"

#include <set>

#include <settingskit/actualOptions.h>

#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "LabelUD.h"
#include "ObjectLinks.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/Model.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "on/Line.h"
#include "on/Tolerance.h"
#include "pipe/Class.h"

namespace tw {

namespace {

// Joins two circles of which at most one belongs to a pipe.
void join(hostkit::Doc& p_doc, ConnectionCircle* p_c1, ConnectionCircle* p_c2) {
  bool const l_mergePlugs = static_cast<bool>(connectCircles(p_doc, p_c1, p_c2, false));
  TW_ASSERT(!l_mergePlugs);
}

}  // namespace

// Labels are dealt with while the element still exists. The pipeline label is not deleted, it only
// loses its link to this element, and that link is freed here. The object label is deleted along
// with the element.
void deleteReplaced(hostkit::Doc& p_doc, PipingElementUD& p_element) {
  if (PLlabelLink* const l_link = p_element.unlinkPipelineLabel()) {
    l_link->get_assemblable()->removeElement(l_link);
    delete l_link;
  }
  OLelementLink* const l_label = p_element.get_objectLabelLink();
  if (l_label && l_label->isLinked()) {
    auto* const l_labelLink = static_cast<OLlabelLink*>(l_label->get_opposite());
    if (CRhinoObject* const l_labelObject = l_labelLink->get_assemblable()->get_owner())
      p_doc.deleteObject(l_labelObject);
  }
  p_doc.deleteObject(p_element.get_owner());
}

ComponentInsertion::ComponentInsertion(hostkit::Doc& p_doc,
                                       PipelinePositionPicker::Context& p_context,
                                       GetPositionOnAPipe::Transformation const& p_transformation) {
  TW_ASSERT(p_transformation.get_component());
  // The component goes on the layer of the pipe, else of the circle it joins, else on the current
  // one.
  int l_layer = p_doc.currentLayerIndex();
  if (p_transformation.a_pipe) {
    a_pipe = p_transformation.a_pipe->pipe();
    l_layer = a_pipe->Attributes().m_layer_index;
  } else if (p_transformation.a_circle) {
    l_layer = p_transformation.a_circle->layerIndex();
  }
  a_new = component::Model::AddInstance(*p_transformation.get_component(), p_doc,
                                        p_transformation.a_xform, true, l_layer);
  // Without a pipe the work ends here, and a later connect returns at once.
  if (!a_pipe) {
    if (p_transformation.a_circle) {
      ConnectionCircle* const l_circle =
          p_context.componentCircle(p_transformation.a_circle->circle.a_nd, a_new);
      connectCircles(p_doc, p_transformation.a_circle, l_circle, false);
    }
    return;
  }
  a_oldPipeUD = PipingElementUD::Get(a_pipe);
  TW_ASSERT(a_oldPipeUD);
  a_sectionEnds = p_context.insertionEnds(*a_oldPipeUD);
  PipingElementUD* const l_new = PipingElementUD::Get(a_new);
  TW_ASSERT(l_new);
  a_newCircles = p_context.componentCircles(p_transformation.a_pipe->nd(), a_new);
  on::Line const l_axis(a_sectionEnds.first->circle.center(),
                        a_sectionEnds.second->circle.center());
  // Both circles must lie on the line through the section ends, extended if need be; otherwise the
  // pipes that plug adds would run askew.
  for (ConnectionCircle const* l_circle : {a_newCircles.first, a_newCircles.second}) {
    double const l_trace = l_axis.distanceTo(l_circle->circle.center(), true);
    TW_ASSERT(l_trace < on::Tolerance::Absolute());
  }
}

void ComponentInsertion::connect(hostkit::Doc& p_doc) {
  if (!a_pipe) return;
  try {
    // Both sides are plugged before the old pipe is deleted, because plug still reads its class
    // and its circles. If a connection proves impossible, deleteReplaced is not reached.
    plug(p_doc, a_sectionEnds.first, a_newCircles.first);
    plug(p_doc, a_sectionEnds.second, a_newCircles.second);
  } catch (ImpossibleConnectionException const&) {
    hostkit::alert(L"An error happened when trying to insert component into pipe");
    throw hostkit::CommandException(3);
  }
  deleteReplaced(p_doc, *a_oldPipeUD);
}

void ComponentInsertion::plug(hostkit::Doc& p_doc, ConnectionCircle* p_oldPipePlug,
                              ConnectionCircle* p_newPlug) {
  double const l_angleTol = actualOptions::Tolerance::Angle();
  double const l_absTol = actualOptions::Tolerance::Absolute();
  TW_ASSERT(p_oldPipePlug->circle.normal().IsParallelTo(p_newPlug->circle.normal(), l_angleTol) ==
            1);
  PipeUD const* const l_oldPipe = dynamic_cast<PipeUD const*>(p_oldPipePlug->get_element());
  TW_ASSERT(l_oldPipe);
  pipingStandard::pipe::Class const& l_class = *l_oldPipe->get_data().get_class();
  int const l_layer = p_newPlug->layerIndex();
  if (p_oldPipePlug->isLinked()) {
    // The neighbour must be freed from the old pipe before it can be joined anew. If it already
    // touches the new circle the two are joined directly; otherwise a pipe of the neighbour's size
    // fills the gap.
    ConnectionCircle* const l_neighbour = p_oldPipePlug->disconnect(p_doc);
    if ((p_newPlug->circle.center() - l_neighbour->circle.center()).IsTiny(l_absTol)) {
      join(p_doc, l_neighbour, p_newPlug);
      return;
    }
    CRhinoObject* const l_pipe =
        Pipe::addPipeBetweenPoints(p_doc, l_neighbour->circle.center(), p_newPlug->circle.center(),
                                   l_neighbour->circle.a_nd, l_layer, l_class);
    PipeUD* const l_pipeUD = PipeUD::Get(l_pipe);
    TW_ASSERT(l_pipeUD);
    join(p_doc, l_neighbour, l_pipeUD->ccs().front());
    join(p_doc, l_pipeUD->ccs().back(), p_newPlug);
    return;
  }
  ON_3dVector const l_v = p_oldPipePlug->circle.center() - p_newPlug->circle.center();
  // The length left beyond the component along the old end's normal. With the old end at x = 10,
  // its normal along +x and the new circle at x = 6, it is 4 and a pipe of that length is added.
  // With the new circle at 10 or beyond, no pipe is added.
  double const l_d = l_v * p_oldPipePlug->circle.normal();
  if (!(l_d > l_absTol && !l_v.IsPerpendicularTo(p_newPlug->circle.normal(), l_angleTol))) return;
  CRhinoObject* const l_pipe =
      Pipe::addPipeBetweenPoints(p_doc, p_oldPipePlug->circle.center(), p_newPlug->circle.center(),
                                 p_oldPipePlug->circle.a_nd, l_layer, l_class);
  PipeUD* const l_pipeUD = PipeUD::Get(l_pipe);
  TW_ASSERT(l_pipeUD);
  // The pipe was drawn towards the component, so its back circle is the one to join. The front one
  // stays free, as the old end was.
  ConnectionCircle* const l_pipeCC = l_pipeUD->ccs().back();
  TW_ASSERT((l_pipeCC->circle.normal() + p_newPlug->circle.normal()).IsTiny(l_absTol));
  join(p_doc, l_pipeCC, p_newPlug);
}

}  // namespace tw
