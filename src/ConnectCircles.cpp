/*
 * Joins circles of piping elements, moving, merging or replacing pipes where the join calls for
 * it. connectCircles is the centre: it makes its checks, then either links the two circles or, for
 * two pipes, builds a single pipe in their place. The other functions prepare the ends for it by
 * aligning a network, adding a pipe or splitting one in two. Changes to the document run under an
 * EditRollback that is committed at the end, and a merge invalidates the circles of both old
 * pipes, so callers must go on with the returned ones.
 */
#include "ConnectCircles.h"

#include <set>
#include <string>

#include <platform/ui/rhino_ui.h>
#include <settingskit/actualOptions.h>

#include "ComponentInsertion.h"
#include "ConnectionCircle.h"
#include "CreationOrder.h"
#include "EditRollback.h"
#include "LabelUD.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"
#include "on/Tolerance.h"
#include "pipe/Class.h"

namespace tw {

namespace {

void failure(std::wstring const& p_text) {
  RhinoMessageBox(p_text.c_str(), L"Connect failure", MB_OK);
}

[[noreturn]] void refuse(std::wstring const& p_text) {
  failure(p_text);
  throw ImpossibleConnectionException();
}

PipeUD* pipeOf(ConnectionCircle const* p) { return dynamic_cast<PipeUD*>(p->get_element()); }

bool atSamePlace(ON_3dPoint const& p_a, ON_3dPoint const& p_b) {
  // The test is made on each coordinate of the difference, not on the distance.
  return (p_a - p_b).IsTiny(actualOptions::Tolerance::Absolute());
}

// Joins two circles that must not merge two pipes.
void connectNoMerge(hostkit::Doc& p_doc, ConnectionCircle* p_c1, ConnectionCircle* p_c2) {
  bool const l_status = static_cast<bool>(connectCircles(p_doc, p_c1, p_c2, false));
  // clang-format off
  TW_ASSERT(!l_status);
  // clang-format on
}

// One pipe from the far end of c1's pipe to the far end of c2's, joined to their outer
// neighbours; the two pipes deleted.
CirclePair mergePipes(hostkit::Doc& p_doc, ConnectionCircle* p_c1, ConnectionCircle* p_c2) {
  // The new pipe is drawn between the far ends only, so where c1 and c2 themselves lie has no
  // influence. On one axis, pipes from 0 to 4 and from 4 to 10 give a single pipe from 0 to 10.
  ConnectionCircle* const l_q = p_c1->otherCC();
  ConnectionCircle* const l_s = p_c2->otherCC();
  PipeUD* const l_firstUD = pipeOf(p_c1);
  PipeUD* const l_secondUD = pipeOf(p_c2);
  if (!l_firstUD->get_data().a_pipe || !l_secondUD->get_data().a_pipe)
    throw info::PipeData::NoPipeClass();
  // clang-format off
  TW_ASSERT(l_firstUD->get_data().get_class() == l_secondUD->get_data().get_class());
  // clang-format on
  nominalSize::Circle const* const l_first = &l_q->circle;
  nominalSize::Circle const* const l_second = &l_s->circle;
  // clang-format off
  TW_ASSERT(! (l_second->center() - l_first->center()).IsTiny (on::Tolerance::Absolute()));
  // clang-format on
  CRhinoObject* const l_merged =
      Pipe::addPipeBetweenPoints(p_doc, l_first->center(), l_second->center(), l_first->a_nd,
                                 p_c1->layerIndex(), *l_firstUD->get_data().get_class());
  PipeUD* const l_mergedUD = PipeUD::Get(l_merged);
  TW_ASSERT(l_mergedUD);
  CirclePair const l_ends = findAlignedOppositeCCs(l_mergedUD->get_ccs());
  TW_ASSERT(l_ends.first && l_ends.second);
  for (auto const& l_end : {std::make_pair(l_q, l_ends.first), std::make_pair(l_s, l_ends.second)})
    if (l_end.first->isLinked()) {
      // The neighbour has to be freed first, since connectCircles refuses a circle that is already
      // linked. It must not be a pipe, or this join would start another merge.
      ConnectionCircle* const l_partner = l_end.first->disconnect(p_doc);
      bool const l_mergePlugs =
          static_cast<bool>(connectCircles(p_doc, l_partner, l_end.second, false));
      // clang-format off
      TW_ASSERT(!l_mergePlugs);
      // clang-format on
    }
  // The merged pipe takes the pipes' place in their pipeline label.
  PipelineLabelUD* l_label = l_firstUD->get_pipelineLabel();
  if (!l_label) l_label = l_secondUD->get_pipelineLabel();
  // The old pipes go only now: their far circles, class and label were needed up to here.
  deleteReplaced(p_doc, *l_firstUD);
  deleteReplaced(p_doc, *l_secondUD);
  if (l_label) l_label->addElement(l_mergedUD);
  return l_ends;
}

}  // namespace

boost::optional<CirclePair> connectCircles(hostkit::Doc& p_doc, ConnectionCircle* p_c1,
                                           ConnectionCircle* p_c2, bool p_otherLayer) {
  PipingElementUD* const l_e1 = p_c1->get_element();
  PipingElementUD* const l_e2 = p_c2->get_element();
  pipingStandard::pipe::Class const* const l_class1 = l_e1->get_pipeClass();
  pipingStandard::pipe::Class const* const l_class2 = l_e2->get_pipeClass();
  // Classes are compared by address, and an element without a class may be joined to one of any
  // class.
  if (l_class1 && l_class2 && l_class1 != l_class2)
    refuse(L"Trying to connect 2 circles of different pipe classes :\n\t- " + l_class1->id() +
           L"\n\t- " + l_class2->id() + L".");
  if (p_c1->isLinked() || p_c2->isLinked()) refuse(L"Object is already plugged.");
  bool const l_otherLayer = p_c1->layerIndex() != p_c2->layerIndex();
  if (l_otherLayer && !p_otherLayer) refuse(L"Both ends are not on the same layer.");
  // Every check before any change: sizes for pipes as for the other elements.
  if (!(p_c1->circle.a_nd == p_c2->circle.a_nd)) refuse(L"Radius are not equal");
  bool const l_pipes = l_e1->isPipe() && l_e2->isPipe();
  // Two pipes skip this test because their merge is rebuilt from the far ends; other elements are
  // linked as they stand, so their circles must already face each other.
  if (!l_pipes && p_c1->circle.compare(p_c2->circle) != on::Circle::Opposite)
    throw ImpossibleConnectionException();
  // A merge that fails half-way leaves nothing of itself.
  EditRollback l_rollback(p_doc);
  if (l_otherLayer) l_e2->setLayer(p_doc.layer(p_c1->layerIndex()), true);
  boost::optional<CirclePair> l_merged;
  if (l_pipes)
    l_merged = mergePipes(p_doc, p_c1, p_c2);
  else
    p_c1->connect(p_c2, p_doc);
  l_rollback.commit();
  return l_merged;
}

// Brings the network of p_out up to p_in, which stays in place, and joins them. Both ends must be
// free and distinct; when they already face each other, nothing is moved.
void connectFreeEnds(hostkit::Doc& p_doc, ConnectionCircle* p_in, ConnectionCircle* p_out) {
  // clang-format off
  TW_ASSERT(p_in != p_out);
  TW_ASSERT((!p_in->isLinked()) && (!p_out->isLinked()));
  // clang-format on
  if (!(p_in->circle.a_nd == p_out->circle.a_nd)) {
    failure(L"Diameters are not equal.");
    throw hostkit::CommandException(3);
  }
  bool const l_facing = p_out->circle.compare(p_in->circle) == on::Circle::Opposite;
  // A join that fails after the move leaves the moved side where it was.
  EditRollback l_rollback(p_doc);
  std::set<CRhinoObject*> l_inObjects;
  p_in->get_element()->assemblyObjects(l_inObjects);
  // Within one assembly a move of p_out's side would carry p_in along and never close the gap, so
  // it is refused.
  if (!l_facing && l_inObjects.count(p_out->get_element()->get_owner())) {
    failure(
        L"These objects are already on the same pipeline and the connection is impossible : "
        L"circles are differents or bad oriented");
    throw hostkit::CommandException(3);
  }
  if (!l_facing) {
    ON_Xform l_move;
    ON_3dVector const l_in = p_in->circle.normal();
    ON_3dVector const l_out = p_out->circle.normal();
    // Opposite normals need only a shift, which keeps the network's orientation. Otherwise the out
    // plane is turned onto the in plane: with l_in (1, 0, 0) and l_out (0, 1, 0), the out normal
    // ends as (-1, 0, 0). Either way the two centres coincide.
    if ((l_in + l_out).IsTiny(2.3283064365386963e-10)) {
      l_move.Translation(p_in->circle.center() - p_out->circle.center());
    } else {
      bool const l_status = l_move.Rotation(ON_Plane(p_out->circle.center(), l_out),
                                            ON_Plane(p_in->circle.center(), -l_in));
      TW_ASSERT(l_status);
    }
    // Each object is replaced by a transformed one, so the circle is remembered by its owner and
    // its index and picked up again on the replacement.
    int const l_index = p_out->getIndex();
    CRhinoObject const* const l_outOwner = p_out->get_element()->get_owner();
    std::set<CRhinoObject*> l_outObjects;
    p_out->get_element()->assemblyObjects(l_outObjects);
    hostkit::Layer const l_layer = p_doc.layer(p_in->layerIndex());
    ConnectionCircle* l_moved = nullptr;
    for (CRhinoObject* l_object : inCreationOrder(l_outObjects)) {
      CRhinoObject* const l_new = p_doc.transform(l_object, l_move, true);
      TW_ASSERT(l_new);
      PipingElementUD* const l_element = PipingElementUD::Get(l_new);
      // An object without piping data is moved like the rest but has no owner or layer to update.
      if (!l_element) continue;
      l_element->set_owner(l_new);
      l_element->setLayer(l_layer, false);
      if (l_object == l_outOwner)
        l_moved = dynamic_cast<ConnectionCircle*>(l_element->getLink(l_index));
    }
    TW_ASSERT(l_moved);
    p_out = l_moved;
  }
  // Both sides are replaced by duplicates, so that undo gives back their links; ends of one
  // network (a loop closed) share one duplication.
  std::set<ON_UUID> l_duplicated;
  ConnectionCircle* const l_in = p_in->duplicateOwner(p_doc, &l_duplicated);
  // In a closed loop, duplicating p_in's network has already replaced p_out's owner, so the circle
  // is looked up again through the owner's id before use.
  ConnectionCircle* const l_current = p_out->lookup(p_doc);
  TW_ASSERT(l_current);
  ConnectionCircle* const l_out = l_current->duplicateOwner(p_doc, &l_duplicated);
  // Ends that already faced each other were not moved to a common layer above; true lets
  // connectCircles bring the second element onto the first one's layer.
  connectCircles(p_doc, l_in, l_out, true);
  l_rollback.commit();
}

ConnectionCircle* connectPointToCircle(hostkit::Doc& p_doc, ON_3dPoint const& p_point,
                                       ConnectionCircle* p_target, ConnectionCircle* p_at,
                                       info::PipeData const& p_data) {
  // No pipe can span a zero distance: the neighbour p_at is joined to the target directly, or null
  // is returned when there is none.
  if (atSamePlace(p_point, p_target->circle.center())) {
    if (!p_at) return nullptr;
    connectNoMerge(p_doc, p_at, p_target);
    return p_target;
  }
  EditRollback l_rollback(p_doc);
  CRhinoObject* const l_object =
      Pipe::addPipeBetweenPoints(p_doc, p_point, p_target->circle.center(), p_target->circle.a_nd,
                                 p_target->layerIndex(), *p_data.get_class());
  PipeUD* const l_pipe = PipeUD::Get(l_object);
  TW_ASSERT(l_pipe);
  PipingElementUD::CCs const l_ccs = l_pipe->get_ccs();
  // The pipe was built from the point to the target, so its front circle lies at the point and its
  // back circle at the target.
  if (p_at) connectNoMerge(p_doc, p_at, l_ccs.front());
  connectNoMerge(p_doc, l_ccs.back(), p_target);
  l_rollback.commit();
  return l_ccs.front();
}

CirclePair replacePipeByTwo(hostkit::Doc& p_doc, ConnectionCircle* p_circle,
                            CirclePair const& p_targets) {
  ConnectionCircle* const l_other = p_circle->otherCC();
  PipeUD* const l_pipe = pipeOf(p_circle);
  TW_ASSERT(l_pipe);
  // Data and end points are copied because the pipe is deleted before the two pieces are built
  // from them.
  info::PipeData const l_data = l_pipe->get_data();
  ON_3dPoint const l_start = p_circle->circle.center();
  ON_3dPoint const l_end = l_other->circle.center();
  // A piece that cannot be built gives the pipe and its links back.
  EditRollback l_rollback(p_doc);
  ConnectionCircle* const l_before = p_circle->isLinked() ? p_circle->disconnect(p_doc) : nullptr;
  ConnectionCircle* const l_after = l_other->isLinked() ? l_other->disconnect(p_doc) : nullptr;
  p_doc.deleteObject(l_pipe->get_owner());
  ConnectionCircle* const l_first =
      connectPointToCircle(p_doc, l_start, p_targets.first, l_before, l_data);
  ConnectionCircle* const l_second =
      connectPointToCircle(p_doc, l_end, p_targets.second, l_after, l_data);
  l_rollback.commit();
  // A pipe A-B with targets T and U becomes A-T and B-U. A member is null when that end already
  // lay on its target and had no neighbour.
  return CirclePair(l_first, l_second);
}

// Lets a series of joins be given with circles that earlier merges have replaced. After pipes P
// and Q merge into M, the far end of P leads to the first end of M, and that of Q to the second.
void CircleReconnector::connect(ConnectionCircle* p_c1, ConnectionCircle* p_c2) {
  // A merged pipe may itself have been merged since: its replacement is followed in turn.
  for (ConnectionCircle** l_circle : {&p_c1, &p_c2})
    for (auto l_it = a_replaced.find(*l_circle); l_it != a_replaced.end();
         l_it = a_replaced.find(*l_circle)) {
      *l_circle = l_it->second;
      a_replaced.erase(l_it);
    }
  // Read before the join, since a merge deletes both pipes. They serve as keys of the map only and
  // are not dereferenced afterwards.
  ConnectionCircle* const l_farFirst = pipeOf(p_c1) ? p_c1->otherCC() : nullptr;
  ConnectionCircle* const l_farSecond = pipeOf(p_c2) ? p_c2->otherCC() : nullptr;
  boost::optional<CirclePair> const l_merged = connectCircles(a_doc, p_c1, p_c2, false);
  if (!l_merged) return;
  a_replaced[l_farFirst] = l_merged->first;
  a_replaced[l_farSecond] = l_merged->second;
}

}  // namespace tw
