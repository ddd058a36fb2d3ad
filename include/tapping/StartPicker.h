#pragma once
// tw::tapping::Tapping::StartPicker: asks the designer for the orientation of the tapping a
// pipeline starts from ("Pick tapping orientation"), previewing the tapping turned towards the
// cursor at the nearest allowed angle, and hands the oriented tapping back. Runs once.

#include <memory>

#include <boost/shared_ptr.hpp>

#include "pick/PointPicker.h"
#include "tapping/Tapping.h"

namespace tw {
namespace tapping {

class Tapping::StartPicker {
 public:
  class Impl;

  explicit StartPicker(Class const* p_class);
  ~StartPicker();

  // The tapping of the class on the pipe end at the point, oriented by the picked point: 4 (a
  // point). Escape ends the command (hostkit::CommandException, status 1); a second call is the
  // assertion "a_impl == 0".
  int pick(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point, Key const& p_branch,
           hostkit::Doc& p_doc);
  // The oriented tapping ("a_impl" before pick).
  boost::shared_ptr<Tapping> result() const;
  // The orientation point the pick ended on ("a_impl" before pick).
  ON_3dPoint point() const;

 private:
  Class const* a_class;
  std::unique_ptr<Impl> a_impl;
};

class Tapping::StartPicker::Impl : public pick::PointPicker {
 public:
  Impl(hostkit::Doc& p_doc, boost::shared_ptr<Tapping> const& p_tapping);
  ~Impl() override;

  // The tapping point, the cursor point joined by a line and the tapping, in the tracking
  // colour.
  void drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override;
  // Orients the tapping towards the cursor; the point drawn is on the allowed direction, at
  // least at the branch end. Nothing is drawn on the tapping point.
  bool onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const& p_plane,
                   pf::WindowPoint const* p_windowPoint) override;
  // A point that orients the tapping ends the pick.
  bool onPoint() override;

  // Orients the tapping towards the point and moves it onto the allowed direction; false on
  // the tapping point or when the direction cannot be computed.
  bool accept(ON_3dPoint& p_point);

  boost::shared_ptr<Tapping> a_tapping;
};

}  // namespace tapping
}  // namespace tw
