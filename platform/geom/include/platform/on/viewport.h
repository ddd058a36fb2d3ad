#pragma once
// An orthographic viewing frame: the target point, the camera direction and up vector, and the
// scale from model units to screen units.
//
// The camera frame is right-handed: X (to the right) = direction x up, Y = the part of up
// normal to the direction, Z = minus the direction; all unit. Screen points are the target's
// screen point plus scale times the camera coordinates, with screen y running down.
#include <platform/on/point.h>
#include <platform/on/xform.h>

class ON_Viewport {
 public:
  // Looking down world z at the origin, world y up, scale 1.
  ON_Viewport() = default;

  const ON_3dPoint& TargetPoint() const { return m_target; }
  const ON_3dVector& CameraDirection() const { return m_direction; }
  const ON_3dVector& CameraUp() const { return m_up; }
  double Scale() const { return m_scale; }

  // False, and nothing changed, for a zero vector or a scale that is not positive.
  bool SetCameraDirection(const ON_3dVector& p_direction);
  bool SetCameraUp(const ON_3dVector& p_up);
  void SetTarget(const ON_3dPoint& p_target) { m_target = p_target; }
  bool SetScale(double p_scale);

  // The direction and up vector are not parallel (within 2^-32 of the sine).
  bool IsValidCamera() const;
  // The camera frame's unit axes; false when the camera is not valid.
  bool GetCameraFrame(ON_3dVector& p_x, ON_3dVector& p_y, ON_3dVector& p_z) const;

  // World to screen with the target at p_centre (screen units, y down), and its exact inverse
  // built from the same frame; false when the camera is not valid.
  bool GetWorldToScreen(const ON_3dPoint& p_centre, ON_Xform& p_xform) const;
  bool GetScreenToWorld(const ON_3dPoint& p_centre, ON_Xform& p_xform) const;

 private:
  ON_3dPoint m_target = ON_3dPoint(0, 0, 0);
  ON_3dVector m_direction = ON_3dVector(0, 0, -1);
  ON_3dVector m_up = ON_3dVector(0, 1, 0);
  double m_scale = 1.0;
};

// A page's size, in millimetres.
struct ON_3dmPageSettings {
  double m_width_mm = 0.0;
  double m_height_mm = 0.0;
};
