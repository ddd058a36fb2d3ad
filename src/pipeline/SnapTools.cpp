/*
 * Decides what the user can snap to while drawing a pipeline and what such a snap does to the
 * polyline. buildStartSnapTools fills the picker's manager for the start and buildNextSnapTools
 * for the points after it; both clear the old tools first and then follow the snap mode bits and
 * the picker's sizes. The end tools settle the elbow at the last vertex in onSnap, show the end in
 * drawFeedback and write it into the polyline in plug. Where a circle cannot be joined, endRefusal
 * gives the reason as text.
 */
#include "pipeline/SnapTools.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <platform/rhino.h>

#include "BypassSnapTool.h"
#include "ConnectionCircle.h"
#include "PipeSegmentDrawer.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "SnapMode.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "elbow/Class.h"
#include "hostkit/alert.h"
#include "info/PipeInfo.h"
#include "on/Tolerance.h"
#include "pick/DisplayPipeline.h"
#include "pipe/Class.h"
#include "pipeline/Picker.h"
#include "pipeline/Polyline.h"
#include "tapping/Class.h"
#include "tapping/Tapping.h"

namespace tw {
namespace pipeline {

namespace {

// The normal's segment and the circle of a free end, thick, in the tracking colour.
void drawEnd(pick::DisplayPipeline& p_pipeline, ConnectionCircle const& p_cc) {
  pick::DisplayPipeline::ColorScope const l_scope(p_pipeline,
                                                  RhinoApp().AppSettings().TrackingColor(), 5);
  ON_3dPoint const& l_centre = p_cc.circle.center();
  p_pipeline.pipeline().DrawLine(l_centre, l_centre + 20.0 * p_cc.circle.normal());
  p_pipeline.viewport().DrawCircle(p_cc.circle.onCircle());
}

bool offered(std::list<nominalSize::Key> const& p_keys, nominalSize::Key const& p_key) {
  return std::find(p_keys.begin(), p_keys.end(), p_key) != p_keys.end();
}

// The pipes to tap or to bypass: the preselected ones when there are any (p_preselectedOnly:
// only those), else every pipe of the document; those without pipe class left out.
std::vector<PipeUD*> pipesOf(Picker const& p_picker, bool p_preselectedOnly) {
  std::vector<PipeUD*> l_pipes;
  // A preselection without a usable pipe gives an empty result instead of falling back to the
  // document. With p_preselectedOnly an empty preselection does the same.
  if (!p_picker.a_preselection.empty() || p_preselectedOnly) {
    for (PipingElementUD* const l_element : p_picker.a_preselection)
      if (PipeUD* const l_pipe = dynamic_cast<PipeUD*>(l_element))
        if (pipeClassOf(*l_pipe)) l_pipes.push_back(l_pipe);
    return l_pipes;
  }
  for (PipingObjectIt<PipeUD> l_it(0); l_it.get_object(); l_it.next())
    if (pipeClassOf(*l_it.get_ud())) l_pipes.push_back(l_it.get_ud());
  return l_pipes;
}

// The axis tool of one pipe, unless the pipe is thinner than the pipeline, has no tapping of
// its size or is too short for the shortest one.
void addAxisSnapTool(Picker& p_picker, PipeUD* p_pipe, TappingByND& p_byND) {
  nominalSize::Key const& l_nd = p_picker.nd();
  if (p_byND.a_mainND < l_nd) return;
  TappingsByAngle const& l_map = p_byND.get(l_nd);
  bool l_any = false;
  // An angle can be listed with a null tapping, so a non-empty map alone does not show that the
  // size can be tapped.
  for (auto const& l_entry : l_map) l_any = l_any || l_entry.second;
  if (!l_any) return;
  double const l_offset = minimumTappingLength(l_map);
  // clang-format off
  TW_ASSERT(l_offset >= 0.);
  // clang-format on
  double const l_length = p_byND.a_axis->length();
  // Keeps the shortest tapping's length free at both ends: on a pipe of 100 an offset of 15 leaves
  // 15 to 85, while an offset of 50 leaves no room and adds no tool.
  if (!(l_offset < l_length - l_offset)) return;
  pick::XDomainLine const l_segment(p_byND.a_axis,
                                    pick::XDomainLine::Interval(l_offset, l_length - l_offset));
  p_picker.addSnapTool(l_segment.createSegment(),
                       new snaptool::AxisST(p_picker.document(), p_pipe, l_segment));
}

void addBypassSnapTools(Picker& p_picker, TappingByND& p_first, TappingByND& p_second) {
  std::list<BypassSnapTool*> l_tools =
      makeBypassSnapTools(p_picker.document(), p_first, p_second, p_picker.nd());
  for (BypassSnapTool* const l_tool : l_tools) l_tool->attachTo(p_picker);
}

// The plugger joining the polyline's end to the circle, or none.
PplEndPlugger* endPluggerFor(Picker& p_picker, ConnectionCircle const* p_cc) {
  if (!p_cc) return nullptr;
  try {
    return p_picker.a_filletPolyline.endPluggerTo(p_picker.a_startDirectionImposed, *p_cc,
                                                  p_picker.document());
  } catch (PlugImpossible const&) {
    return nullptr;
  }
}

// The free circles of the chosen size where the pipeline may end, in document order: on the
// start circle's layer when it started from one; the start circle and linked ones left out.
std::vector<ConnectionCircle*> endCircles(Picker& p_picker) {
  std::vector<ConnectionCircle*> l_circles;
  nominalSize::Key const& l_nd = p_picker.nd();
  PipingObjectIt<PipingElementUD> l_it(
      0, p_picker.a_startCC ? boost::optional<int>(p_picker.a_startCC->layerIndex()) : boost::none);
  for (; l_it.get_object(); l_it.next())
    for (ConnectionCircle* const l_cc : l_it.get_ud()->get_ccs())
      if (l_cc != p_picker.a_startCC && !l_cc->get_linkedCircle() && l_cc->circle.a_nd == l_nd)
        l_circles.push_back(l_cc);
  return l_circles;
}

}  // namespace

// A missing class arrives as an exception and leaves as null, so callers have to test the result
// before using it.
pipingStandard::pipe::Class* pipeClassOf(PipingElementUD const& p_element) {
  try {
    return p_element.pipeClass();
  } catch (info::PipeData::NoPipeClass const&) {
    return nullptr;
  }
}

bool continuationAllowed(ConnectionCircle const& p_cc, std::list<nominalSize::Key> const& p_keys,
                         std::map<std::wstring, pipingStandard::pipe::Class*> const& p_pipeDomain) {
  if (!offered(p_keys, p_cc.circle.a_nd)) return false;
  PipingElementUD const* const l_element = p_cc.get_element();
  if (!l_element) return false;
  pipingStandard::pipe::Class* const l_class = pipeClassOf(*l_element);
  if (!l_class || !p_pipeDomain.count(l_class->id())) return false;
  try {
    // Called for its exception only: a class in the domain may still lack this size.
    l_class->get(p_cc.circle.a_nd);
  } catch (pipingStandard::pipe::Class::NotFound const&) {
    return false;
  }
  return true;
}

void buildStartSnapTools(Picker& p_picker) {
  pick::ConstraintSnapManager& l_manager = p_picker.manager();
  l_manager.clearSnapTools();
  unsigned char const l_mode = snapMode();
  hostkit::Doc& l_doc = p_picker.document();
  if (l_mode & SNAP_CONTINUATION) {
    std::list<PipingElementUD*> l_elements = p_picker.a_preselection;
    if (l_elements.empty())
      for (PipingObjectIt<PipingElementUD> l_it(0); l_it.get_object(); l_it.next())
        l_elements.push_back(l_it.get_ud());
    // Any size left in the domain qualifies here, whereas buildNextSnapTools takes only circles of
    // the current size.
    std::list<nominalSize::Key> const l_keys = p_picker.a_parameters->a_ndParam.option()->domain();
    auto const& l_pipeDomain = p_picker.a_parameters->a_pipeParam.domain();
    for (PipingElementUD* const l_element : l_elements)
      for (ConnectionCircle* const l_cc : l_element->get_ccs())
        if (!l_cc->get_linkedCircle() && continuationAllowed(*l_cc, l_keys, l_pipeDomain))
          p_picker.addSnapTool(l_cc->circle.center(), new snaptool::CC_ST(l_doc, l_cc));
  }
  if (l_mode & SNAP_TAPPING) {
    TappingCandidates& l_candidates = *p_picker.a_tappingCandidates.value();
    for (PipeUD* const l_pipe : pipesOf(p_picker, false))
      addAxisSnapTool(p_picker, l_pipe, l_candidates.byND(l_pipe));
  }
  if (l_mode & SNAP_BYPASS) {
    TappingCandidates& l_candidates = *p_picker.a_bypassCandidates.value();
    // In the order of the pipes, so that the same model gives the same tools.
    std::vector<TappingByND*> l_tables;
    for (PipeUD* const l_pipe : pipesOf(p_picker, true))
      l_tables.push_back(&l_candidates.byND(l_pipe));
    // The pairs grow as n(n-1)/2: 8 pipes make 28 pairs, and from 9 pipes on there is only the
    // alert.
    if (l_tables.size() <= 8) {
      for (auto l_first = l_tables.begin(); l_first != l_tables.end(); ++l_first)
        for (auto l_second = std::next(l_first); l_second != l_tables.end(); ++l_second)
          addBypassSnapTools(p_picker, **l_first, **l_second);
    } else {
      hostkit::alert(L"Too much pipes are selected. No bypass snap will be computed.");
    }
  }
  // Set on every build, since buildNextSnapTools may have switched free points off.
  l_manager.setFreePointsAllowed((l_mode & SNAP_FREE_POINTS) != 0);
}

void buildNextSnapTools(Picker& p_picker) {
  pick::ConstraintSnapManager& l_manager = p_picker.manager();
  l_manager.removeConstraint();
  l_manager.clearSnapTools();
  // A chosen end plugger takes over: free points are barred and it adds its own tools, whatever
  // the snap mode says.
  if (p_picker.a_endPlugger) {
    l_manager.setFreePointsAllowed(false);
    p_picker.a_endPlugger->addSnapTools(p_picker);
    return;
  }
  // With an end tapping chosen, the manager stays without tools, as they were cleared above.
  if (p_picker.a_endTapping) return;
  unsigned char const l_mode = snapMode();
  hostkit::Doc& l_doc = p_picker.document();
  nominalSize::Key const& l_nd = p_picker.nd();
  Polyline& l_polyline = p_picker.a_filletPolyline;
  if (l_mode & SNAP_CONTINUATION) {
    for (ConnectionCircle* const l_cc : endCircles(p_picker))
      if (PplEndPlugger* const l_plugger = endPluggerFor(p_picker, l_cc))
        p_picker.addSnapTool(l_cc->circle.center(),
                             new snaptool::CCendST(l_cc, l_plugger, &p_picker.plane(), l_doc));
  }
  // The tools below start from the polyline's last direction and vertex, hence the test for an
  // empty polyline.
  if ((l_mode & SNAP_TAPPING) && !l_polyline.empty()) {
    tapping::Class const* const l_class = p_picker.a_parameters->a_tappingParam.current();
    for (PipingObjectIt<PipeUD> l_it(0, p_picker.a_layerIndex); l_it.get_object(); l_it.next()) {
      PipeUD* const l_pipe = l_it.get_ud();
      if (!pipeClassOf(*l_pipe)) continue;
      boost::shared_ptr<on::Line> const l_axis = l_pipe->axis();
      // The last point already lies on this axis, so a run from there to the pipe would have no
      // length.
      if (l_axis->distanceTo(l_polyline.lastPoint(), false) <= on::Tolerance::Absolute()) continue;
      for (ConnectionCircle* const l_g : l_pipe->get_ccs()) {
        // The tapped pipe may not be thinner than the pipeline; equal sizes pass.
        if (l_g->circle.a_nd < l_nd) continue;
        tapping::Class::Candidates const l_candidates =
            l_class->candidatesFromPolyline(l_polyline, l_nd, p_picker.a_startTapping, l_g, l_doc);
        for (boost::shared_ptr<tapping::Tapping> const& l_candidate : l_candidates)
          p_picker.addSnapTool(
              l_candidate->point(),
              new snaptool::EndTappingST(l_candidate, p_picker.elbowClass(),
                                         &l_polyline.a_lastDirection.value(),
                                         l_polyline.a_lastVertex.value(), &l_nd, l_doc));
      }
    }
  }
}

// Tells why the pipeline cannot join a free circle at p_point. The text is empty when nothing
// refuses, and also when an end is already chosen, the polyline is empty or continuation is off.
std::wstring endRefusal(Picker& p_picker, ON_3dPoint const& p_point) {
  if (p_picker.a_endPlugger || p_picker.a_endTapping || p_picker.a_filletPolyline.empty() ||
      !(snapMode() & SNAP_CONTINUATION))
    return {};
  for (ConnectionCircle* const l_cc : endCircles(p_picker)) {
    if (p_point.DistanceTo(l_cc->circle.center()) > on::Tolerance::Absolute()) continue;
    try {
      // Built only to see whether it throws, then discarded at once. A circle that can be joined
      // does not end the search, so another one at the same point can still report its refusal.
      std::unique_ptr<PplEndPlugger> const l_plugger(p_picker.a_filletPolyline.endPluggerTo(
          p_picker.a_startDirectionImposed, *l_cc, p_picker.document()));
    } catch (PlugImpossible const& l_impossible) {
      return widen(l_impossible.what());
    }
  }
  return {};
}

namespace snaptool {

void CC_ST::draw(pick::DisplayPipeline& p_pipeline, ON_3dPoint const&) {
  drawEnd(p_pipeline, *a_cc);
}

// The base gets addresses inside the plugger and the circle, so both have to outlive their use
// there. a_bestChecker is computed from a_plugger, which therefore has to be declared before it in
// the class: members are initialised in the order of declaration.
CCendST::CCendST(ConnectionCircle* p_cc, PplEndPlugger* p_plugger, ON_Plane const* p_plane,
                 hostkit::Doc& p_doc)
    : PipelineEndSnapTool(p_doc, p_plugger->a_elbowClass.value(), &p_plugger->a_axis1.direction,
                          &p_plugger->a_endVertex, &p_cc->circle.a_nd),
      a_cc(p_cc),
      a_plugger(p_plugger),
      a_bestChecker(a_plugger->bestChecker()),
      a_plane(p_plane) {}

CCendST::~CCendST() = default;

void CCendST::onSnap(ON_3dPoint const&) {
  // When the plugger needs no further point, its end vertex loses its elbow and the best checker
  // is not consulted. Otherwise there has to be one.
  if (a_plugger->a_noPointNeeded) {
    a_lastVertex->a_elbow.reset();
    return;
  }
  TW_ASSERT(a_bestChecker);
  a_bestChecker->updateElbows();
}

void CCendST::plug(Polyline& p_polyline, ON_Plane const&) {
  TW_ASSERT(a_bestChecker);
  a_bestChecker->plug(p_polyline);
}

// Unlike plug, this works without a best checker too and then gives the circle's centre.
ON_3dPoint CCendST::endPoint() {
  return a_bestChecker ? a_bestChecker->nextPoint() : a_cc->circle.center();
}

void CCendST::drawFeedback(PipeSegmentDrawer const& p_drawer) {
  drawEnd(p_drawer.display(), *a_cc);
  if (a_bestChecker) a_bestChecker->draw(p_drawer);
}

EndTappingST::EndTappingST(boost::shared_ptr<tapping::Tapping> const& p_tapping,
                           pipingStandard::elbow::Class* p_elbowClass,
                           ON_3dVector const* p_lastDirection,
                           pipingStandard::elbow::PipelineVertex* p_lastVertex,
                           nominalSize::Key const* p_key, hostkit::Doc& p_doc)
    : PipelineEndSnapTool(p_doc, p_elbowClass, p_lastDirection, p_lastVertex, p_key),
      a_tapping(p_tapping) {}

EndTappingST::~EndTappingST() = default;

// Fits the elbow at the last vertex to the turn from the polyline's last direction towards the
// tapping, replacing the one from an earlier snap.
void EndTappingST::onSnap(ON_3dPoint const&) {
  double const l_tolerance = on::Tolerance::Absolute();
  // Without a direction there is no turn to measure, so the vertex keeps the elbow it has.
  if (a_lastDirection->IsTiny(l_tolerance)) return;
  ON_3dVector const l_v = a_tapping->circle().center() - a_lastVertex->a_point;
  // IsParallelTo gives 1 for parallel, -1 for opposite and 0 otherwise. With last direction
  // (1,0,0), an l_v of (0,50,0) gives 0 and gets an elbow, while (50,0,0) gives 1 and has its
  // elbow removed. The same removal applies to a reversal, to a tapping at the vertex itself and
  // when there is no elbow class.
  if (!l_v.IsTiny() && a_elbowClass &&
      l_v.IsParallelTo(*a_lastDirection, on::Tolerance::Angle()) == 0) {
    boost::shared_ptr<pipingStandard::elbow::Position> const l_position(
        new pipingStandard::elbow::Position(deducedVariable::s<ON_3dPoint>(a_lastVertex->a_point),
                                            deducedVariable::s<ON_3dVector>(*a_lastDirection),
                                            deducedVariable::s<ON_3dVector>(l_v)));
    a_lastVertex->a_elbow.reset(a_elbowClass->makeElbow(*a_key, l_position, a_doc));
  } else {
    a_lastVertex->a_elbow.reset();
  }
}

// Adds the point only. The corner's elbow comes from onSnap, which therefore has to run first.
void EndTappingST::plug(Polyline& p_polyline, ON_Plane const&) {
  p_polyline.AddPoint(a_tapping->circle().center());
}

ON_3dPoint EndTappingST::endPoint() { return a_tapping->circle().center(); }

void EndTappingST::drawFeedback(PipeSegmentDrawer const& p_drawer) {
  a_tapping->draw(p_drawer.display());
}

AxisST::~AxisST() = default;

void AxisST::draw(pick::DisplayPipeline& p_pipeline, ON_3dPoint const&) {
  pick::DisplayPipeline::ColorScope const l_scope(p_pipeline,
                                                  RhinoApp().AppSettings().TrackingColor(), 5);
  p_pipeline.drawXDomainLine(a_segment);
}

// Gives the pipe's first circle wherever the snap lies along the axis. The pipe needs at least one
// circle, as front() on an empty container is undefined.
ConnectionCircle* AxisST::pipeEnd() const { return a_pipe->get_ccs().front(); }

}  // namespace snaptool

}  // namespace pipeline
}  // namespace tw
