#pragma once
// Recognition of circles among host geometry: the catalog item creation and the handling of the
// host's intersections turn curves that lie on one circle into connection circles.

#include <platform/on/circle.h>
#include <platform/on/geometry.h>

class CRhinoObject;

namespace hostkit {
class Doc;
}

namespace on {
namespace Circle {

// True when the geometry lies on one circle, which p_circle then receives (it may have been
// written on false):
// - an arc curve (open arcs too): its circle;
// - a NURBS curve that is an arc within 0.01: that circle;
// - a poly-curve whose segments are all arc curves or such NURBS curves of one circle (radii
//   and centres within the absolute tolerance, normals parallel or opposite within the angle
//   tolerance): the circle of its first segment; the assertion "l_nbSeg > 0" without segments.
// Any other geometry, or a poly-curve with another kind of segment, is no circle.
bool IsCircle(ON_Geometry const* p_geometry, ON_Circle& p_circle);

}  // namespace Circle
}  // namespace on

namespace tw {

// Asks for one curve until it is a closed curve on a circle (others, open arcs too, are alerted
// "Selected object (CLASS) is not a circle ; try again"), everything unselected before each ask;
// the circle in p_circle, the object in *p_object when given. With p_checkRadius the radius goes
// through the radius manager (relative tolerance 2^-32). Ends the command otherwise:
// CommandException status 1 on a cancel or a refused radius, 2 on Enter.
void pickCircle(hostkit::Doc& p_doc, wchar_t const* p_prompt, ON_Circle& p_circle,
                bool p_checkRadius, CRhinoObject const** p_object = nullptr);

}  // namespace tw
