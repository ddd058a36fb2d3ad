// TW_Rotate: turns one piping element about an axis through some of its own connection circles.
// The designer first points at an axis: one circle's axis or the common axis of coaxial
// circles of one element, each offered as a snap zone; the rotation picker asks for the angle.
#include "Rotate.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include "CommandContextPicker.h"
#include "ConnectionCircle.h"
#include "OptionToggleItem.h"
#include "PipelineChangeCommand.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "RotationPicker.h"
#include "ZoneContextPicker.h"
#include "aster/Axis.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "deducedVariable/DeducedVariable.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "on/Line.h"
#include "on/Tolerance.h"
#include "on/domain3d/GenericLine.h"
#include "on/unitize.h"
#include "pick/DisplayPipeline.h"
#include "pick/PointPicker.h"

namespace commands {

namespace {

// A possible rotation: the circles on its axis, which stay in place.
class RotationSnapTool : public pick::SnapTool {
 public:
  RotationSnapTool(hostkit::Doc& p_doc, std::list<tw::ConnectionCircle*> p_ccs)
      : a_doc(&p_doc), a_ccs(std::move(p_ccs)) {}

  // The circles, then the element, thick in the tracking colour.
  void draw(pick::DisplayPipeline& p_pipeline, ON_3dPoint const&) override {
    pick::DisplayPipeline::ColorScope const l_scope(p_pipeline,
                                                    RhinoApp().AppSettings().TrackingColor(), 5);
    for (tw::ConnectionCircle const* l_cc : a_ccs)
      p_pipeline.viewport().DrawCircle(l_cc->circle.onCircle());
    p_pipeline.pipeline().DrawObject(a_ccs.front()->get_element()->get_owner());
  }
  // The rotation axis: origin and unit direction.
  virtual aster::Axis axis() const = 0;

  hostkit::Doc* a_doc;
  std::list<tw::ConnectionCircle*> a_ccs;
};

// The axis of one circle: through its centre along its normal.
class CCsnapTool : public RotationSnapTool {
 public:
  CCsnapTool(tw::ConnectionCircle* p_cc, hostkit::Doc& p_doc) : RotationSnapTool(p_doc, {p_cc}) {}

  aster::Axis axis() const override {
    nominalSize::Circle const& l_circle = a_ccs.front()->circle;
    return aster::Axis(l_circle.center(), on::unitize(l_circle.normal()));
  }
};

// The common axis of coaxial circles of one element, from one extreme centre to the other.
class AxisSnapTool : public RotationSnapTool {
 public:
  AxisSnapTool(hostkit::Doc& p_doc, std::list<tw::ConnectionCircle*> p_ccs, on::Line p_line)
      : RotationSnapTool(p_doc, std::move(p_ccs)), a_line(std::move(p_line)) {}

  void draw(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override {
    RotationSnapTool::draw(p_pipeline, p_point);
    pick::DisplayPipeline::ColorScope const l_scope(p_pipeline,
                                                    RhinoApp().AppSettings().TrackingColor(), 5);
    p_pipeline.pipeline().DrawLine(a_line.from(), a_line.to());
  }
  aster::Axis axis() const override {
    return aster::Axis(a_line.from(), on::unitize(a_line.tangent()));
  }

  on::Line a_line;
};

// The extents of a circle's zone from its centre, along its normal (first) and against it
// (second); negative: the circle's radius.
typedef std::pair<double, double> Margins;

// The choice of the axis: every possible axis of the piping elements is a snap zone, and a
// picked point always lies on one.
class RotationContextPicker : public tw::ZoneContextPicker {
 public:
  RotationContextPicker(hostkit::Doc& p_doc, bool p_scripted)
      : tw::ZoneContextPicker(p_doc, p_scripted),
        a_rotateNeighbours(false),
        a_rotateNeighboursOption(L"RotateNeighbours", L"False", L"True", &a_rotateNeighbours) {
    a_rotateNeighboursOption.attachTo(this);
  }

  using pick::PointPicker::pick;

  // 0 cancelled, 2 a point on a zone; a pick that ends with nothing, or a model without piping
  // element, is refused with "No piping element found".
  int pick() override {
    manager().clearSnapTools();
    if (!addZones()) noElement();
    return pickOnZones(&noElement);
  }

  deducedVariable::s<bool> a_rotateNeighbours;

 private:
  [[noreturn]] static void noElement() {
    hostkit::alert(L"No piping element found");
    throw hostkit::CommandException(CRhinoCommand::failure);
  }

  // The zones of the selected piping elements, or of every one when none is selected; whether
  // there was any.
  bool addZones() {
    bool l_any = false;
    for (tw::PipingObjectIt<tw::PipingElementUD> l_it(1); l_it.get_object(); l_it.next()) {
      addZones(*l_it.get_ud());
      l_any = true;
    }
    if (l_any) return true;
    for (tw::PipingObjectIt<tw::PipingElementUD> l_it(0); l_it.get_object(); l_it.next()) {
      addZones(*l_it.get_ud());
      l_any = true;
    }
    return l_any;
  }

  // One element's zones: an axis zone per group of coaxial circles, between the zones of its
  // end circles, then one zone per circle along its axis, a radius each way (a joined circle's
  // only inwards).
  void addZones(tw::PipingElementUD const& p_element) {
    double const l_tolerance = actualOptions::Tolerance::Absolute();
    std::map<tw::ConnectionCircle const*, Margins> l_margins;
    std::list<tw::ConnectionCircle*> l_work(p_element.ccs().begin(), p_element.ccs().end());
    while (!l_work.empty()) {
      tw::ConnectionCircle* const l_first = l_work.front();
      l_work.pop_front();
      std::list<tw::ConnectionCircle*> l_group = {l_first};
      for (auto l_it = l_work.begin(); l_it != l_work.end();)
        if (l_first->circle.isCoaxial((*l_it)->circle)) {
          l_group.push_back(*l_it);
          l_it = l_work.erase(l_it);
        } else {
          ++l_it;
        }
      if (l_group.size() < 2) continue;
      std::list<ON_3dPoint> l_centres;
      for (tw::ConnectionCircle const* l_cc : l_group) l_centres.push_back(l_cc->circle.center());
      std::list<ON_3dPoint>::const_iterator l_start, l_end;
      on::Line const l_line = on::Line::Create(l_centres, &l_start, &l_end);
      double const L = l_line.length();
      if (L <= 4 * l_tolerance) continue;
      ON_3dVector const& l_tangent = l_line.tangent();
      tw::ConnectionCircle const* const w =
          *std::next(l_group.begin(), std::distance(l_centres.cbegin(), l_start));
      tw::ConnectionCircle const* const u =
          *std::next(l_group.begin(), std::distance(l_centres.cbegin(), l_end));
      double D = w->circle.radiusWOunit();
      if (D > L * 0.25) {
        D = L * 0.25;
        Margins& l_w = l_margins[w] = Margins(-1, -1);
        (w->circle.normal() * l_tangent > 0 ? l_w.first : l_w.second) = D;
      }
      double F = u->circle.radiusWOunit();
      if (F > L * 0.25) {
        F = L * 0.25;
        Margins& l_u = l_margins[u] = Margins(-1, -1);
        (u->circle.normal() * l_tangent > 0 ? l_u.second : l_u.first) = F;
      }
      addSnapTool(
          new on::domain3d::Segment(l_line.from() + D * l_tangent, l_line.to() - F * l_tangent),
          new AxisSnapTool(a_doc, l_group, l_line));
    }
    for (tw::ConnectionCircle const* l_cc : p_element.ccs())
      if (l_cc->isLinked()) l_margins.emplace(l_cc, Margins(-1, -1)).first->second.first = 0;
    for (tw::ConnectionCircle* h : p_element.ccs()) {
      auto const l_found = l_margins.find(h);
      Margins l_margin = l_found == l_margins.end() ? Margins(-1, -1) : l_found->second;
      double const l_radius = h->circle.radiusWOunit();
      if (l_margin.first < 0) l_margin.first = l_radius;
      if (l_margin.second < 0) {
        l_margin.second = l_radius;
        TW_ASSERT(l_margin.second > on::Tolerance::Absolute());
      }
      TW_ASSERT(std::fabs(l_margin.first + l_margin.second) > on::Tolerance::Absolute());
      ON_3dPoint const& l_centre = h->circle.center();
      ON_3dVector const l_normal = on::unitize(h->circle.normal());
      addSnapTool(new on::domain3d::Segment(l_centre + l_margin.first * l_normal,
                                            l_centre - l_margin.second * l_normal),
                  new CCsnapTool(h, a_doc));
    }
  }

  tw::OptionToggleItem a_rotateNeighboursOption;
};

}  // namespace

std::unique_ptr<tw::CommandContextPicker> newRotationContextPicker(hostkit::Doc& p_doc,
                                                                   bool p_scripted) {
  return std::make_unique<RotationContextPicker>(p_doc, p_scripted);
}

class Rotate : public tw::PipelineChangeCommand {
 public:
  explicit Rotate(char const* p_id) : tw::PipelineChangeCommand(p_id, names::Rotate) {}

 protected:
  std::unique_ptr<tw::CommandContextPicker> newContextPicker(bool p_scripted) override {
    return newRotationContextPicker(get_doc(), p_scripted);
  }
  std::unique_ptr<tw::PipelineChangePicker> runChange(bool p_scripted) override {
    RotationContextPicker& l_picker =
        static_cast<RotationContextPicker&>(getContextPicker(p_scripted));
    RotationSnapTool const* const l_st =
        dynamic_cast<RotationSnapTool const*>(l_picker.currentSnapTool().get());
    TW_ASSERT(l_st);
    return std::make_unique<tw::RotationPicker>(l_st->a_ccs, get_doc(), l_st->axis(),
                                                l_picker.getter().currentPoint(),
                                                l_picker.a_rotateNeighbours.value());
  }
  wchar_t const* prompt() const override { return L"Select object to rotate"; }
};

namespace {
Rotate g_rotate("A7553A5B-B07B-4488-A01C-4381E07735A2");
}  // namespace

}  // namespace commands
