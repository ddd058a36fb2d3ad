#pragma once
// nominalSize::Circle: a port circle, the end of a pipe, an elbow or a component port. A plane
// (origin at the centre, z axis the direction of the port) and the nominal size that fits
// there. The radius is not stored: it follows from the size's DN and the model unit at each
// request, so circles keep their meaning when the model unit changes.
//
// A value: copied member by member. The operations change the plane only, never the key. The
// radius, the host circle, the distance and the comparison need a sized circle (a_nd not
// empty).

#include <platform/on/circle.h>
#include <platform/on/plane.h>
#include <platform/on/point.h>
#include <platform/on/xform.h>

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/version.hpp>

#include "common/io/Chunk.h"
#include "nominalSize/Key.h"
#include "on/Circle.h"

namespace nominalSize {

class Circle {
 public:
  // The chunk version of a circle in model files.
  static ::io::Version const a_Version;

  // Construction and access.
  Circle() = default;  // the world XY plane, no size
  Circle(ON_Plane const& p_plane, Key const& p_nd) : a_nd(p_nd), a_plane(p_plane) {}

  ON_Plane& plane_() { return a_plane; }
  ON_Plane const& plane_() const { return a_plane; }
  ON_3dPoint& center() { return a_plane.origin; }
  ON_3dPoint const& center() const { return a_plane.origin; }
  ON_3dVector const& normal() const { return a_plane.zaxis; }

  // Queries. Lengths in model units (settingskit's unit, read at each call).
  double radiusWOunit() const;
  ON_Circle onCircle() const;
  // Different for different sizes; else the centres compared relatively to the radius within
  // the absolute tolerance and the normals within the angle tolerance: Same or Opposite.
  on::Circle::CompareStatus compare(Circle const& p) const;
  // Parallel or opposite normals, and the other centre on this circle's axis (angle
  // tolerance); two circles with the same centre are not coaxial.
  bool isCoaxial(Circle const& p) const;
  // The distance from the point to the nearest point of the circle.
  double distanceTo(ON_3dPoint const& p_point) const;

  // Changes. Each raises the assertion "l_status" when the host plane refuses.
  void flip();     // x and y exchanged, z reversed
  void reverse();  // y and z reversed, x kept
  void transform(ON_Xform const& p_xform);
  void translate(ON_3dVector const& p_delta);

  Key a_nd;

 private:
  friend class boost::serialization::access;
  // XML form, class version 2: "plane", "a_nd"; versions 1 and 0 are read.
  void save(boost::archive::xml_oarchive& p_archive, unsigned int p_version) const;
  void load(boost::archive::xml_iarchive& p_archive, unsigned int p_version);
  BOOST_SERIALIZATION_SPLIT_MEMBER()

  ON_Plane a_plane;
};

// Circles read through pointers from an XML archive are made here, and the archive keeps the
// last one made, so that a reader whose load fails part-way can free a circle that no pointer
// owns yet (the archive library frees none).
void load_construct_data(boost::archive::xml_iarchive& p_archive, Circle* p,
                         unsigned int p_version);
// The circle the archive made last since forgetMadeCircle, or null.
Circle* lastMadeCircle(boost::archive::xml_iarchive& p_archive);
void forgetMadeCircle(boost::archive::xml_iarchive& p_archive);

}  // namespace nominalSize

BOOST_CLASS_VERSION(nominalSize::Circle, 2)
