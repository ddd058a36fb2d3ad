/*
 * Lets the designer turn a new tapping with the mouse until a point is picked. pick() creates the
 * tapping and an Impl that holds it. On a mouse move the Impl turns the tapping through accept()
 * and hands the corrected point to the getter, drawDynamic() shows the outcome, and onPoint()
 * tests the picked point. result() and point() need a pick() before them.
 */
#include "tapping/StartPicker.h"

#include <cmath>

#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "on/Exception.h"
#include "pick/DisplayPipeline.h"

namespace tw {
namespace tapping {

Tapping::StartPicker::StartPicker(Class const* p_class) : a_class(p_class) {}

Tapping::StartPicker::~StartPicker() = default;

// Runs once per picker, as a_impl must still be empty. A result of 0 becomes a CommandException, 4
// is returned, and anything else is a failure.
int Tapping::StartPicker::pick(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point,
                               Key const& p_branch, hostkit::Doc& p_doc) {
  // clang-format off
  TW_ASSERT(a_impl == 0);
  // clang-format on
  a_impl.reset(new Impl(
      p_doc, boost::shared_ptr<Tapping>(a_class->newTapping(p_pipeEnd, p_point, p_branch, p_doc))));
  a_impl->getter().SetBasePoint(p_point, false);
  int const l_result = a_impl->pick(L"Pick tapping orientation");
  if (l_result == 0) throw hostkit::CommandException(1);
  if (l_result != 4) TW_FAIL();
  return l_result;
}

boost::shared_ptr<Tapping> Tapping::StartPicker::result() const {
  TW_ASSERT(a_impl);
  return a_impl->a_tapping;
}

ON_3dPoint Tapping::StartPicker::point() const {
  TW_ASSERT(a_impl);
  return a_impl->getter().currentPoint();
}

Tapping::StartPicker::Impl::Impl(hostkit::Doc& p_doc, boost::shared_ptr<Tapping> const& p_tapping)
    : pick::PointPicker(p_doc), a_tapping(p_tapping) {}

Tapping::StartPicker::Impl::~Impl() = default;

bool Tapping::StartPicker::Impl::accept(ON_3dPoint& p_point) {
  // Tested first because orientTowards() asserts that the vector to the point can be unitized.
  ON_3dVector const l_offset = p_point - a_tapping->point();
  if (std::fabs(l_offset.x) <= ON_ZERO_TOLERANCE && std::fabs(l_offset.y) <= ON_ZERO_TOLERANCE &&
      std::fabs(l_offset.z) <= ON_ZERO_TOLERANCE)
    return false;
  // A point on the pipe's axis line gives no direction, one where no angle fits no angle: the
  // point is refused like any point the tapping cannot turn towards.
  try {
    a_tapping->orientTowards(p_point);
  } catch (on::Exception const&) {
    return false;
  } catch (Class::NoAngle const&) {
    return false;
  }
  return true;
}

bool Tapping::StartPicker::Impl::onMouseMove(ON_3dPoint const& p_point,
                                             ON_3dmConstructionPlane const&,
                                             pf::WindowPoint const*) {
  ON_3dPoint l_point = p_point;
  if (!accept(l_point)) return false;
  // Comes after accept(), so that the clamp works with the length and direction of the new angle.
  a_tapping->clampToBranchEnd(l_point);
  getter().setCurrentPoint(l_point);
  return true;
}

void Tapping::StartPicker::Impl::drawDynamic(pick::DisplayPipeline& p_pipeline,
                                             ON_3dPoint const& p_point) {
  // Has to be a named local: a temporary would be gone before the drawing below.
  pick::DisplayPipeline::ColorScope const l_tracking(p_pipeline,
                                                     RhinoApp().AppSettings().TrackingColor());
  CRhinoDisplayPipeline& l_host = p_pipeline.pipeline();
  l_host.DrawPoint(a_tapping->point());
  l_host.DrawPoint(p_point);
  l_host.DrawLine(a_tapping->point(), p_point);
  a_tapping->draw(p_pipeline);
}

bool Tapping::StartPicker::Impl::onPoint() {
  ON_3dPoint l_point = getter().currentPoint();
  // The sense is reversed here: true stands for a point that accept() refused.
  return !accept(l_point);
}

}  // namespace tapping
}  // namespace tw
