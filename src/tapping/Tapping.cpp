/*
 * Models a branch on a pipe by a reference pipe end, a point, an angle and a direction, from which
 * the main direction, lengths, occupied interval and branch circle are computed. Orienting the
 * tapping asks its class for an allowed angle, and setAngle() switches the reference end when that
 * angle exceeds a right angle. The create methods hand the outcome to the class, which builds the
 * branch in the document.
 */
#include "tapping/Tapping.h"

#include <cmath>
#include <utility>

#include <settingskit/actualOptions.h>

#include "ConnectionCircle.h"
#include "PipeUD.h"
#include "common/core/TW_error.h"
#include "on/Line.h"
#include "on/unitize.h"

namespace tw {
namespace tapping {

namespace {

ON_3dVector inwards(ConnectionCircle* p_end) { return -p_end->circle.normal(); }

}  // namespace

// The derived members take a function and the members it reads. The direction starts as the zero
// vector, so orientTowards() or setOrientation() has to run before the circle is of use.
Tapping::Tapping(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point, Key const& p_nd,
                 Class const* p_class)
    : a_pipeEnd(p_pipeEnd),
      a_point(p_point),
      a_mainND(p_pipeEnd->circle.a_nd),
      a_mainDirection(inwards, a_pipeEnd),
      a_nd(p_nd),
      a_class(p_class),
      a_direction(ON_3dVector(0, 0, 0)),
      a_angle(0.0),
      a_lengths([p_class, l_main = a_mainND,
                 p_nd](double p_angle) { return p_class->lengths(p_angle, l_main, p_nd); },
                a_angle),
      a_interval(
          [](ConnectionCircle* p_end, ON_3dPoint const& p_at, Lengths const& p_lengths) {
            on::Line const l_axis(p_end->circle.center(), p_end->otherCC()->circle.center());
            double const l_s = l_axis.abscissa(p_at);
            // Measured along the pipe from the reference end: a point at 100 with L1 = 30 and L2 =
            // 50 occupies 70 to 150.
            return Interval(l_s - p_lengths.L1(), l_s + p_lengths.L2());
          },
          a_pipeEnd, a_point, a_lengths),
      a_circle(
          [p_nd](ON_3dPoint const& p_at, Lengths const& p_lengths, ON_3dVector const& p_direction) {
            return nominalSize::Circle(ON_Plane(p_at + p_lengths.L() * p_direction, p_direction),
                                       p_nd);
          },
          a_point, a_lengths, a_direction) {}

Tapping::~Tapping() = default;

ConnectionCircle* Tapping::create(hostkit::Doc& p_doc, bool p_duplicate, PipeEnds* p_out) {
  ConnectionCircle* const l_end = p_duplicate ? pipeEnd()->duplicateOwner(p_doc) : pipeEnd();
  return a_class->createInDocument(l_end, point(), a_nd, angle(), direction(), p_doc, p_out);
}

std::pair<ConnectionCircle*, ConnectionCircle*> Tapping::createWith(hostkit::Doc& p_doc,
                                                                    Tapping& p_other) {
  // clang-format off
  TW_ASSERT(a_pipeEnd.value()->get_assemblable() == p_other.a_pipeEnd.value()->get_assemblable());
  // clang-format on
  ConnectionCircle* const l_end = pipeEnd();
  // Compared now, because create() below replaces the pipe.
  bool const l_sameEnd = l_end == p_other.pipeEnd();
  if (!l_sameEnd) {
    // clang-format off
    TW_ASSERT(a_pipeEnd.value() == p_other.a_pipeEnd.value()->otherCC());
    // clang-format on
  }
  // Both abscissas from this tapping's reference end, before the pipe is replaced.
  on::Line const l_axis(l_end->circle.center(), l_end->otherCC()->circle.center());
  bool const l_otherBefore = l_axis.abscissa(point()) > l_axis.abscissa(p_other.point());
  PipeEnds l_pieces;
  ConnectionCircle* const l_branch = create(p_doc, false, &l_pieces);
  // The first piece gives the outer end on this tapping's reference side, the second the opposite
  // outer end; otherCC() leads from there to the cut. p_other gets the end that keeps its view
  // along the pipe: with the same reference end and a point further on, that is the cut end of the
  // second piece.
  if (l_sameEnd)
    p_other.a_pipeEnd.set(l_otherBefore ? l_pieces.first : l_pieces.second->otherCC());
  else
    p_other.a_pipeEnd.set(l_otherBefore ? l_pieces.first->otherCC() : l_pieces.second);
  return std::make_pair(l_branch, p_other.create(p_doc, false));
}

int Tapping::layerIndex() const { return pipeEnd()->layerIndex(); }

// The room on either side of the point: first back to the reference end, then on to the other end.
Class::MaximumLengths Tapping::maximumLengths() const {
  ConnectionCircle const* const l_end = pipeEnd();
  return Class::MaximumLengths(point().DistanceTo(l_end->circle.center()),
                               point().DistanceTo(l_end->otherCC()->circle.center()));
}

bool Tapping::overlaps(Tapping const& p) const {
  Interval const& l_this = interval();
  Interval l_other;
  if (a_pipeEnd.value() == p.a_pipeEnd.value()) {
    l_other = p.interval();
  } else if (a_pipeEnd.value()->get_element() != p.a_pipeEnd.value()->get_element()) {
    return false;
  } else {
    // clang-format off
    TW_ASSERT(a_pipeEnd.value() == p.a_pipeEnd.value()->otherCC());
    // clang-format on
    PipeUD const* const l_pipe = dynamic_cast<PipeUD const*>(a_pipeEnd.value()->get_element());
    TW_ASSERT(l_pipe);
    double const l_length = l_pipe->length();
    Interval const& l_seen = p.interval();
    // p measures from the opposite end, so its interval is mirrored and the bounds change places:
    // on a pipe of length 1000, 100 to 200 becomes 800 to 900.
    l_other = Interval(l_length - l_seen.upper(), l_length - l_seen.lower());
  }
  // The bounds are inclusive, so intervals that just touch count as overlapping.
  return (l_this.lower() <= l_other.lower() && l_other.lower() <= l_this.upper()) ||
         (l_other.lower() <= l_this.lower() && l_this.lower() <= l_other.upper());
}

void Tapping::setAngle(double p_angle) {
  // Seen from the other end the angle is the supplement: 120 degrees is stored as 60 degrees with
  // the end switched, which also reverses the main direction.
  if (p_angle > 0.5 * ON_PI) {
    a_angle.set(ON_PI - p_angle);
    a_pipeEnd.set(a_pipeEnd.value()->otherCC());
  } else {
    a_angle.set(p_angle);
  }
}

void Tapping::orientTowards(ON_3dPoint& p_point) {
  ON_3dVector l_v = p_point - point();
  double const l_distance = l_v.Length();
  bool const l_status = l_v.Unitize();
  TW_ASSERT(l_status);
  // Along the pipe there is no plane to turn the branch in.
  if (l_v.IsParallelTo(mainDirection(), actualOptions::Tolerance::Angle()) != 0)
    throw Class::NoAngle();
  // The arguments are evaluated before setAngle() can switch the end. A NoAngle thrown up to here
  // leaves the tapping as it was.
  setAngle(a_class->allowedAngle(mainDirection(), l_v, a_mainND, a_nd, maximumLengths()));
  // Rebuilds the point at its old distance, turned from the main direction towards the cursor by
  // the allowed angle. Main direction and angle are both read after setAngle(), so they refer to
  // the same end.
  ON_3dVector l_w = l_distance * mainDirection();
  l_w.Rotate(angle(), ON_CrossProduct(mainDirection(), l_v));
  p_point = point() + l_w;
  a_direction.set(on::unitize(p_point - point()));
}

// Stores the direction as given and passes just the angle through the class. The direction must
// have unit length, since the circle and clampToBranchEnd() multiply it by L.
void Tapping::setOrientation(ON_3dVector const& p_direction) {
  a_direction.set(p_direction);
  setAngle(a_class->allowedAngle(mainDirection(), p_direction, a_mainND, a_nd, maximumLengths()));
}

// Pushes a point nearer than L out to the branch end; true when the point was moved.
bool Tapping::clampToBranchEnd(ON_3dPoint& p_point) const {
  double const l_L = lengths().L();
  if (point().DistanceTo(p_point) >= l_L) return false;
  p_point = point() + l_L * direction();
  return true;
}

}  // namespace tapping
}  // namespace tw
