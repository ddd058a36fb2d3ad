#pragma once
// A 3-D line and a 3-D plane as varieties (they take no part in the intersection dispatch).

#include <platform/on/plane.h>

#include "on/Line.h"
#include "on/domain3d/Domain.h"

namespace on {
namespace domain3d {

class Line : public Variety<void>, public on::Line {
 public:
  explicit Line(on::Line const& p_line) : on::Line(p_line) {}
  Line(Line const&) = default;
  Line& operator=(Line const&) = default;

  short dim() const override { return 1; }
  on::Line line() const override { return *this; }

  bool operator==(Domain<void> const& p_other) const override;
  // Exact equality of from and of to.
  virtual bool operator==(Line const& p_other) const;
};

class Plane : public Variety<void>, public ON_Plane {
 public:
  explicit Plane(ON_Plane const& p_plane) : ON_Plane(p_plane) {}
  Plane(Plane const&) = default;
  Plane& operator=(Plane const&) = default;

  short dim() const override { return 2; }
  ON_Plane plane() const override { return *this; }

  bool operator==(Domain<void> const& p_other) const override;
  // The host's plane equality.
  virtual bool operator==(Plane const& p_other) const;
};

}  // namespace domain3d
}  // namespace on
