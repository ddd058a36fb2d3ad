/*
 * Answers the nearest-point query with the base half-line's own three-argument version.
 */
#include "on/domain2d/SemiLine.h"

namespace on {
namespace domain2d {

double SemiLine::closestPoint(ON_2dPoint& p_point) const {
  return on::SemiLine<2>::closestPoint(p_point, nullptr, false);
}

}  // namespace domain2d
}  // namespace on
