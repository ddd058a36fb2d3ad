/*
 * Holds a camera with a direction, an up vector, a target and a scale, and turns it into matrices
 * between world and screen. The setters refuse unusable values and keep the old ones. Both
 * matrices start from GetCameraFrame and fail when it finds no frame; they map target and screen
 * centre onto each other.
 */
#include <platform/on/viewport.h>

#include <cmath>

namespace {

// The sine below which two unit vectors count as parallel.
constexpr double c_parallel = 1.0 / 4294967296.0;

}  // namespace

bool ON_Viewport::SetCameraDirection(const ON_3dVector& p_direction) {
  if (p_direction.IsZero()) return false;
  m_direction = p_direction;
  return true;
}

bool ON_Viewport::SetCameraUp(const ON_3dVector& p_up) {
  if (p_up.IsZero()) return false;
  m_up = p_up;
  return true;
}

bool ON_Viewport::SetScale(double p_scale) {
  // The negated test also refuses NaN. GetScreenToWorld divides by the scale, so it must stay
  // above zero.
  if (!(p_scale > 0.0) || !std::isfinite(p_scale)) return false;
  m_scale = p_scale;
  return true;
}

bool ON_Viewport::IsValidCamera() const {
  ON_3dVector l_x, l_y, l_z;
  return GetCameraFrame(l_x, l_y, l_z);
}

bool ON_Viewport::GetCameraFrame(ON_3dVector& p_x, ON_3dVector& p_y, ON_3dVector& p_z) const {
  // The z axis points against the view. Direction (0, 0, -1) with up (0, 1, 0) gives x = (1, 0,
  // 0), y = (0, 1, 0) and z = (0, 0, 1).
  ON_3dVector l_z = -m_direction;
  ON_3dVector l_up = m_up;
  if (!l_z.Unitize() || !l_up.Unitize()) return false;
  ON_3dVector l_x = ON_CrossProduct(l_up, l_z);
  // The cross product of two unit vectors is as long as the sine of their angle; near zero, up and
  // view leave the x axis undetermined.
  if (l_x.Length() <= c_parallel || !l_x.Unitize()) return false;
  p_x = l_x;
  p_y = ON_CrossProduct(l_z, l_x);
  p_y.Unitize();
  p_z = l_z;
  return true;
}

bool ON_Viewport::GetWorldToScreen(const ON_3dPoint& p_centre, ON_Xform& p_xform) const {
  ON_3dVector l_axes[3];
  if (!GetCameraFrame(l_axes[0], l_axes[1], l_axes[2])) return false;
  l_axes[1] = -l_axes[1];  // screen y runs down
  const ON_3dVector l_target(m_target.x, m_target.y, m_target.z);
  const double l_centre[3] = {p_centre.x, p_centre.y, p_centre.z};
  p_xform.Identity();
  for (int l_row = 0; l_row < 3; ++l_row) {
    const ON_3dVector& l_axis = l_axes[l_row];
    p_xform[l_row][0] = m_scale * l_axis.x;
    p_xform[l_row][1] = m_scale * l_axis.y;
    p_xform[l_row][2] = m_scale * l_axis.z;
    // Chosen so that the target lands on p_centre.
    p_xform[l_row][3] = l_centre[l_row] - m_scale * ON_DotProduct(l_axis, l_target);
  }
  return true;
}

bool ON_Viewport::GetScreenToWorld(const ON_3dPoint& p_centre, ON_Xform& p_xform) const {
  ON_3dVector l_axes[3];
  if (!GetCameraFrame(l_axes[0], l_axes[1], l_axes[2])) return false;
  l_axes[1] = -l_axes[1];
  const double l_centre[3] = {p_centre.x, p_centre.y, p_centre.z};
  const double l_target[3] = {m_target.x, m_target.y, m_target.z};
  p_xform.Identity();
  for (int l_row = 0; l_row < 3; ++l_row) {
    double l_shift = 0.0;
    for (int l_col = 0; l_col < 3; ++l_col) {
      // A rotation's inverse is its transpose, so the indices are swapped and the scale divides.
      // The y axis must be flipped as in GetWorldToScreen for the two matrices to undo each other.
      const double l_value = l_axes[l_col][l_row] / m_scale;
      p_xform[l_row][l_col] = l_value;
      l_shift += l_value * l_centre[l_col];
    }
    p_xform[l_row][3] = l_target[l_row] - l_shift;
  }
  return true;
}
