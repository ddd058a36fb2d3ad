#pragma once
// aster::Aster: the pattern of a component's port directions (a "star"), expressed in a
// coordinate system derived from the ports themselves, so that two components whose ports form
// the same pattern have matching asters wherever they stand. Dimension 0 to 3, one branch per
// port (aster::Aster_<N>), an identifier text computed once at construction, and the length
// of the unit (in metres) in which the branch origins are expressed.
//
// Asters are built by aster::create from axes or by aster::fromStrings from a text; they never
// change afterwards and are shared through boost::shared_ptr.

#include <cstdint>
#include <string>

#include <platform/on/point.h>

namespace aster {

class CoordinateSystem;
template <int N>
class Aster_;

class Aster {
 public:
  virtual ~Aster();

  // The world direction of branch i in a coordinate system of this aster's dimension
  // (std::bad_cast for another one).
  virtual ON_3dVector branchVector(std::size_t p_i, CoordinateSystem const& p_cs) const = 0;
  // Same dimension required ("p.a_dim == a_dim"): the same branch count and, branch by branch
  // in order, origins within the absolute tolerance (this aster's origins taken in p's unit)
  // and directions parallel in the same sense within the angle tolerance.
  virtual bool matches(Aster const& p, double const& p_absoluteTolerance,
                       double const& p_angleTolerance) const = 0;

  // The identifier text.
  std::wstring const& toString() const { return a_string; }
  std::int16_t get_dim() const { return a_dim; }
  // The dimension spanned by the branch directions alone (1 to the dimension; 0 for 0).
  std::int16_t get_vectorDim() const { return a_vectorDim; }
  // The length of the unit of the branch origins, in metres.
  double get_unit() const { return a_unit; }

 protected:
  Aster(std::int16_t p_dim, std::int16_t p_vectorDim, double p_unit)
      : a_dim(p_dim), a_vectorDim(p_vectorDim), a_unit(p_unit) {}
  Aster(Aster const&) = delete;
  Aster& operator=(Aster const&) = delete;

  template <int N>
  friend class Aster_;

  std::int16_t a_dim;
  std::int16_t a_vectorDim;
  double a_unit;
  std::wstring a_string;
};

// The angle of a unit vector from the first axis, in degrees, -180 to 180 (0 and 180 are never
// negative). The cosine is clamped, so a vector rounded past unit length gives no NaN.
float angleDegrees(ON_2dVector const& p);

// Moves a point of a branch line to the line's canonical point: in two dimensions its crossing
// with the first coordinate axis (with the second one for a line along the first axis); in
// three dimensions its crossing with the first coordinate plane, else as in two dimensions.
void projectOnHyperPlane(ON_2dPoint& p_point, ON_2dVector const& p_direction);
void projectOnHyperPlane(ON_3dPoint& p_point, ON_3dVector const& p_direction);

}  // namespace aster
