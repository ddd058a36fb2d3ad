#pragma once
// on::Line: a line of space through two points, with a lazily cached unit tangent and length.
// Parameters t are the host line's (0 at from, 1 at to, extended beyond both); abscissae are
// lengths measured from `from` along the unit tangent. The cache is filled from const
// operations: a line must not be shared between threads.

#include <list>
#include <memory>
#include <optional>

#include <platform/on/line.h>
#include <platform/on/point.h>

namespace on {

class Line {
 public:
  // The cache of derived values, empty until first asked for.
  struct Computed {
    std::optional<ON_3dVector> a_tangent;
    std::optional<double> a_length;
  };

  Line();
  Line(ON_3dPoint const& p_from, ON_3dPoint const& p_to);
  // The copy gets a fresh cache that keeps the tangent (the length is recomputed on demand).
  Line(Line const& p_other);
  Line& operator=(Line const& p_other);
  virtual ~Line();

  // A line through the two extreme points of a list of points expected to be aligned: the
  // points are ordered by their abscissa on the line from the first to the second point; among
  // equal abscissae the earliest point wins. The iterators of the chosen points are stored
  // where pointers are given. Fails "l_found" for fewer than two points.
  static Line Create(std::list<ON_3dPoint> const& p_points,
                     std::list<ON_3dPoint>::const_iterator* p_first = nullptr,
                     std::list<ON_3dPoint>::const_iterator* p_last = nullptr);

  ON_3dPoint const& from() const;
  ON_3dPoint const& to() const;
  ON_Line const& get_impl() const;

  // The unit tangent (null for a line whose two points coincide), computed on first call.
  ON_3dVector const& tangent() const;
  // The distance from `from` to `to`, computed on first call.
  double const& length() const;

  // tangent . (P - from)
  double abscissa(ON_3dPoint const& p_point) const;
  // from + a . tangent
  ON_3dPoint fromAbscissa(double p_abscissa) const;
  ON_3dPoint pointAt(double p_t) const;
  Line lineAt(double p_t1, double p_t2) const;

  // The closest point on the infinite line.
  ON_3dPoint project(ON_3dPoint const& p_point) const;
  // The same, writing its parameter; fails "l_status" when the host cannot compute it.
  ON_3dPoint project(ON_3dPoint const& p_point, double* p_t) const;
  // The closest point on the infinite line (unbounded) or on the segment from `from` to `to`;
  // a degenerate line gives `from` with t = 0.
  virtual ON_3dPoint closestPointOn(ON_3dPoint const& p_point, double* p_t = nullptr,
                                    bool p_unbounded = false) const;
  double distanceTo(ON_3dPoint const& p_point, bool p_unbounded = false) const;

  // P - from parallel or antiparallel to the tangent within the angle tolerance (false for
  // `from` itself: a null vector is parallel to nothing).
  bool contains(ON_3dPoint const& p_point) const;

  // Exchanges from and to and empties the cache.
  void swap();

  // Exact equality of both ends.
  bool operator==(Line const& p_other) const;
  bool operator!=(Line const& p_other) const { return !(*this == p_other); }

 private:
  std::unique_ptr<ON_Line> a_line;
  std::shared_ptr<Computed> a_computed;
};

}  // namespace on
