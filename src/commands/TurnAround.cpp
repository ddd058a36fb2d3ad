// TW_TurnAround: turns a placed component end for end. Two of its ports of one size exchange
// places by a half-turn about an axis derived from them; the other joined ports must lie on
// that axis. Where the swapped ports do not land exactly on each other's old place, the
// neighbouring pipes are lengthened or shortened along their axes, and every port is joined
// again.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <list>
#include <map>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/optional.hpp>

#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include "CCpicker.h"
#include "ComponentUD.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "ScriptCommand.h"
#include "aster/Axis.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "on/CommonPerpendicular.h"
#include "pick/DisplayPipeline.h"
#include "pick/PointPicker.h"

namespace commands {

namespace {

using tw::ConnectionCircle;
using tw::PipingElementUD;

// A joined circle of the component would not stay in place under the half-turn.
struct ConnectedNotInvariant : std::exception {
  char const* what() const noexcept override { return "ConnectedNotInvariant"; }
};

// The sine 0 and cosine -1 are given directly, which makes the half-turn exact instead of rounded
// from an angle. About the z axis through the origin, (1, 2, 3) goes to (-1, -2, 3). Done twice it
// gives back the start, which is why one such turn can exchange two ports.
ON_Xform halfTurn(ON_3dVector const& p_direction, ON_3dPoint const& p_point) {
  ON_Xform l_xform;
  l_xform.Rotation(0.0, -1.0, p_direction, p_point);
  return l_xform;
}

ON_3dVector unit(ON_3dVector p) {
  p.Unitize();
  return p;
}

// A zero vector has no direction and would fail the parallel test, so a tiny one is accepted
// first; this lets two coinciding points count as lying on one axis. Opposite directions count as
// parallel too.
bool tinyOrParallel(ON_3dVector const& p_vector, ON_3dVector const& p_direction) {
  return p_vector.IsTiny(actualOptions::Tolerance::Absolute()) ||
         p_vector.IsParallelTo(p_direction, actualOptions::Tolerance::Angle()) != 0;
}

}  // namespace

// The pick of the first swapped circle among the components that have two circles of one size.
class ObjectChooser : public tw::CCpicker {
 public:
  typedef std::map<PipingElementUD const*, std::list<ConnectionCircle const*>> Swappable;

  explicit ObjectChooser(hostkit::Doc& p_doc) : tw::CCpicker(p_doc) {}
  ~ObjectChooser() override = default;

  void setCandidates(bool p_selectedOnly, bool p_wholePipeline) {
    // The same chooser serves the selection first and then the whole document, so the records of
    // the earlier round are dropped.
    a_swappable.clear();
    // The element test must see an element before the circle test sees its circles: the former
    // fills a_swappable, and the latter answers false for an element not recorded there.
    tw::CCpicker::setCandidates(
        p_selectedOnly, PipingElementUD::ComponentKind,
        [this](ConnectionCircle const* p) { return isSwappableCircle(p); },
        [this](PipingElementUD const* p) { return hasSwappableCircles(p); }, p_wholePipeline);
  }

  // Records the circles of the groups of one size that have at least two of them.
  bool hasSwappableCircles(PipingElementUD const* p) {
    std::map<nominalSize::Key, std::list<ConnectionCircle const*>> l_groups;
    for (ConnectionCircle const* const l_circle : p->get_constCcs())
      l_groups[l_circle->circle.a_nd].push_back(l_circle);
    std::list<ConnectionCircle const*> l_swappable;
    // A group of one has nothing to change places with. For ports of sizes 100, 100 and 50, the
    // two of 100 are recorded and the 50 is left out.
    for (auto const& l_group : l_groups)
      if (l_group.second.size() >= 2)
        l_swappable.insert(l_swappable.end(), l_group.second.begin(), l_group.second.end());
    if (l_swappable.empty()) return false;
    a_swappable[p] = l_swappable;
    return true;
  }

  bool isSwappableCircle(ConnectionCircle const* p) const {
    auto const l_it = a_swappable.find(p->get_element());
    return l_it != a_swappable.end() &&
           std::find(l_it->second.begin(), l_it->second.end(), p) != l_it->second.end();
  }

 private:
  // Filled by hasSwappableCircles() and read by isSwappableCircle(); an element without a
  // swappable group has no entry.
  Swappable a_swappable;
};

namespace {

// The pick of the half-turn axis where the geometry leaves it open: its foot slides along an
// axis between two bounds, and its direction is fixed or follows the pointer.
class PerpendicularAxisPicker : public pick::PointPicker {
 public:
  // The bounds become abscissas along the axis, measured from its origin, which needs a unit
  // direction. A missing bound becomes an infinity, so the clamping below needs no special case.
  PerpendicularAxisPicker(CRhinoObject const* p_object, aster::Axis const& p_axis,
                          boost::optional<ON_3dPoint> const& p_lower,
                          boost::optional<ON_3dPoint> const& p_upper, hostkit::Doc& p_doc,
                          ON_3dVector const* p_fixedDirection)
      : pick::PointPicker(p_doc),
        a_axis(p_axis),
        a_object(p_object),
        a_fixedDirection(p_fixedDirection),
        a_lower(p_lower ? (*p_lower - p_axis.origin) * p_axis.direction
                        : -std::numeric_limits<double>::infinity()),
        a_upper(p_upper ? (*p_upper - p_axis.origin) * p_axis.direction
                        : std::numeric_limits<double>::infinity()),
        a_foot(p_axis.origin) {
    // Bounds that coincide, as when computeTurn() passes the midpoint twice, leave the foot a
    // single place, which becomes the base point of the pick.
    if (p_lower && p_upper && a_upper - a_lower < actualOptions::Tolerance::Absolute())
      getter().SetBasePoint(*p_lower);
    // Crossed bounds collapse onto the lower one: 30 and 10 become 30 and 30.
    if (a_lower > a_upper) a_upper = a_lower;
    // The foot starts at the axis origin, abscissa 0, or at the nearest bound: with bounds 5 and
    // 20 it starts at 5.
    a_foot = a_axis.origin + std::max(a_lower, std::min(a_upper, 0.0)) * a_axis.direction;
    if (a_fixedDirection) {
      a_turnDirection = *a_fixedDirection;
    } else {
      // The pointer has given no direction yet, so some perpendicular to the axis serves; with it
      // a_xform is already a valid half-turn before the first mouse move.
      a_turnDirection.PerpendicularTo(a_axis.direction);
      a_turnDirection.Unitize();
    }
    a_xform = halfTurn(a_turnDirection, a_foot);
  }
  ~PerpendicularAxisPicker() override = default;

  void drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override {
    pick::DisplayPipeline::ColorScope const l_scope(p_pipeline,
                                                    RhinoApp().AppSettings().TrackingColor());
    p_pipeline.pipeline().DrawLine(a_foot, p_point);
    // The object in the document stays where it is; the preview draws it through the current
    // half-turn.
    p_pipeline.pipeline().DrawObject(a_object, a_xform);
  }
  bool onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const&,
                   pf::WindowPoint const*) override {
    return follow(p_point);
  }
  bool onAbscissa() override { return true; }
  bool onNumber() override { return true; }
  bool onOption() override { return true; }
  // The picked point places the axis as a mouse move would; the click ends the pick.
  bool onPoint() override {
    follow(getter().currentPoint());
    return false;
  }

  ON_Xform const& xform() const { return a_xform; }

 private:
  bool follow(ON_3dPoint const& p_point) {
    // Clamps the pointer's abscissa and shifts the point by the same amount. With bounds 0 and 50,
    // a pointer at 80 gives a foot at 50 and a point moved back by 30, so the vector from the foot
    // to the point is perpendicular to the axis.
    double const l_x = (p_point - a_axis.origin) * a_axis.direction;
    double const l_snapped = std::max(a_lower, std::min(a_upper, l_x));
    ON_3dPoint l_moved = p_point + (l_snapped - l_x) * a_axis.direction;
    a_foot = a_axis.origin + l_snapped * a_axis.direction;
    bool l_result = true;
    if (a_fixedDirection) {
      // With a fixed direction the point is projected onto the line through the foot, so the
      // pointer then moves the foot and nothing else.
      l_moved = a_foot + ((l_moved - a_foot) * *a_fixedDirection) * *a_fixedDirection;
      a_turnDirection = *a_fixedDirection;
    } else {
      ON_3dVector const l_v = l_moved - a_foot;
      // A pointer on the axis itself defines no direction; the last one is kept and false is
      // returned, though the foot still follows.
      if (!l_v.IsTiny(ON_ZERO_TOLERANCE))
        a_turnDirection = unit(l_v);
      else
        l_result = false;
    }
    getter().setCurrentPoint(l_moved);
    a_xform = halfTurn(a_turnDirection, a_foot);
    return l_result;
  }

  aster::Axis a_axis;
  CRhinoObject const* a_object;
  // Null when the direction follows the pointer. Otherwise it points to the caller's vector, which
  // must outlive the picker.
  ON_3dVector const* a_fixedDirection;
  // Both bounds are abscissas along a_axis, infinite where there is no limit.
  double a_lower;
  double a_upper;
  ON_3dPoint a_foot;
  ON_3dVector a_turnDirection;
  ON_Xform a_xform;
};

}  // namespace

// Chooses two ports of one size, derives the half-turn that exchanges them, checks that the
// neighbouring pipes can adapt, and then turns and rejoins the element. The methods hand their
// results on through the fields, so they have to run in the order of run().
class TurnAround : public tw::ScriptCommand {
 public:
  explicit TurnAround(char const* p_id) : tw::ScriptCommand(p_id, names::TurnAround) {}
  ~TurnAround() override = default;

 private:
  void run(bool p_scripted) override;

  ConnectionCircle* chooseFromSelection(ObjectChooser& p_chooser);
  ConnectionCircle* chooseInteractively(ObjectChooser& p_chooser);
  void setSwappedCircles(ConnectionCircle* p_circle);
  boost::optional<aster::Axis> connectedAxis() const;
  void computeTurn();
  bool checkNeighbourPipes() const;
  void applyTurn();
  void reconnect(ConnectionCircle* p_cc, ConnectionCircle* p_opposite);
  static boost::optional<ON_3dPoint> boundPoint(ConnectionCircle const* p_circle);
  ON_Xform pickTurn(aster::Axis const& p_axis, boost::optional<ON_3dPoint> const& p_lower,
                    boost::optional<ON_3dPoint> const& p_upper,
                    ON_3dVector const* p_fixedDirection);

  // The command object is global, so these fields outlive a run; setSwappedCircles() and
  // computeTurn() set them anew each time.
  PipingElementUD* a_ud = nullptr;
  ConnectionCircle* a_cc = nullptr;
  ConnectionCircle* a_other = nullptr;
  // The joined circles other than the two swapped ones; they must stay on the turn axis.
  std::list<ConnectionCircle*> a_connected;
  ON_Xform a_xform;
};

namespace {

// The circle of the element that the chooser gave (as a constant).
ConnectionCircle* heldCircle(ConnectionCircle const* p) {
  // Gives write access without a cast, by finding the same address among the circles of the
  // element.
  for (ConnectionCircle* const l_circle : p->get_element()->ccs())
    if (l_circle == p) return l_circle;
  TW_FAIL();
}

}  // namespace

void TurnAround::run(bool) {
  hostkit::Doc& l_doc = get_doc();
  ObjectChooser l_chooser(l_doc);
  ConnectionCircle* l_chosen = chooseFromSelection(l_chooser);
  if (!l_chosen) l_chosen = chooseInteractively(l_chooser);
  setSwappedCircles(l_chosen);
  computeTurn();
  // The check works from the transform alone, before applyTurn() edits the document, so a refusal
  // leaves the pipeline as it was.
  if (!checkNeighbourPipes()) {
    hostkit::alert(L"A neighbour pipe is too short to proceed the turn around.");
    hostkit::endCommand(CRhinoCommand::failure);
  }
  applyTurn();
  l_doc.redraw();
}

ConnectionCircle* TurnAround::chooseFromSelection(ObjectChooser& p_chooser) {
  p_chooser.setCandidates(true, false);
  // The candidate circles of each element.
  std::map<PipingElementUD const*, std::list<ConnectionCircle const*>> l_elements;
  for (auto const& l_candidate : p_chooser.get_pipelines()) {
    tw::ComponentUD const* const l_ud =
        dynamic_cast<tw::ComponentUD const*>(l_candidate.first->get_element());
    TW_ASSERT(l_ud);
    l_elements[l_ud].push_back(l_candidate.first);
  }
  // Null sends run() on to the interactive choice.
  if (l_elements.empty()) return nullptr;
  if (l_elements.size() == 1) {
    // The swappable end of the lowest port.
    std::list<ConnectionCircle const*> const& l_circles = l_elements.begin()->second;
    ConnectionCircle const* const l_first =
        *std::min_element(l_circles.begin(), l_circles.end(),
                          [](ConnectionCircle const* p_a, ConnectionCircle const* p_b) {
                            return p_a->getIndex() < p_b->getIndex();
                          });
    return heldCircle(l_first);
  }
  // The cases that end the command have no break and rely on endCommand() not returning. Result 1
  // also falls back to the interactive choice, by way of null.
  switch (p_chooser.pick()) {
    case 0:
      hostkit::endCommand(CRhinoCommand::cancel);
    case 1:
      return nullptr;
    case 4:
      return heldCircle(p_chooser.get_selected());
    default:
      TW_FAIL();
  }
}

ConnectionCircle* TurnAround::chooseInteractively(ObjectChooser& p_chooser) {
  p_chooser.setCandidates(false, true);
  switch (p_chooser.pick()) {
    case 0:
      hostkit::endCommand(CRhinoCommand::cancel);
    case 1:
      hostkit::alert(L"There is no object.");
      hostkit::endCommand(CRhinoCommand::failure);
    case 4:
      return heldCircle(p_chooser.get_selected());
    default:
      TW_FAIL();
  }
}

void TurnAround::setSwappedCircles(ConnectionCircle* p_circle) {
  a_ud = p_circle->get_element();
  a_cc = p_circle;
  std::list<ConnectionCircle*> l_ccsOfSameND;
  for (ConnectionCircle* const l_circle : a_ud->ccs())
    if (l_circle != a_cc && l_circle->circle.a_nd == a_cc->circle.a_nd)
      l_ccsOfSameND.push_back(l_circle);
  // Holds because the chooser offers circles only from groups of at least two of one size.
  TW_ASSERT(!l_ccsOfSameND.empty());
  // With two ports of the size, the other one is implied. With three, a second pick is needed,
  // limited to the remaining ones on this element.
  if (l_ccsOfSameND.size() == 1) {
    a_other = l_ccsOfSameND.front();
  } else {
    tw::CCpicker l_picker(get_doc());
    PipingElementUD const* const l_ud = a_ud;
    l_picker.setCandidates(
        false, PipingElementUD::ComponentKind,
        [&](ConnectionCircle const* p) {
          return std::find(l_ccsOfSameND.begin(), l_ccsOfSameND.end(), p) != l_ccsOfSameND.end();
        },
        [l_ud](PipingElementUD const* p) { return p == l_ud; }, true);
    TW_ASSERT(l_picker.hasCandidates());
    switch (l_picker.pick()) {
      case 0:
        hostkit::endCommand(CRhinoCommand::failure);
      case 4:
        a_other = heldCircle(l_picker.get_selected());
        break;
      default:
        TW_ASSERT(0);
    }
  }
  // Free ports are left out, since nothing holds them and they may land anywhere.
  a_connected.clear();
  for (ConnectionCircle* const l_circle : a_ud->ccs())
    if (l_circle != a_cc && l_circle != a_other && l_circle->isLinked())
      a_connected.push_back(l_circle);
}

boost::optional<aster::Axis> TurnAround::connectedAxis() const {
  boost::optional<aster::Axis> l_axis;
  for (ConnectionCircle const* const l_circle : a_connected) {
    // The first joined circle sets the axis that the others are compared with. The result stays
    // empty when nothing but the swapped ports is joined, and computeTurn() is then free to place
    // the axis.
    if (!l_axis) {
      l_axis = aster::Axis(l_circle->circle.center(), unit(l_circle->circle.normal()));
      continue;
    }
    // Both the normal and the offset of the centre must follow the axis. Two branches facing
    // opposite ways on one line pass; two parallel branches side by side do not.
    if (!tinyOrParallel(unit(l_circle->circle.normal()), l_axis->direction) ||
        !tinyOrParallel(l_circle->circle.center() - l_axis->origin, l_axis->direction)) {
      hostkit::alert(L"Several circles are connected and they are not on the same axis.");
      hostkit::endCommand(CRhinoCommand::failure);
    }
  }
  return l_axis;
}

void TurnAround::computeTurn() {
  ON_3dPoint const P = a_cc->circle.center();
  ON_3dVector const N = unit(a_cc->circle.normal());
  ON_3dPoint const Q = a_other->circle.center();
  ON_3dVector const M = unit(a_other->circle.normal());
  ON_3dVector const D = Q - P;
  // The half-turn has to carry the axis of each swapped port onto the axis of the other. The
  // centres may miss each other along those axes, because the neighbouring pipes make up the
  // difference. If R exists, it must be carried onto itself as well.
  ON_3dPoint const m = 0.5 * (P + Q);
  boost::optional<aster::Axis> const R = connectedAxis();
  double const l_angle = actualOptions::Tolerance::Angle();
  bool const l_alongN = D.IsParallelTo(N, l_angle) != 0;
  try {
    // The test gives -1 for opposite normals, 1 for equal ones and 0 for normals that are not
    // parallel.
    switch (N.IsParallelTo(M, l_angle)) {
      case -1:
        if (l_alongN) {
          if (R) {
            // Ports back to back on one line can turn about any perpendicular that meets it, so R
            // itself serves even off the middle. With ports at x = 0 and x = 100 and R at x = 30,
            // they land at 60 and -40: one neighbour gains 40 and the other loses 40.
            if (!R->direction.IsPerpendicularTo(N, l_angle) || !R->meets(aster::Axis(P, N)))
              throw ConnectedNotInvariant();
            a_xform = halfTurn(R->direction, R->origin);
          } else {
            // Passing the midpoint as both bounds fixes the foot, and the user chooses just the
            // direction.
            a_xform = pickTurn(aster::Axis(m, N), m, m, nullptr);
          }
        } else {
          // The ports face opposite ways on two parallel lines. The axis must be perpendicular to
          // the plane of those lines, but its foot may slide along N, as the neighbouring pipes
          // take up the shift.
          ON_3dVector const l_fixed = ON_CrossProduct(N, D);
          if (R) {
            if (!R->meets(aster::Axis(m, N)) || R->direction.IsParallelTo(l_fixed, l_angle) == 0)
              throw ConnectedNotInvariant();
            a_xform = halfTurn(R->direction, R->origin);
          } else {
            boost::optional<ON_3dPoint> l_b1 = boundPoint(a_cc);
            boost::optional<ON_3dPoint> l_b2 = boundPoint(a_other);
            // A foot halfway between a neighbour's limit and the opposite port brings that port
            // exactly to the limit. Along N, with ports at 50 and -50 and pipes ending at 250 and
            // -150, the foot may run from -50 to 100.
            if (l_b1) l_b1 = 0.5 * (*l_b1 + Q);
            if (l_b2) l_b2 = 0.5 * (*l_b2 + P);
            ON_3dVector const l_direction = unit(l_fixed);
            a_xform = pickTurn(aster::Axis(m, N), l_b2, l_b1, &l_direction);
          }
        }
        break;
      case 0: {
        // The bisector of the normals, taken through the middle of the shortest segment between
        // the two port axes, exchanges those axes. For an elbow, where they meet, that middle is
        // their intersection. If the ports lie 100 and 60 from it, each lands 40 away from the
        // other's old place, along the axis.
        boost::shared_ptr<on::CommonPerpendicular> const l_cp =
            aster::Axis(P, N).commonPerpendicular(aster::Axis(Q, M));
        ON_3dPoint const c = 0.5 * (l_cp->H1() + l_cp->H2());
        ON_3dVector const l_direction = unit(N + M);
        if (R && (!tinyOrParallel(R->direction, l_direction) ||
                  !tinyOrParallel(R->origin - c, l_direction)))
          throw ConnectedNotInvariant();
        a_xform = halfTurn(l_direction, c);
        break;
      }
      default:
        // Equal normals on one line would need a turn that exchanges two points of its own axis,
        // which no half-turn does.
        if (l_alongN) {
          hostkit::alert(L"Swapped circles are coxial.\n\nTurn around is impossible.");
          hostkit::endCommand(CRhinoCommand::failure);
        }
        // Turning about N keeps both normals and exchanges the two parallel lines. A difference in
        // height along N remains: with N along z, ports (0, 0, 0) and (80, 0, 20) go to (80, 0, 0)
        // and (0, 0, 20).
        a_xform = halfTurn(N, m);
        if (R && (N.IsParallelTo(R->direction, l_angle) == 0 ||
                  (R->origin - m).IsParallelTo(N, l_angle) == 0))
          throw ConnectedNotInvariant();
        break;
    }
  } catch (ConnectedNotInvariant const&) {
    hostkit::alert(
        L"The axis of at least one connected circle is not invariant by the rotation.\n\n"
        L"Impossible to turn around");
    hostkit::endCommand(CRhinoCommand::failure);
  }
}

boost::optional<ON_3dPoint> TurnAround::boundPoint(ConnectionCircle const* p_circle) {
  ConnectionCircle const* const l_partner = p_circle->get_opposite();
  // Nothing is joined, so nothing limits the slide on this side.
  if (!l_partner) return boost::none;
  // A pipe can give way as far as its other end; another kind of neighbour cannot shorten, so the
  // limit is the present place of the port.
  if (l_partner->get_element()->isPipe()) return l_partner->otherCC()->circle.center();
  return p_circle->circle.center();
}

ON_Xform TurnAround::pickTurn(aster::Axis const& p_axis, boost::optional<ON_3dPoint> const& p_lower,
                              boost::optional<ON_3dPoint> const& p_upper,
                              ON_3dVector const* p_fixedDirection) {
  PerpendicularAxisPicker l_picker(a_ud->get_owner(), p_axis, p_lower, p_upper, get_doc(),
                                   p_fixedDirection);
  switch (l_picker.pick()) {
    case 0:
      hostkit::endCommand(CRhinoCommand::cancel);
    case 4:
      return l_picker.xform();
    default:
      TW_FAIL();
  }
}

bool TurnAround::checkNeighbourPipes() const {
  // One map goes to the calls of all ports, so a pipe that touches two of them carries its first
  // reservation into the second request.
  std::map<tw::PipeUD*, double> l_reserved;
  double const l_tol = actualOptions::Tolerance::Absolute();
  auto const accepts = [&](ConnectionCircle const* p_moved, ConnectionCircle* p_partner) {
    if (!p_partner) return true;
    ON_3dPoint l_centre = p_moved->circle.center();
    l_centre.Transform(a_xform);
    // The distance from the partner to the turned port, along the partner's normal. Positive means
    // the pipe must grow, which is accepted at once; -40 means it must give up 40, which has to be
    // reserved. Shortfalls within the tolerance are ignored.
    double const l_x = (l_centre - p_partner->circle.center()) * p_partner->circle.normal();
    return l_x >= -l_tol || p_partner->reservePipeShortening(l_x, l_reserved);
  };
  // The swapped ports are tested crosswise, each against the other's partner; the remaining joined
  // ports keep their own.
  if (!accepts(a_cc, a_other->get_opposite())) return false;
  if (!accepts(a_other, a_cc->get_opposite())) return false;
  for (ConnectionCircle const* const l_circle : a_connected)
    if (!accepts(l_circle, l_circle->get_opposite())) return false;
  return true;
}

void TurnAround::applyTurn() {
  hostkit::Doc& l_doc = get_doc();
  // The element is replaced twice below, so circles are remembered by index rather than by
  // pointer; a_cc, a_other and a_connected are not used after this.
  int const l_ccIndex = a_cc->getIndex();
  int const l_otherIndex = a_other->getIndex();
  std::vector<int> l_connectedIndices;
  for (ConnectionCircle const* const l_circle : a_connected)
    l_connectedIndices.push_back(l_circle->getIndex());
  a_ud = dynamic_cast<PipingElementUD*>(a_ud->duplicateAssembly(l_doc));
  TW_ASSERT(a_ud);
  // Reads a_ud at the time of the call, so the same index gives a circle of the duplicate before
  // the turn and of the turned element after it.
  auto const circle = [&](int p_index) { return a_ud->ccs()[static_cast<std::size_t>(p_index)]; };
  // The partners must be read while the links still exist, before unlinkCCs().
  ConnectionCircle* const l_otherPartner = circle(l_otherIndex)->get_opposite();
  ConnectionCircle* const l_ccPartner = circle(l_ccIndex)->get_opposite();
  std::vector<ConnectionCircle*> l_partners;
  for (int const l_index : l_connectedIndices)
    l_partners.push_back(circle(l_index)->get_opposite());
  a_ud->unlinkCCs(l_doc);
  CRhinoObject* const l_turned = l_doc.transform(a_ud->get_owner(), a_xform, true);
  TW_ASSERT(l_turned);
  // transform() hands back the turned object, and the element data must be taken from that one.
  a_ud = PipingElementUD::Get(l_turned);
  TW_ASSERT(a_ud);
  // The partners are given crosswise, which is what completes the exchange.
  reconnect(circle(l_ccIndex), l_otherPartner);
  reconnect(circle(l_otherIndex), l_ccPartner);
  for (std::size_t l_i = 0; l_i < l_connectedIndices.size(); ++l_i)
    reconnect(circle(l_connectedIndices[l_i]), l_partners[l_i]);
}

void TurnAround::reconnect(ConnectionCircle* p_cc, ConnectionCircle* p_opposite) {
  hostkit::Doc& l_doc = get_doc();
  // Earlier reconnections have edited the document, so both circles are looked up again instead of
  // being used as passed.
  p_cc = p_cc ? p_cc->lookup(l_doc) : nullptr;
  TW_ASSERT(p_cc);
  if (p_cc->isLinked()) p_cc->disconnect(l_doc);
  // A port that takes over a free place stays free.
  if (!p_opposite) return;
  p_opposite = p_opposite->lookup(l_doc);
  TW_ASSERT(p_opposite);
  // The same signed distance as in checkNeighbourPipes(): positive lengthens the neighbour,
  // negative shortens it. It is measured before extend() moves the partner's end.
  double const l_d =
      (p_cc->circle.center() - p_opposite->circle.center()) * p_opposite->circle.normal();
  if (p_opposite->isLinked()) p_opposite->disconnect(l_doc);
  ConnectionCircle* const l_end = p_opposite->extend(l_doc, l_d);
  // The join uses the circle that extend() returns, not p_opposite; without one the port is left
  // unjoined.
  if (l_end) tw::connectCircles(l_doc, p_cc, l_end, false);
}

namespace {
TurnAround g_turnAround("29F04741-77B0-4070-A542-60B2717F61DE");
}  // namespace

}  // namespace commands
