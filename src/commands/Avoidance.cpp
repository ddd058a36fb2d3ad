// TW_Avoidance: replaces one straight pipe by a detour around an obstacle: four elbows leave the
// axis, run parallel to it at a chosen depth and come back, so that the pipe's ends and its
// neighbours stay where they were. The designer points at a pipe's axis; the end nearer to the
// point is the origin of the detour's abscissas. The avoidance picker shapes the detour.
#include <memory>

#include <platform/rhino.h>

#include "ConnectionCircle.h"
#include "PipeUD.h"
#include "PipelineChangeCommand.h"
#include "PipingObjectIterator.h"
#include "ZoneContextPicker.h"
#include "avoidance/Picker.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "on/Line.h"
#include "on/domain3d/GenericLine.h"
#include "pick/DisplayPipeline.h"
#include "pick/PointPicker.h"

namespace commands {

namespace {

// The axis of one pipe; a snap chooses the end circle nearer to the point.
class AxisSnapTool : public pick::SnapTool {
 public:
  AxisSnapTool(tw::PipeUD const& p_pipe, hostkit::Doc& p_doc)
      : a_doc(&p_doc),
        a_first(p_pipe.get_ccs().front()),
        a_last(p_pipe.get_ccs().back()),
        a_axis(p_pipe.axis()) {}

  // The first circle only when strictly nearer: at the middle the last one.
  void onSnap(ON_3dPoint const& p_point) override {
    a_selected =
        a_first->circle.center().DistanceTo(p_point) < a_last->circle.center().DistanceTo(p_point)
            ? a_first
            : a_last;
  }
  void draw(pick::DisplayPipeline& p_pipeline, ON_3dPoint const&) override {
    TW_ASSERT(a_selected);
    pick::DisplayPipeline::ColorScope const l_scope(p_pipeline,
                                                    RhinoApp().AppSettings().TrackingColor(), 5);
    p_pipeline.pipeline().DrawLine(a_axis->from(), a_axis->to());
    p_pipeline.viewport().DrawCircle(a_selected->circle.onCircle());
  }

  hostkit::Doc* a_doc;
  tw::ConnectionCircle* a_first;
  tw::ConnectionCircle* a_last;
  boost::shared_ptr<on::Line> a_axis;
  tw::ConnectionCircle* a_selected = nullptr;
};

// The choice of the pipe: every pipe's axis is a snap zone, and a picked point lies on one.
class AvoidanceContextPicker : public tw::ZoneContextPicker {
 public:
  AvoidanceContextPicker(hostkit::Doc& p_doc, bool p_scripted)
      : tw::ZoneContextPicker(p_doc, p_scripted) {}

  using pick::PointPicker::pick;

  // 0 cancelled, 2 a pipe; Enter without one: "No pipe found", status 3.
  int pick() override {
    refreshSnapTools();
    return pickOnZones(&noPipe);
  }

  // The circle of the pipe's end nearer to the picked point.
  tw::ConnectionCircle* selectedCircle() const {
    AxisSnapTool const* const l_st = dynamic_cast<AxisSnapTool const*>(currentSnapTool().get());
    TW_ASSERT(l_st);
    return l_st->a_selected;
  }

 private:
  [[noreturn]] static void noPipe() {
    hostkit::alert(L"No pipe found");
    throw hostkit::CommandException(CRhinoCommand::failure);
  }

  void refreshSnapTools() {
    manager().clearSnapTools();
    for (tw::PipingObjectIt<tw::PipeUD> l_it(0); l_it.get_object(); l_it.next()) {
      tw::PipeUD const& l_pipe = *l_it.get_ud();
      boost::shared_ptr<on::Line> const l_axis = l_pipe.axis();
      addSnapTool(new on::domain3d::Segment(l_axis->from(), l_axis->to()),
                  pick::SnapToolPtr(new AxisSnapTool(l_pipe, a_doc)));
    }
  }
};

}  // namespace

class Avoidance : public tw::PipelineChangeCommand {
 public:
  explicit Avoidance(char const* p_id) : tw::PipelineChangeCommand(p_id, names::Avoidance) {}

 protected:
  std::unique_ptr<tw::CommandContextPicker> newContextPicker(bool p_scripted) override {
    return std::make_unique<AvoidanceContextPicker>(get_doc(), p_scripted);
  }
  std::unique_ptr<tw::PipelineChangePicker> runChange(bool p_scripted) override {
    AvoidanceContextPicker& l_picker =
        static_cast<AvoidanceContextPicker&>(getContextPicker(p_scripted));
    tw::ConnectionCircle* const l_circle = l_picker.selectedCircle();
    TW_ASSERT(l_circle);
    return tw::avoidance::Picker::create(l_circle, get_doc(), p_scripted);
  }
  wchar_t const* prompt() const override { return L"Select pipe for avoidance"; }
};

namespace {
Avoidance g_avoidance("42795CEE-2509-4437-AA42-92E7616E0019");
}  // namespace

}  // namespace commands
