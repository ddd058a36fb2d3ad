/*
 * Runs the interactive pick of a pipeline, from the first point to its end. The constructor builds
 * the constraint graph, the parameters, the polyline and the starting snap tools, and gives up if
 * no set of classes fits. Mouse moves correct the candidate point; onPoint then commits it through
 * nextPoint, which acts on the kind of snap tool in use. The option handlers change a parameter,
 * then rebuild the snap tools and the option list so that both match the new state. onPoint and
 * onOption return false once the pipeline has its end.
 */
#include "pipeline/Picker.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <boost/make_shared.hpp>

#include <platform/rhino.h>

#include "BypassSnapTool.h"
#include "ConnectionCircle.h"
#include "PipeSegmentDrawer.h"
#include "PipeUD.h"
#include "PipelineEndSnapTool.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "PplEndPlugger.h"
#include "SnapMode.h"
#include "common/core/TW_error.h"
#include "constraint/discrete/Variable.h"
#include "elbow/CurvatureClass.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "nominalSize/Units.h"
#include "on/Exception.h"
#include "on/Tolerance.h"
#include "on/numbers.h"
#include "pick/DisplayPipeline.h"
#include "pipeline/Options.h"
#include "pipeline/Settings.h"
#include "pipeline/SnapTools.h"
#include "settingskit/actualOptions.h"

namespace tw {
namespace pipeline {

namespace {

wchar_t const g_incompatible[] =
    L"Unable to find compatible piping classes.\n\nPlease check your configuration.";

// A null class gives false too, since dynamic_cast of a null pointer is null. Free angles are kept
// for curvature classes alone.
bool isCurvatureClass(pipingStandard::elbow::Class* p_class) {
  return dynamic_cast<pipingStandard::elbow::CurvatureClass*>(p_class) != nullptr;
}

// The options of the parameters, built tapping, elbow, pipe, diameter, with the picker's
// handlers, then the set that takes them over.
Parameters* newParameters(Picker& p_picker, hostkit::Doc& p_doc,
                          constraint::discrete::Graph& p_graph, bool p_scripted) {
  // The handlers hold a reference to a picker whose constructor is still running, so none may fire
  // before it has finished. Each option sits in a unique_ptr until the end, so the refusal below
  // frees those already built.
  std::unique_ptr<Parameters::TappingOption> l_tapping(newTappingOption(
      [&p_picker](Parameters::TappingOption::Position p) {
        p_picker.onTappingClassChosen(p->second);
      },
      p_scripted));
  std::unique_ptr<Parameters::ElbowOption> l_elbow(newElbowOption(
      [&p_picker](Parameters::ElbowOption::Position p) { p_picker.onElbowClassChosen(p->second); },
      p_scripted));
  std::unique_ptr<Parameters::PipeOption> l_pipe(newPipeOption(
      [&p_picker](Parameters::PipeOption::Position p) { p_picker.onPipeClassChosen(p->second); },
      p_scripted));
  std::unique_ptr<NdOption> l_nd(newNdOption(
      [&p_picker](nominalSize::Key const& p) { p_picker.onDiameterChosen(p); }, p_scripted));
  // No pipe or tapping class at all: nothing can be drawn.
  if (!l_pipe || !l_tapping) {
    hostkit::alert(g_incompatible);
    throw hostkit::CommandException(3);
  }
  return new Parameters(l_nd.release(), l_pipe.release(), l_elbow.release(), l_tapping.release(),
                        p_doc, p_graph);
}

template <class Option>
bool offersSeveral(Option const* p_option) {
  // A missing option, or one with a single value, leaves the user nothing to choose and is not
  // shown.
  return p_option && p_option->domain().size() > 1;
}

}  // namespace

// The initialisers feed each other: the parameters take the graph, and the polyline and the
// tapping candidates take cells of the parameters. Members are initialised in the order of their
// declaration, so the class must declare them in that order too.
Picker::Picker(deducedVariable::s<bool>& p_freeAngles, deducedVariable::s<bool>& p_keepAxisLine,
               hostkit::Doc& p_doc, bool p_scripted)
    : pick::PointPicker(p_doc),
      a_startCC(nullptr),
      a_startNC(nullptr),
      a_layerIndex(-1),
      a_graph(new constraint::discrete::Graph),
      a_parameters(newParameters(*this, p_doc, *a_graph, p_scripted)),
      a_filletPolyline(a_parameters->a_elbowParam.cell(), p_freeAngles, p_doc,
                       a_parameters->a_ndParam.cell()),
      a_polylineVariable(new PolylineVariable(&a_filletPolyline)),
      a_startDirectionImposed(false),
      a_keepAxisLine(p_keepAxisLine),
      a_ended(false),
      a_guideOption(L"Guide", L"Destroy", L"Keep", &p_keepAxisLine),
      a_angleOption([this] { attachOptions(true); }, L"Angle", L"Locked", L"Free", &p_freeAngles),
      a_snapOption([this] { onSnap(); }, L"Snap"),
      a_drawMode(drawMode() == PipesAndBents ? PipesAndBents : Axes),
      a_drawOption(L"Draw", a_drawMode),
      a_removeLastVertexOption([this] { onRemoveLastVertex(); }, L"RemoveLastVertex"),
      a_offsetOption([this] { onOffset(); }, L"Offset"),
      a_offsetParamOption([this] { onOffsetParam(); }, L"OffsetParam"),
      a_tappingCandidates(
          [&p_doc](tapping::Class* p_class) {
            return boost::make_shared<TappingCandidates>(p_class, p_doc);
          },
          a_parameters->a_tappingParam.cell()),
      a_bypassCandidates(
          [&p_doc](tapping::Class* p_class) {
            return boost::make_shared<TappingCandidates>(p_class, p_doc);
          },
          a_parameters->a_tappingParam.cell()),
      a_freeAngles(p_freeAngles),
      a_scripted(p_scripted),
      a_commandLayer(-1),
      a_plane(ON_Plane::World_xy) {
  // Added before start(), so that the first solution already respects what the polyline asks of
  // the diameter.
  a_graph->addConstraint(new PolylineConstraint(*a_polylineVariable, a_parameters->a_ndParam));
  // No compatible set of classes and diameter. The graph goes first, as in the destructor.
  try {
    a_parameters->start();
  } catch (constraint::discrete::Graph::AssignFailure const&) {
    refuseStart();
  } catch (constraint::discrete::NoValueLeft const&) {
    refuseStart();
  }
  traceChosenSet();
  for (PipingObjectIt<PipingElementUD> l_it(1); l_it.get_object(); l_it.next())
    a_preselection.push_back(l_it.get_ud());
  {
    hostkit::DrawingOff const l_off(p_doc);
    a_parameters->a_tappingParam.current()->importModels(p_doc);
  }
  // attachOptions applies the same rule later; here it has to hold before the first snap tools are
  // built.
  if (!isCurvatureClass(elbowClass())) a_freeAngles.set(false);
  buildStartSnapTools(*this);
  TW_ASSERT(!a_startNC);
  attachOptions(true);
  statusBarMessage() = nd().toWString();
  RhinoApp().SetStatusBarMessagePane(statusBarMessage().c_str());
}

void Picker::refuseStart() {
  // This runs inside the constructor, and an object whose constructor throws never has its
  // destructor run. The graph is therefore released by hand before the members it refers to are
  // destroyed.
  a_graph.reset();
  hostkit::alert(g_incompatible);
  throw hostkit::CommandException(3);
}

Picker::~Picker() {
  // The graph's constraints were built on a_parameters and a_polylineVariable, and the offset on
  // cells of a_parameters. Both go first, while what they refer to still exists.
  a_graph.reset();
  a_offset.reset();
}

nominalSize::Key const& Picker::nd() const { return a_parameters->a_ndParam.cell().value(); }

pipingStandard::elbow::Class* Picker::elbowClass() const {
  return a_parameters->a_elbowParam.cell().value();
}

ConnectionCircle const* Picker::endCircle() const {
  return a_endPlugger ? &a_endPlugger->a_target : nullptr;
}

ON_3dPoint Picker::currentPoint() { return getter().currentPoint(); }

ON_3dPoint Picker::constrainPoint(ON_3dPoint const& p_point, ON_Plane const& p_plane) {
  ON_3dPoint l_point = p_point;
  // Shifts the point along one axis of the plane by the gap plus the pipe's outer radius. With a
  // gap of 50, a radius of 30, axis 2 and negation on, the point moves by -80 along the z axis. An
  // axis number outside 0 to 2 counts as 0.
  if (a_offset) {
    ON_3dVector const l_axes[] = {p_plane.xaxis, p_plane.yaxis, p_plane.zaxis};
    int const l_axis = offsetAxis() >= 0 && offsetAxis() <= 2 ? offsetAxis() : 0;
    double const l_shift = offsetGap() + a_offset->value();
    l_point += (offsetNegate() ? -l_shift : l_shift) * l_axes[l_axis];
  }
  // Kept for validateCandidate and for the snap tools' plug calls, which need the plane of the
  // latest point.
  a_plane = p_plane;
  return pick::PointPicker::constrainPoint(l_point, p_plane);
}

void Picker::drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) {
  if (a_currentSnapTool) a_currentSnapTool->draw(p_pipeline, p_point);
  pick::DisplayPipeline::ColorScope const l_scope(p_pipeline,
                                                  RhinoApp().AppSettings().TrackingColor());
  ON_3dPoint const l_current = getter().currentPoint();
  // clang-format off
  TW_ASSERT(p_point == l_current);
  // clang-format on
  if (a_startTapping) a_startTapping->draw(p_pipeline);
  if (!a_filletPolyline.empty()) {
    ON_3dPoint l_end = l_current;
    // This snap tool decides for itself where the pipeline ends, which may differ from the point
    // under the cursor, so the preview runs to its end point.
    if (auto const l_tool = boost::dynamic_pointer_cast<PipelineEndSnapTool>(a_currentSnapTool))
      l_end = l_tool->endPoint();
    a_filletPolyline.drawChanged(PipeSegmentDrawer(p_pipeline, nd()), l_end, a_drawn);
  }
  p_pipeline.pipeline().DrawPoint(l_current);
}

bool Picker::onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const&,
                         pf::WindowPoint const*) {
  // clang-format off
  TW_ASSERT(p_point == getter().currentPoint());
  // clang-format on
  ON_3dPoint l_point = p_point;
  // The check works on a copy. When it throws, the getter keeps the point it had and the move is
  // reported as not handled.
  try {
    validateCandidate(l_point);
  } catch (on::Exception const&) {
    return false;
  }
  getter().setCurrentPoint(l_point);
  return true;
}

void Picker::validateCandidate(ON_3dPoint& p_candidate) {
  // With a snap tool active the point is left as it is; the corrections below are for free points.
  if (!a_currentSnapTool) {
    if (a_filletPolyline.size() > 1 &&
        p_candidate.DistanceTo(a_filletPolyline.lastPoint()) > ON_ZERO_TOLERANCE) {
      // clang-format off
      TW_ASSERT(on::isValidPoint (p_candidate));
      // clang-format on
      a_filletPolyline.checkCandidate(p_candidate, a_plane);
      // clang-format off
      TW_ASSERT(on::isValidPoint (p_candidate));
      // clang-format on
    } else if (a_startDirectionImposed) {
      // clang-format off
      TW_ASSERT(a_filletPolyline.size() == 1);
      // clang-format on
      ON_3dPoint const& l_vertex = a_filletPolyline.lastPoint();
      ON_3dVector const l_direction = a_filletPolyline.a_lastDirection.value().UnitVector();
      // Projects the candidate on the start direction and never goes behind the start. With the
      // vertex at the origin and direction (1,0,0), (5,3,0) becomes (5,0,0), while (-4,2,0) gives
      // 0 and lands on the vertex itself.
      double const l_t = std::max(0.0, (p_candidate - l_vertex) * l_direction);
      p_candidate = l_vertex + l_t * l_direction;
      // clang-format off
      TW_ASSERT(on::isValidPoint (p_candidate));
      // clang-format on
    }
  }
  // clang-format off
  TW_ASSERT(on::isValidPoint (p_candidate));
  // clang-format on
}

std::wstring Picker::typedPointRefusal() {
  ON_3dPoint const& l_typed = getter().DeliveredPoint();
  ON_3dPoint const& l_taken = getter().currentPoint();
  double const l_tolerance = on::Tolerance::Absolute();
  // An empty text means the point is accepted. That holds for the first point, and for a typed
  // point that the corrections left within tolerance of where it was.
  if (a_filletPolyline.empty() || l_typed.DistanceTo(l_taken) <= l_tolerance) return {};
  if (a_startDirectionImposed && a_filletPolyline.size() == 1)
    return L"the first leg must follow the direction the pipeline starts in";
  ON_3dPoint const& l_last = a_filletPolyline.lastPoint();
  ON_3dVector const& l_direction = a_filletPolyline.a_lastDirection.value();
  ON_3dVector const l_typedLeg = l_typed - l_last;
  ON_3dVector const l_takenLeg = l_taken - l_last;
  // With no leg or no direction to compare, the angle tests below have no meaning, so the point is
  // let through.
  if (l_typedLeg.IsTiny(l_tolerance) || l_direction.IsTiny(l_tolerance)) return {};
  int const l_parallel = l_direction.IsParallelTo(l_typedLeg, on::Tolerance::Angle());
  // Straight on within the angle tolerance: the point lies on the leg's line as the tolerance
  // reads it.
  if (l_parallel == 1) return {};
  if (l_parallel == -1) return L"the pipeline would turn back on its last leg";
  // Same direction but shorter than the point taken means the correction pushed the point outwards
  // to make room for the elbow. Typed 20 away and taken 38 away on the same line, it is reported
  // as too close.
  if (!l_takenLeg.IsTiny(l_tolerance) &&
      l_typedLeg.IsParallelTo(l_takenLeg, on::Tolerance::Angle()) == 1 &&
      l_typedLeg.Length() < l_takenLeg.Length()) {
    std::wstring l_text = L"too close to the last point for its elbow";
    if (auto const* l_class =
            dynamic_cast<pipingStandard::elbow::CurvatureClass const*>(elbowClass())) {
      double const l_radius = nominalSize::Units::RemoveUnit(l_class->curvedPipe(nd())->a_radius);
      std::wostringstream l_number;
      l_number << l_radius;
      l_text = L"too close to the last point for an elbow of radius " + l_number.str();
    }
    return l_text;
  }
  return L"no elbow of the pipeline's class turns that way";
}

bool Picker::onPoint() {
  // A point typed in a script is taken as typed or refused: never moved where nobody typed.
  bool const l_typed = a_scripted && !a_offset && getter().PointTyped();
  // endRefusal has the first word, and typedPointRefusal is asked when it has no objection. A
  // refused point returns true, so the pick goes on with the polyline unchanged.
  if (l_typed && !a_currentSnapTool) {
    std::wstring l_refusal = endRefusal(*this, getter().DeliveredPoint());
    if (l_refusal.empty()) l_refusal = typedPointRefusal();
    if (!l_refusal.empty()) {
      getter().RefusePoint(l_refusal.c_str());
      return true;
    }
  }
  // An end was chosen by an earlier pick and its plugger still needs points. Each pick goes to the
  // plugger rather than to nextPoint until it wants no more, and then the snap tool joins the
  // polyline to the end.
  if (a_endPlugger && !a_endPlugger->a_noPointNeeded) {
    ON_3dPoint const l_point = getter().currentPoint();
    bool const l_more = a_endPlugger->pick(l_point);
    getter().setCurrentPoint(l_point);
    if (l_more) {
      buildNextSnapTools(*this);
      return true;
    }
    TW_ASSERT(a_currentSnapTool);
    auto const l_st = boost::dynamic_pointer_cast<PipelineEndSnapTool>(a_currentSnapTool);
    TW_ASSERT(l_st);
    l_st->plug(a_filletPolyline, a_plane);
    return false;
  }
  nextPoint(getter().currentPoint());
  // nextPoint sets a_ended together with a_endPlugger, so the plugger exists here. One that needs
  // no further point closes the pipeline at once.
  if (a_ended && a_endPlugger->a_noPointNeeded) {
    a_endPlugger->plug(a_filletPolyline);
    return false;
  }
  // A free end typed in a script is the pipeline's end: joined as the preview shows it.
  if (a_ended && l_typed) {
    auto const l_st = boost::dynamic_pointer_cast<snaptool::CCendST>(a_currentSnapTool);
    TW_ASSERT(l_st);
    l_st->plug(a_filletPolyline, a_plane);
    return false;
  }
  // The end tapping is set by nextPoint, either from an end tapping tool or from a bypass. Its
  // centre becomes the last vertex.
  if (a_endTapping) {
    a_filletPolyline.AddPoint(a_endTapping->circle().center());
    return false;
  }
  return true;
}

void Picker::nextPoint(ON_3dPoint const& p_point) {
  bool l_withDiameter = true;
  namespace st = snaptool;
  if (auto const l_cc = boost::dynamic_pointer_cast<st::CC_ST>(a_currentSnapTool)) {
    if (a_filletPolyline.empty()) {
      startFromConnectionCircle(l_cc->a_cc);
      l_withDiameter = false;
      manager().clearSnapTools();
    }
  } else if (auto const l_end = boost::dynamic_pointer_cast<st::CCendST>(a_currentSnapTool)) {
    TW_ASSERT(!a_filletPolyline.empty());
    a_endPlugger = l_end->a_plugger;
    getter().AcceptNothing(false);
    a_ended = true;
  } else if (auto const l_axis = boost::dynamic_pointer_cast<st::AxisST>(a_currentSnapTool)) {
    TW_ASSERT(a_filletPolyline.empty());
    // The pipe's own class is assigned before the tapping class is read, because a constraint
    // links the two.
    a_parameters->a_pipeParam.assign(l_axis->pipeEnd()->get_element()->pipeClass());
    a_startPicker =
        boost::make_shared<tapping::Tapping::StartPicker>(a_parameters->a_tappingParam.current());
    a_startPicker->pick(l_axis->pipeEnd(), p_point, nd(), a_doc);
    startFromTapping(*a_startPicker);
    // startFromTapping has called nextPoint again for the picked point, so the closing steps below
    // have already been done.
    return;
  } else if (auto const l_tapping =
                 boost::dynamic_pointer_cast<st::EndTappingST>(a_currentSnapTool)) {
    TW_ASSERT(!a_filletPolyline.empty());
    a_endTapping = l_tapping->a_tapping;
  } else if (auto const l_bypass = boost::dynamic_pointer_cast<BypassSnapTool>(a_currentSnapTool)) {
    // A bypass brings both of its tappings, so a single pick is enough: the first starts the
    // polyline here, and onPoint adds the centre of the second and ends the pick.
    TW_ASSERT(a_filletPolyline.empty());
    a_startTapping = l_bypass->get_bypass()->first;
    nominalSize::Circle const l_circle = a_startTapping->circle();
    setStartCircle(&l_circle);
    a_filletPolyline.AddPoint(a_startTapping->circle().center());
    a_endTapping = l_bypass->get_bypass()->second;
  } else {
    bool const l_ok = !a_currentSnapTool;
    TW_ASSERT(l_ok);
    ON_3dPoint l_point = p_point;
    validateCandidate(l_point);
    a_filletPolyline.AddPoint(l_point);
    // AddPoint drops a point that coincides with the last one, so the polyline may still hold just
    // its start. The imposed direction is then kept for the next pick and released once a second
    // vertex exists.
    if (!a_startNC || a_filletPolyline.size() > 1) a_startDirectionImposed = false;
  }
  a_polylineVariable->polylineChanged();
  buildNextSnapTools(*this);
  // A start on a pipe's end gives two vertices at once.
  if (a_filletPolyline.size() == 1 ||
      (a_filletPolyline.size() == 2 && a_prompt != L"Pick next point"))
    setPrompt(L"Pick next point");
  // Two vertices make a pipeline that can stand as it is, so from here the user may finish without
  // giving a point. An end plugger rules that out, as its end must still be joined.
  if (a_filletPolyline.size() == 2 && !a_endPlugger) {
    getter().AcceptNothing(true);
    promptRightClickToFinish();
  }
  a_graph->assign(nullptr, false);
  attachOptions(l_withDiameter);
  if (!a_filletPolyline.empty()) getter().SetBasePoint(a_filletPolyline.lastPoint(), false);
}

void Picker::startFromConnectionCircle(ConnectionCircle* p_circle) {
  a_startCC = p_circle;
  // The layer in force before the start is saved, so that resetStart can bring it back if the
  // vertices are all removed.
  a_commandLayer = a_layerIndex;
  PipingElementUD* const l_element = p_circle->get_element();
  a_layerIndex = p_circle->layerIndex();
  if (pipingStandard::pipe::Class* const l_class = pipeClassOf(*l_element))
    a_parameters->a_pipeParam.assign(l_class);
  if (l_element->isPipe()) {
    // The far end goes in first, so that the last direction runs along the pipe and out of the
    // picked end. For a pipe from (0,0,0) to (100,0,0) picked at the latter, it is (1,0,0), and
    // the next leg goes straight on or turns from there.
    a_filletPolyline.AddPoint(l_element->otherCC(p_circle)->circle.center());
    a_filletPolyline.AddPoint(p_circle->circle.center());
    a_parameters->a_ndParam.assign(p_circle->circle.a_nd);
  } else {
    setStartCircle(&p_circle->circle);
  }
}

void Picker::setStartCircle(nominalSize::Circle const* p_circle) {
  if (p_circle) {
    // The circle is copied because callers pass the address of a local variable. a_startNC points
    // into this copy and must be cleared whenever the copy is.
    a_startCircle.reset(new nominalSize::Circle(*p_circle));
    a_startNC = a_startCircle.get();
  } else {
    a_startCircle.reset();
    a_startNC = nullptr;
  }
  a_filletPolyline.a_lastDirection.set(a_startNC ? a_startNC->normal() : ON_3dVector(0, 0, 0));
  a_startDirectionImposed = a_startNC != nullptr;
  if (!a_startNC) return;
  a_parameters->a_ndParam.assign(a_startNC->a_nd);
  a_filletPolyline.AddPoint(a_startNC->center());
  attachOptions(false);
  getter().SetBasePoint(a_filletPolyline.lastPoint(), false);
  statusBarMessage() = nd().toWString();
  RhinoApp().SetStatusBarMessagePane(statusBarMessage().c_str());
}

void Picker::startFromTapping(tapping::Tapping::StartPicker& p_picker) {
  boost::shared_ptr<tapping::Tapping> const l_tapping = p_picker.result();
  nominalSize::Circle const l_circle = l_tapping->circle();
  setStartCircle(&l_circle);
  a_startTapping = l_tapping;
  // Dropping the snap tool sends the call below to the free point branch of nextPoint. With the
  // axis tool still set it would start from the tapping again.
  a_currentSnapTool.reset();
  nextPoint(p_picker.point());
}

void Picker::setPrompt(std::wstring const& p_prompt) {
  a_prompt = p_prompt;
  getter().SetCommandPrompt(a_prompt.c_str());
}

void Picker::promptRightClickToFinish() {
  // The suffix goes to the getter but not into a_prompt, so nextPoint can still compare a_prompt
  // with the plain text.
  getter().SetCommandPrompt((a_prompt + L" (right-click to finish)").c_str());
}

void Picker::applyEndPluggerSolution() {
  TW_ASSERT(a_endPlugger);
  TW_ASSERT(!a_endPlugger->solution().empty());
  for (ON_3dPoint const& l_point : a_endPlugger->solution()) a_filletPolyline.AddPoint(l_point);
}

bool Picker::onOption() {
  drawMode() = a_drawMode;
  traceChosenSet();
  if (a_endPlugger && a_endPlugger->a_noPointNeeded) {
    // The solution may be empty when the end lies straight ahead of the vertices already there,
    // and applyEndPluggerSolution asserts that it is not.
    if (!a_endPlugger->solution().empty()) applyEndPluggerSolution();
    a_filletPolyline.AddPoint(a_endPlugger->a_axis2.origin);
    return false;
  }
  if (a_endTapping) {
    nextPoint(a_endTapping->circle().center());
    return false;
  }
  return true;
}

void Picker::traceChosenSet() const { a_parameters->traceChosenSet(); }

void Picker::attachOptions(bool p_withDiameter) {
  clearOptions();
  a_snapOption.attachTo(this);
  (a_offset ? a_offsetParamOption : a_offsetOption).attachTo(this);
  // A start on an existing element or tapping fixes the diameter and may fix the pipe class, so
  // neither is offered until the start is removed.
  if (!a_startNC && !a_startCC) {
    if (p_withDiameter && offersSeveral(a_parameters->a_ndParam.option()))
      a_parameters->a_ndParam.option()->attachTo(this);
    if (offersSeveral(a_parameters->a_pipeParam.option()))
      a_parameters->a_pipeParam.option()->attachTo(this);
  }
  if (offersSeveral(a_parameters->a_elbowParam.option()))
    a_parameters->a_elbowParam.option()->attachTo(this);
  if (offersSeveral(a_parameters->a_tappingParam.option()))
    a_parameters->a_tappingParam.option()->attachTo(this);
  a_guideOption.attachTo(this);
  bool const l_curvature = isCurvatureClass(elbowClass());
  if (l_curvature)
    a_angleOption.attachTo(this);
  else
    a_freeAngles.set(false);
  // Angle values have a meaning for locked angles, so the option is left out while angles are
  // free.
  if (!a_freeAngles.value() && l_curvature) a_angleValuesOption.attachTo(this);
  a_drawOption.attachTo(this);
  if (!a_filletPolyline.empty()) a_removeLastVertexOption.attachTo(this);
}

void Picker::rebuildSnapTools() {
  if (a_filletPolyline.empty())
    buildStartSnapTools(*this);
  else
    buildNextSnapTools(*this);
}

void Picker::onDiameterChosen(nominalSize::Key const& p_key) {
  // The parameter comes first: if the assignment throws, the elbows already in the polyline keep
  // their diameter. The snap tools and options are rebuilt last, from the new state.
  a_parameters->a_ndParam.assign(p_key);
  a_filletPolyline.setNominalDiameter(p_key);
  statusBarMessage() = nd().toWString();
  RhinoApp().SetStatusBarMessagePane(statusBarMessage().c_str());
  rebuildSnapTools();
  attachOptions(true);
}

void Picker::onPipeClassChosen(pipingStandard::pipe::Class* p_class) {
  a_parameters->a_pipeParam.assign(p_class);
  rebuildSnapTools();
  attachOptions(true);
}

void Picker::onElbowClassChosen(pipingStandard::elbow::Class* p_class) {
  a_parameters->chooseElbowClass(p_class);
  // The class is read back rather than taken from the argument, because chooseElbowClass may have
  // kept the previous one.
  if (!isCurvatureClass(elbowClass())) a_freeAngles.set(false);
  rebuildSnapTools();
  attachOptions(true);
}

void Picker::onTappingClassChosen(tapping::Class* p_class) {
  a_parameters->chooseTappingClass(p_class);
  rebuildSnapTools();
  attachOptions(true);
}

void Picker::onSnap() {
  chooseSnaps(a_scripted);
  rebuildSnapTools();
}

void Picker::resetStart() {
  a_startCC = nullptr;
  a_startNC = nullptr;
  a_startCircle.reset();
  a_startTapping.reset();
  a_startPicker.reset();
  a_startDirectionImposed = false;
  a_layerIndex = a_commandLayer;
  getter().AcceptNothing(false);
  setPrompt(L"Pick first point");
}

void Picker::onRemoveLastVertex() {
  a_filletPolyline.removeLastVertex();
  // The constraint must learn of the shorter polyline before the diameter is assigned again below.
  a_polylineVariable->polylineChanged();
  // Nothing drawn any more: the pick starts again.
  if (a_filletPolyline.empty()) resetStart();
  if (a_filletPolyline.size() == 1) setPrompt(L"Pick next point");
  // With fewer than two vertices there is no leg to finish with, so ending without a point is
  // switched off again.
  if (a_filletPolyline.size() < 2) getter().AcceptNothing(false);
  // The diameters the removed vertex excluded are offered again.
  a_parameters->a_ndParam.assign(nd());
  rebuildSnapTools();
  attachOptions(true);
}

void Picker::onOffset() {
  TW_ASSERT(!a_offset);
  // The radius is held as a value derived from the pipe class and diameter, not as a fixed number.
  // Once it is set, attachOptions offers OffsetParam in place of Offset.
  a_offset.reset(new deducedVariable::d<double>(a_parameters->outerRadius()));
  attachOptions(true);
}

void Picker::onOffsetParam() {
  // Leaving the edit with false switches the offset off, and the Offset option returns.
  if (!editOffsetParameters()) a_offset.reset();
  attachOptions(true);
}

}  // namespace pipeline
}  // namespace tw
