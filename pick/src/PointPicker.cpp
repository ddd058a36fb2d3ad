/*
 * Runs a point pick as a loop of getter rounds, each ending in a cancel, an empty answer, a
 * number, an option or a point; the last three go to overridable handlers. During a round, mouse
 * moves pass through mouseMoved, which constrains, snaps, then projects on the abscissa line, and
 * drawing reads the state this leaves behind. The steps share the getter's current point, so their
 * order matters. An exception in a mouse or draw callback is kept as text and raised as a command
 * failure once the round is over.
 */
#include "pick/PointPicker.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"
#include "on/domain3d/Point.h"
#include "on/numbers.h"
#include "pick/DisplayPipeline.h"
#include "pick/OptionItem.h"
#include "pick/SingleSnapZone.h"
#include "pick/XDomainLine.h"
#include "tracekit/File.h"

namespace pick {

namespace {

void trace(wchar_t const* p_text) { traceFile() << p_text; }

bool isTiny(ON_3dVector const& p_vector) {
  double const l_tiny = ON_ZERO_TOLERANCE;
  return std::fabs(p_vector.x) <= l_tiny && std::fabs(p_vector.y) <= l_tiny &&
         std::fabs(p_vector.z) <= l_tiny;
}

// The temporary aligned dimension from the start S along V = P - S, its dimension line through
// D, in the plane of normal N; none when V x N is tiny.
void drawAbscissaDimension(CRhinoDisplayPipeline& p_pipeline, ON_3dPoint const& p_start,
                           ON_3dPoint const& p_point, ON_3dPoint const& p_linePoint,
                           ON_3dVector const& p_normal) {
  ON_3dVector const l_v = p_point - p_start;
  ON_3dVector const l_w = ON_CrossProduct(l_v, p_normal);
  // This covers a point still at the start and a line along the normal, where no dimension plane
  // is defined.
  if (isTiny(l_w)) return;
  // The plane contains V, and its normal is the part of N square to V. For V = (2,0,0) and N =
  // (0,0,1), l_w is (0,-2,0), l_u is (0,0,4) and l_y is (0,1,0).
  ON_3dVector const l_u = ON_CrossProduct(l_w, l_v);
  ON_3dVector const l_x = l_v.UnitVector();
  ON_3dVector const l_y = ON_CrossProduct(l_u, l_x).UnitVector();
  ON_Plane const l_plane(p_start, l_x, l_y);
  auto l_coordinates = [&](ON_3dPoint const& p) {
    double l_s = 0, l_t = 0;
    l_plane.ClosestPointTo(p, &l_s, &l_t);
    return ON_2dPoint(l_s, l_t);
  };
  p_pipeline.DrawAlignedDimension(l_plane, l_coordinates(p_start), l_coordinates(p_start + l_v),
                                  l_coordinates(p_linePoint));
}

}  // namespace

// ---- AbscissaSpec ----

double const& PointPicker::AbscissaSpec::get_abscissa() const {
  TW_ASSERT(a_enabled);
  return a_abscissa;
}

void PointPicker::AbscissaSpec::set_line(XDomainLine const* p_line) {
  TW_ASSERT(a_enabled);
  // The line is kept by pointer and read later by drawing and by typed numbers, so it must live
  // until the next call.
  a_line = p_line;
}

// ---- Impl ----

PointPicker::Impl::Impl(PointPicker& p_picker) : a_picker(p_picker), a_dynamicDraw(false) {}

PointPicker::Impl::~Impl() = default;

void PointPicker::Impl::OnMouseMove(CRhinoViewport& p_viewport, unsigned int p_flags,
                                    ON_3dPoint const& p_point,
                                    pf::WindowPoint const* p_windowPoint) {
  // After one failure the callbacks do no more work of their own until pick has reported it, but
  // the base class is still called. It gets the getter's current point, already snapped, in place
  // of p_point.
  if (a_picker.a_failure.empty()) {
    try {
      a_picker.mouseMoved(p_viewport, p_point, p_windowPoint, a_dynamicDraw);
    } catch (...) {
      a_picker.keepFailure();
      a_dynamicDraw = false;
    }
  }
  CRhinoGetPoint::OnMouseMove(p_viewport, p_flags, currentPoint(), p_windowPoint);
}

void PointPicker::Impl::DynamicDraw(void* p_dc, CRhinoViewport& p_viewport, ON_3dPoint const&) {
  ON_3dPoint const l_point = currentPoint();
  if (a_dynamicDraw && a_picker.a_failure.empty()) {
    try {
      a_picker.dynamicDraw(p_viewport, l_point);
    } catch (...) {
      a_picker.keepFailure();
      a_dynamicDraw = false;
    }
  }
  CRhinoGetPoint::DynamicDraw(p_dc, p_viewport, l_point);
}

// ---- PointPicker ----

PointPicker::PointPicker(hostkit::Doc& p_doc)
    : a_doc(p_doc),
      a_currentPoint(ON_3dPoint::UnsetPoint),
      a_getter(new Impl(*this)),
      a_manager(new ConstraintSnapManager),
      a_plane(ON_Plane::World_xy) {
  a_getter->ClearCommandOptions();
  a_options.clear();
}

PointPicker::~PointPicker() = default;

int PointPicker::pick(wchar_t const* p_prompt) {
  trace(L"Picking point...\n");
  if (p_prompt) setPrompt(p_prompt);
  int l_code = 0;
  for (;;) {
    RhinoApp().SetStatusBarMessagePane(a_statusBarMessage.empty() ? nullptr
                                                                  : a_statusBarMessage.c_str());
    // Handlers may have added zones or changed the constraint since the last round; without a
    // change this returns at once.
    a_manager->applyTo(*a_getter);
    CRhinoGet::result const l_result = a_getter->GetPoint(nullptr, false);
    // This comes before the result is used, since a failed mouse move can leave the getter's point
    // between two steps.
    endOnFailure();
    switch (l_result) {
      case CRhinoGet::cancel:
        l_code = 0;
        break;
      case CRhinoGet::nothing:
        l_code = 1;
        break;
      case CRhinoGet::number:
        l_code = 2;
        break;
      case CRhinoGet::option:
        l_code = 3;
        break;
      case CRhinoGet::point:
        l_code = 4;
        break;
      default:
        TW_FAIL();
    }
    trace(L"event received: ");
    bool l_goOn = true;
    switch (l_code) {
      case 0:
        return 0;
      case 1:
        trace(L"nothing\n");
        trace(L"Point picked.\n");
        return 1;
      case 2:
        // In a script, a number outside the line's domain, or given before there is a line, is
        // refused. An interactive one goes on to setAbscissa, which adjusts it to the domain.
        if (a_abscissaSpec.a_enabled && hostkit::Command::RunsScripted()) {
          std::wstring const l_refusal =
              a_abscissaSpec.a_line
                  ? outsideInterval(a_getter->Number(), a_abscissaSpec.a_line->a_domain.lower(),
                                    a_abscissaSpec.a_line->a_domain.upper(), L"distance")
                  : std::wstring(L"no line to measure the distance along yet: a point comes first");
          if (!l_refusal.empty()) {
            a_getter->RefusePoint(l_refusal.c_str());
            // Only the switch is left here and l_goOn is still true, so another round follows.
            break;
          }
        }
        if (a_abscissaSpec.a_enabled && a_abscissaSpec.a_line) {
          trace(L"abscissa...\n");
          setAbscissa(a_getter->Number());
          trace(L"abscissa setted.\n");
          a_getter->setCurrentPoint(
              a_abscissaSpec.a_line->a_line->fromAbscissa(a_abscissaSpec.a_abscissa));
          l_goOn = onAbscissa();
          trace(L"abscissa OK\n");
        } else {
          trace(L"number...\n");
          l_goOn = onNumber();
          trace(L"number OK.\n");
        }
        break;
      case 3:
        trace(L"option...\n");
        updateOption();
        trace(L"option updated.\n");
        l_goOn = onOption();
        trace(L"option OK.\n");
        break;
      default: {
        trace(L"point.\n");
        ON_3dPoint l_point = currentPoint();
        // The tool of the last mouse move is not reused: the search is repeated for the point that
        // was really picked.
        a_currentSnapTool = a_manager->findSnapTool(l_point);
        if (a_currentSnapTool) a_getter->setCurrentPoint(l_point);
        if (a_abscissaSpec.a_enabled && a_abscissaSpec.a_line) {
          updateAbscissa(a_getter->currentPoint());
          l_goOn = onAbscissa();
        } else {
          l_goOn = onPoint();
        }
        break;
      }
    }
    if (!l_goOn) break;
  }
  trace(L"Point picked.\n");
  return l_code;
}

ON_3dPoint PointPicker::currentPoint() { return constrainPoint(a_getter->currentPoint(), a_plane); }

ON_3dPoint PointPicker::constrainPoint(ON_3dPoint const& p_point, ON_Plane const& p_plane) {
  a_plane = p_plane;
  a_getter->setCurrentPoint(p_point);
  return a_getter->currentPoint();
}

void PointPicker::clearOptions() {
  a_getter->ClearCommandOptions();
  a_options.clear();
}

void PointPicker::drawDynamic(DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) {
  if (a_currentSnapTool) a_currentSnapTool->draw(p_pipeline, p_point);
}

// Without an override there is no line, so interactive numbers and points reach onNumber and
// onPoint even when the abscissa is enabled.
XDomainLine const* PointPicker::abscissaLine(ON_3dPoint const&) { return nullptr; }

bool PointPicker::onMouseMove(ON_3dPoint const&, ON_3dmConstructionPlane const&,
                              pf::WindowPoint const*) {
  // False also switches off dynamic drawing, so drawDynamic, and with it the snap tool's own
  // drawing, needs an override that returns true.
  return false;
}

// Defaults of true keep pick asking until a cancel or an empty answer; a derived picker returns
// false from a handler to end the pick with that event's code.
bool PointPicker::onAbscissa() { return true; }
bool PointPicker::onNumber() { return true; }
bool PointPicker::onOption() { return true; }
bool PointPicker::onPoint() { return true; }

std::wstring PointPicker::outsideInterval(double p_value, double p_lower, double p_upper,
                                          wchar_t const* p_what) {
  // Both ends are allowed. A distance of 12 against 0 to 10 gives "the distance must be from 0 to
  // 10: the nearest allowed value is 10".
  if (p_value >= p_lower && p_value <= p_upper) return std::wstring();
  auto const l_text = [](double p) {
    std::wostringstream l_out;
    // The classic locale gives a decimal point and no digit grouping, whatever the user's
    // settings.
    l_out.imbue(std::locale::classic());
    l_out.precision(10);
    // Negative zero equals zero and would otherwise print as -0.
    l_out << (p == 0 ? 0.0 : p);
    return l_out.str();
  };
  std::wstring l_domain;
  if (std::isinf(p_lower))
    l_domain = L"at most " + l_text(p_upper);
  else if (std::isinf(p_upper))
    l_domain = L"at least " + l_text(p_lower);
  else
    l_domain = L"from " + l_text(p_lower) + L" to " + l_text(p_upper);
  return L"the " + std::wstring(p_what) + L" must be " + l_domain +
         L": the nearest allowed value is " + l_text(p_value < p_lower ? p_lower : p_upper);
}

void PointPicker::setPrompt(wchar_t const* p_prompt) {
  a_prompt = p_prompt;
  a_getter->SetCommandPrompt(a_prompt.c_str());
}

void PointPicker::promptRightClickToFinish() {
  // Built from the stored prompt, which stays without the suffix, so repeated calls do not add it
  // twice.
  a_getter->SetCommandPrompt((a_prompt + L" (right-click to finish)").c_str());
}

int PointPicker::addCommandOption(CRhinoCommandOptionName p_name,
                                  CRhinoCommandOptionValue p_value) {
  return a_getter->AddCommandOption(p_name, p_value, false);
}

void PointPicker::addSnapTool(on::domain3d::Intersectable* p_domain, SnapToolPtr const& p_tool) {
  // The zone becomes the owner of p_domain, which must come from new and be given to one zone
  // only.
  a_manager->addSnapZone(SnapZonePtr(new SingleSnapZone(p_domain, p_tool)));
}

void PointPicker::addSnapTool(on::domain3d::Intersectable* p_domain, SnapTool* p_tool) {
  addSnapTool(p_domain, SnapToolPtr(p_tool));
}

void PointPicker::addSnapTool(ON_3dPoint const& p_point, SnapToolPtr const& p_tool) {
  addSnapTool(new on::domain3d::Point(p_point), p_tool);
}

void PointPicker::addSnapTool(ON_3dPoint const& p_point, SnapTool* p_tool) {
  addSnapTool(p_point, SnapToolPtr(p_tool));
}

void PointPicker::updateOption() {
  CRhinoCommandOption const* const l_option = a_getter->Option();
  auto const l_it = l_option ? a_options.find(l_option->m_option_index) : a_options.end();
  // An option put in through addCommandOption alone is not in the map and fails here;
  // OptionItem::attachTo makes the entry.
  TW_ASSERT(l_it != a_options.end());
  l_it->second->update();
}

void PointPicker::updateAbscissa(ON_3dPoint const& p_point) {
  a_abscissaSpec.set_line(abscissaLine(p_point));
  if (!a_abscissaSpec.a_line) return;
  double l_t = 0.0;
  a_getter->setCurrentPoint(a_abscissaSpec.a_line->closestPoint(p_point, &l_t));
  // l_t is a fraction of the whole line: 0.25 on a line of length 20 gives an abscissa of 5.
  setAbscissa(l_t * a_abscissaSpec.a_line->a_line->length());
}

void PointPicker::setAbscissa(double const& p_abscissa) {
  TW_ASSERT(a_abscissaSpec.is_enabled());
  a_abscissaSpec.a_abscissa = p_abscissa;
  if (a_abscissaSpec.a_line)
    a_abscissaSpec.a_abscissa = XDomainLine::clamped(p_abscissa, a_abscissaSpec.a_line->a_domain);
}

void PointPicker::mouseMoved(CRhinoViewport& p_viewport, ON_3dPoint const& p_point,
                             pf::WindowPoint const* p_windowPoint, bool& p_dynamicDraw) {
  // On an invalid point p_dynamicDraw stays as the last completed move set it.
  if (!on::isValidPoint(p_point) || !on::isValidPoint(a_getter->currentPoint())) return;
  ON_3dmConstructionPlane const l_plane(p_viewport.ConstructionPlane());
  // a_currentPoint keeps the point before snapping. The dimension line is later drawn through it,
  // so it follows the pointer while the measured end stays on the snapped point.
  a_currentPoint = constrainPoint(p_point, l_plane.m_plane);
  ON_3dPoint l_point = a_getter->currentPoint();
  a_currentSnapTool = a_manager->findSnapTool(l_point);
  a_getter->setCurrentPoint(l_point);
  if (a_abscissaSpec.a_enabled) updateAbscissa(a_getter->currentPoint());
  p_dynamicDraw = onMouseMove(a_getter->currentPoint(), l_plane, p_windowPoint);
}

void PointPicker::keepFailure() {
  if (a_failure.empty()) a_failure = hostkit::failureText(__FILE__, __LINE__);
}

void PointPicker::endOnFailure() {
  if (a_failure.empty()) return;
  trace(L"Failure while following the pointer.\n");
  hostkit::alert(
      (L"The pick was ended by a failure while following the pointer.\n" + a_failure).c_str());
  // Cleared before the throw, so that the picker can run another pick.
  a_failure.clear();
  throw hostkit::CommandException(CRhinoCommand::failure);
}

void PointPicker::dynamicDraw(CRhinoViewport& p_viewport, ON_3dPoint const& p_point) {
  DisplayPipeline l_pipeline(p_viewport);
  ON_3dPoint const l_point = p_point;
  // clang-format off
  TW_ASSERT(on::isValidPoint (l_point));
  // clang-format on
  if (a_abscissaSpec.a_enabled && a_abscissaSpec.a_line)
    drawAbscissaDimension(l_pipeline.pipeline(), a_abscissaSpec.a_line->a_line->from(), l_point,
                          a_currentPoint, p_viewport.ConstructionPlane().zaxis);
  drawDynamic(l_pipeline, l_point);
}

}  // namespace pick
