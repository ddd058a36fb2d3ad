#pragma once
// tw::tapping::Tapping: a proposed branch connection on one straight pipe: a point on the pipe's
// axis, the reference pipe end from which it is measured, the branch's size, direction and angle
// (radians, from the direction into the pipe at the reference end; never above a right angle
// once set: a larger angle is folded and measured from the other end), and the room it takes
// (tw::tapping::Lengths). Made by a tapping class, oriented, previewed, compared and finally
// realised in the document by the class's component. What derives from the reference end, the
// point, the angle and the direction is recomputed on the next read after one of them changes.

#include <memory>
#include <utility>

#include <boost/numeric/interval.hpp>
#include <boost/shared_ptr.hpp>

#include <platform/rhino.h>

#include "deducedVariable/DeducedVariable.h"
#include "nominalSize/Circle.h"
#include "nominalSize/Key.h"
#include "tapping/Class.h"
#include "tapping/Lengths.h"

namespace hostkit {
class Doc;
}
namespace pick {
class DisplayPipeline;
}

namespace tw {

class ConnectionCircle;

namespace tapping {

class Tapping {
 public:
  typedef boost::numeric::interval<
      double,
      boost::numeric::interval_lib::policies<boost::numeric::interval_lib::rounded_math<double>,
                                             boost::numeric::interval_lib::checking_strict<double>>>
      Interval;
  typedef nominalSize::Key Key;
  // The two pipe ends that stand where the tapped pipe was: the side of the caller's pipe end
  // first.
  typedef Class::PipeEnds PipeEnds;

  class StartPicker;

  Tapping(Tapping const&) = delete;
  Tapping& operator=(Tapping const&) = delete;
  virtual ~Tapping();

  // The preview.
  virtual void draw(pick::DisplayPipeline& p_display) = 0;
  // Realises the tapping in the document (on a fresh copy of the pipe's assembly when
  // duplicating) through its class; the branch circle of the placed component. The out pair
  // receives the pipe ends that stand where the tapped pipe was.
  virtual ConnectionCircle* create(hostkit::Doc& p_doc, bool p_duplicate,
                                   PipeEnds* p_out = nullptr);
  // Realises this tapping, then the other one on the same pipe (its reference moved onto the
  // new pipe that holds it); the two branch circles, this one's first.
  std::pair<ConnectionCircle*, ConnectionCircle*> createWith(hostkit::Doc& p_doc, Tapping& p_other);

  // The layer index of the tapped pipe's object.
  int layerIndex() const;
  // Whether the two intervals along the pipe share a point (false on different pipes).
  bool overlaps(Tapping const& p) const;
  // Above a right angle (strictly) the supplement is stored and the reference moves to the
  // pipe's other end.
  void setAngle(double p_angle);
  // Orients the tapping at the allowed angle nearest to the direction of P and moves P onto
  // that direction at the same distance from the point. Class::NoAngle when no angle fits, or
  // when P lies on the pipe's axis line.
  void orientTowards(ON_3dPoint& p_point);
  // The direction is kept as given; the angle is the allowed one nearest to it.
  void setOrientation(ON_3dVector const& p_direction);
  // Moves the tapping point (on the pipe's axis); what depends on it follows.
  void setPoint(ON_3dPoint const& p_point) { a_point.set(p_point); }
  // A point nearer to the tapping point than the branch length is moved onto the branch end
  // (true).
  bool clampToBranchEnd(ON_3dPoint& p_point) const;

  ConnectionCircle* pipeEnd() const { return a_pipeEnd.value(); }
  // The reference end moved onto the circle that now stands for it (a duplicate's).
  void setPipeEnd(ConnectionCircle* p_pipeEnd) { a_pipeEnd.set(p_pipeEnd); }
  ON_3dPoint const& point() const { return a_point.value(); }
  Key const& mainND() const { return a_mainND; }
  // The unit direction into the pipe at the reference end.
  ON_3dVector const& mainDirection() const { return a_mainDirection.value(); }
  Key const& nd() const { return a_nd; }
  Class const* tappingClass() const { return a_class; }
  // Zero until oriented.
  ON_3dVector const& direction() const { return a_direction.value(); }
  double angle() const { return a_angle.value(); }
  Lengths const& lengths() const { return a_lengths.value(); }
  // [s - L1, s + L2], s the point's abscissa from the reference end's centre.
  Interval const& interval() const { return a_interval.value(); }
  // The branch end circle, at point + L direction.
  nominalSize::Circle const& circle() const { return a_circle.value(); }
  // The distances from the point to the reference end's centre and to the other end's centre.
  Class::MaximumLengths maximumLengths() const;

 protected:
  // Tappings are made by their class (Class::newTapping).
  Tapping(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point, Key const& p_nd,
          Class const* p_class);

  deducedVariable::s<ConnectionCircle*> a_pipeEnd;
  deducedVariable::s<ON_3dPoint> a_point;
  Key a_mainND;
  deducedVariable::d<ON_3dVector> a_mainDirection;
  Key a_nd;
  Class const* a_class;
  deducedVariable::s<ON_3dVector> a_direction;
  deducedVariable::s<double> a_angle;
  deducedVariable::d<Lengths> a_lengths;
  deducedVariable::d<Interval> a_interval;
  deducedVariable::d<nominalSize::Circle> a_circle;
};

}  // namespace tapping
}  // namespace tw
