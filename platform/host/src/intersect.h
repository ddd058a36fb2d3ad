#pragma once
// Cuts of analytic breps by a plane region, for the Intersect command.
//
// The kind of a brep: "plane region" (one plane face), "tube" (cylinders and plane faces),
// "bend" (torus segments and plane faces); any other brep is a "brep". A plane region cuts:
//
// - a plane face in chords: the line of both planes inside both regions (coplanar or parallel
//   faces: none);
// - a cylinder along its axis in the circle across the axis where the plane meets the axis
//   segment (its ends included); parallel to the axis in 0, 1 or 2 lines along the segment;
//   obliquely in an ellipse, a closed polyline of 64 points;
// - a torus segment whose axis lies in the plane in the circles across the tube at the
//   angles of the plane within the sweep (its ends included).
//
// Two other breps are cut face by face: each plane face of one cuts the faces of the other as a
// plane region would. Curved faces that share their axis (cylinders) or their axis, centre and
// major radius (tori) meet in no curve; faces whose boxes are apart meet in none either.
//
// Closed cuts must lie inside the plane region or outside it; lines are clipped to convex
// regions. What the cuts cannot do (two other curved faces that meet, an oblique plane through a
// cylinder's end, a plane off a torus's axis that meets it, a closed cut that leaves the region, a
// concave region) throws pf::UnsupportedCut naming it.
#include <platform/on/brep.h>
#include <platform/on/curve.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pf {

class UnsupportedCut : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "plane region", "tube", "bend" or "brep".
std::string brepKind(const ON_Brep& p_brep);

// The curves where the plane region p_region cuts p_other's faces, face by face, within
// p_tolerance.
std::vector<std::unique_ptr<ON_Curve>> cutByPlaneRegion(const ON_Brep& p_region,
                                                        const ON_Brep& p_other, double p_tolerance);

// The curves where two breps meet: the plane region's cut when either is one, else the cuts of
// each one's plane faces through the other's faces.
std::vector<std::unique_ptr<ON_Curve>> cutBreps(const ON_Brep& p_first, const ON_Brep& p_second,
                                                double p_tolerance);

}  // namespace pf
