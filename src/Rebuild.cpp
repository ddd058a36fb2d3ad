// Rebuilding pipes and elbows in place: the object is replaced by a new one built from its
// catalogue item, joined to the same neighbours. Every check comes before the first change.
#include <settingskit/actualOptions.h>

#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "EditRollback.h"
#include "ElbowUD.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "common/core/TW_error.h"
#include "deducedVariable/DeducedVariable.h"
#include "elbow/CurvatureClass.h"
#include "fillet/Fillet.h"
#include "hostkit/Doc.h"
#include "on/CommonPerpendicular.h"
#include "on/Tolerance.h"

namespace tw {

namespace {

// Disconnects every circle; per circle its former partner or null.
PipingElementUD::CCs partnersDisconnected(PipingElementUD::CCs const& p_ccs, hostkit::Doc& p_doc) {
  PipingElementUD::CCs l_neighbours;
  // A free circle gets a null entry, so that the list keeps the positions of p_ccs and can be
  // matched by order later.
  for (ConnectionCircle* l_cc : p_ccs)
    l_neighbours.push_back(l_cc->isLinked() ? l_cc->disconnect(p_doc) : nullptr);
  return l_neighbours;
}

}  // namespace

void PipeUD::rebuild(hostkit::Doc& p_doc) {
  CCs const l_ccs = get_ccs();
  TW_ASSERT(!l_ccs.empty());
  // Ends, size, class and layer are read before the old object is deleted, because the new pipe is
  // built from them.
  ON_3dPoint const l_from = l_ccs.front()->circle.center();
  ON_3dPoint const l_to = l_ccs.back()->circle.center();
  nominalSize::Key const l_key = l_ccs.front()->circle.a_nd;
  bool const l_empty = (l_from - l_to).IsTiny(actualOptions::Tolerance::Absolute());
  pipingStandard::pipe::Class const* const l_class = l_empty ? nullptr : a_data.get_class();
  CRhinoObject const* const l_old = get_owner();
  TW_ASSERT(l_old);
  int const l_layer = l_old->Attributes().m_layer_index;

  // A new pipe that cannot be built leaves the old one in place, joined as it was.
  EditRollback l_rollback(p_doc);
  CCs const l_neighbours = partnersDisconnected(l_ccs, p_doc);
  p_doc.deleteObject(l_old);
  // A pipe shorter than the tolerance is not rebuilt. Its two neighbours are joined to each other,
  // if both exist, and the deletion is committed.
  if (l_empty) {
    if (l_neighbours.front() && l_neighbours.back())
      l_neighbours.front()->connect(l_neighbours.back(), p_doc);
    l_rollback.commit();
    return;
  }
  CRhinoObject* const l_object =
      Pipe::addPipeBetweenPoints(p_doc, l_from, l_to, l_key, l_layer, *l_class);
  PipeUD* const l_new = PipeUD::Get(l_object);
  TW_ASSERT(l_new);
  // Neighbours are matched to the new circles by position, which relies on the new pipe listing
  // its ends in the old order, from l_from to l_to. A null entry uses up its place and leaves that
  // circle free.
  auto l_neighbour = l_neighbours.begin();
  for (ConnectionCircle* l_cc : l_new->get_ccs()) {
    if (l_neighbour == l_neighbours.end()) break;
    if (ConnectionCircle* const l_other = *l_neighbour++) {
      l_cc->link(l_other);
      p_doc.add_changedObject(l_object);
      l_cc->a_marked = false;
      l_other->a_marked = false;
    }
  }
  l_rollback.commit();
}

void ElbowUD::rebuild(hostkit::Doc& p_doc, bool& p_unconnected) {
  CCs const l_ccs = get_ccs();
  TW_ASSERT(!l_ccs.empty());
  nominalSize::Circle const l_first = l_ccs.front()->circle;
  nominalSize::Circle const l_last = l_ccs.back()->circle;
  on::CommonPerpendicular const l_cp(l_first.center(), l_first.normal(), l_last.center(),
                                     l_last.normal());
  // clang-format off
  TW_ASSERT(l_cp.isTiny (on::Tolerance::Absolute()));
  // clang-format on
  boost::shared_ptr<pipingStandard::elbow::CurvatureCurvedPipe> const l_curvedPipe =
      a_data.a_curvedPipe;
  TW_ASSERT(l_curvedPipe);
  CRhinoObject const* const l_old = get_owner();
  TW_ASSERT(l_old);
  int const l_layer = l_old->Attributes().m_layer_index;

  EditRollback l_rollback(p_doc);
  CCs const l_partners = partnersDisconnected(l_ccs, p_doc);
  p_doc.deleteObject(l_old);
  // The two axes may miss each other by less than the tolerance, so the vertex is taken midway
  // between the feet of their common perpendicular: heights 0 and 0.002 give 0.001.
  ON_3dPoint const l_vertex = 0.5 * (l_cp.H1() + l_cp.H2());
  // The vertex is in document coordinates, so the radius is divided by the length unit to match
  // it.
  double const l_radius = l_curvedPipe->a_radius / actualOptions::Units::Get_LengthUnit();
  // The fillet wants directions along the run through the elbow. The circles' normals point out of
  // it, so the first is negated and the last is used as it is.
  fillet::Fillet const l_fillet(
      boost::shared_ptr<deducedVariable::detail::Variable_impl<double>>(
          deducedVariable::newSetted(l_radius)),
      boost::shared_ptr<deducedVariable::detail::Variable_impl<ON_3dPoint>>(
          deducedVariable::newSetted(l_vertex)),
      boost::shared_ptr<deducedVariable::detail::Variable_impl<ON_3dVector>>(
          deducedVariable::newSetted(-l_first.normal())),
      boost::shared_ptr<deducedVariable::detail::Variable_impl<ON_3dVector>>(
          deducedVariable::newSetted(l_last.normal())));
  ElbowUD* const l_new = ElbowUD::Get(Pipe::addCurvedElbow(p_doc, l_fillet, l_layer, l_curvedPipe));
  TW_ASSERT(l_new);
  auto l_partner = l_partners.begin();
  for (ConnectionCircle* l_cc : l_new->get_ccs()) {
    if (l_partner == l_partners.end()) break;
    ConnectionCircle* const l_other = *l_partner++;
    if (!l_other) continue;
    // A partner that cannot be joined does not undo the rebuild: the circle stays free and the new
    // elbow is still committed. p_unconnected is set to true here but never cleared, so the caller
    // must initialise it.
    try {
      connectCircles(p_doc, l_cc, l_other, false);
    } catch (ImpossibleConnectionException const&) {
      p_unconnected = true;
    }
  }
  l_rollback.commit();
}

}  // namespace tw
