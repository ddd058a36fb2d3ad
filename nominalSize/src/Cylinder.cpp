/*
 * Turns a pipe piece into an openNURBS cylinder and into property-tree entries, both based on the
 * plane of its circle.
 */
#include "nominalSize/Cylinder.h"

#include <boost/property_tree/ptree.hpp>

#include "on/PointTranslator.h"

namespace nominalSize {

ON_Cylinder Cylinder::outCylinder() const {
  // The radius comes from the outside diameter, not from the circle's nominal size.
  return ON_Cylinder(ON_Circle(a_circle.plane_(), a_outsideD / 2), a_height);
}

}  // namespace nominalSize

namespace tree {

template <>
void put<nominalSize::Cylinder>(boost::property_tree::wptree& p_tree, std::wstring const& p_prefix,
                                nominalSize::Cylinder const& p) {
  // The dots separate tree levels: the prefix "pipe" puts the centre at pipe, then origin.
  typedef boost::property_tree::wptree::path_type Path;
  boost::property_tree::PointTranslator const l_point;
  ON_3dVector const& l_normal = p.a_circle.normal();
  p_tree.put(Path(p_prefix + L".origin"), p.a_circle.center(), l_point);
  // The normal is copied into a point because the translator converts points, so both triples get
  // the same text form.
  p_tree.put(Path(p_prefix + L".direction"), ON_3dPoint(l_normal.x, l_normal.y, l_normal.z),
             l_point);
  p_tree.put(Path(p_prefix + L".outside-diameter"), p.a_outsideD);
  p_tree.put(Path(p_prefix + L".inside-diameter"), p.a_insideD);
  p_tree.put(Path(p_prefix + L".height"), p.a_height);
}

}  // namespace tree
