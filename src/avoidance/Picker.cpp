/*
 * Runs an interactive pick that replaces a straight pipe with a detour of four elbows joined by
 * three straight pieces. The user first picks a reference point on the pipe's axis, then a target
 * point off it. The context holds the pipe, its two end circles, the elbow family and the size.
 * The picking data turns each cursor point into bend points and preview elbows through a checker
 * that is rebuilt on every angle change. Option callbacks edit this shared state, so the next
 * preview sees it. The prepare step must run before commit, which builds along the points that
 * prepare collected.
 */
#include "avoidance/Picker.h"

#include <cmath>
#include <optional>
#include <utility>

#include <boost/make_shared.hpp>

#include <platform/host/selection_color.h>
#include <settingskit/actualOptions.h>

#include "ConnectionCircle.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "common/core/TW_error.h"
#include "elbow/CurvatureClass.h"
#include "elbow/Elbow.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "nominalSize/Catalog.h"
#include "on/unitize.h"
#include "pick/DisplayPipeline.h"
#include "pipe/Class.h"
#include "tracekit/File.h"

namespace tw {
namespace avoidance {

namespace {

double const g_degreesToRadians = 3.141592653589793 / 180.;

// Gives one char for each wchar_t, so the length is kept: L"90°" becomes "90?".
std::string narrow(std::wstring const& p) {
  std::string l_out;
  for (wchar_t const c : p) l_out.push_back(c < 128 ? static_cast<char>(c) : '?');
  return l_out;
}

// The pipe class of the circle's pipe; null for a pipe without one.
pipingStandard::pipe::Class const* pipeClassOf(ConnectionCircle const& p_circle) {
  try {
    return p_circle.get_element()->pipeClass();
  } catch (info::PipeData::NoPipeClass const&) {
    // The missing class becomes a null that fits() hands on, so the elbow family itself decides
    // whether it takes such a pipe.
    return nullptr;
  }
}

// The family has elbows of the size and joins pipes of the class.
bool fits(pipingStandard::elbow::Class const& p_class, nominalSize::Key const& p_key,
          pipingStandard::pipe::Class const* p_pipeClass) {
  // The size is tested first; a family without it is never asked about the pipe class.
  return p_class.has(p_key) && p_class.acceptsPipeClass(p_pipeClass);
}

// p_in is the direction of travel arriving at the vertex and p_out the one leaving it. Both are
// unitized here, so callers may pass raw differences of points.
boost::shared_ptr<pipingStandard::elbow::Position> positionAt(ON_3dPoint const& p_vertex,
                                                              ON_3dVector const& p_in,
                                                              ON_3dVector const& p_out) {
  return boost::make_shared<pipingStandard::elbow::Position>(
      deducedVariable::s<ON_3dPoint>(p_vertex), deducedVariable::s<ON_3dVector>(on::unitize(p_in)),
      deducedVariable::s<ON_3dVector>(on::unitize(p_out)));
}

}  // namespace

// p_text is empty-handed after the move, so the narrow copy is made from a_text. This relies on
// a_text being declared before a_narrow, since members are initialized in declaration order.
Exception::Exception(std::wstring p_text) : a_text(std::move(p_text)), a_narrow(narrow(a_text)) {}

// ---- Context ----

Picker::Context::Context(ConnectionCircle* p_circle, pipingStandard::elbow::Class* p_class)
    : a_pipe(dynamic_cast<PipeUD*>(p_circle->get_element())),
      a_circle(p_circle),
      a_elbowClass(p_class),
      a_key(p_circle->circle.a_nd) {
  // The circle must belong to a PipeUD; for any other element the cast gives null. The check has
  // to come before otherCC() is called through the pointer.
  TW_ASSERT(a_pipe);
  a_otherCircle = a_pipe->otherCC(p_circle);
  TW_ASSERT(a_otherCircle);
}

Picker::Context::~Context() = default;

void Picker::Context::duplicateObjects(hostkit::Doc& p_doc) {
  // Both indices are read while the circles still belong to the original pipe. They are what finds
  // the same two ends on the copy, so the start and the end of the detour do not swap.
  int const l_index = a_circle->getIndex(), l_otherIndex = a_otherCircle->getIndex();
  a_pipe = dynamic_cast<PipeUD*>(a_pipe->duplicateAssembly(p_doc));
  TW_ASSERT(a_pipe);
  a_circle = dynamic_cast<ConnectionCircle*>(a_pipe->getLink(l_index));
  a_otherCircle = dynamic_cast<ConnectionCircle*>(a_pipe->getLink(l_otherIndex));
  TW_ASSERT(a_circle && a_otherCircle);
}

// ---- PickingData ----

Picker::PickingData::PickingData(Context& p_context, hostkit::Doc& p_doc)
    : PipelineChangePicker::PickingData(p_doc),
      a_avoidanceContext(&p_context),
      a_axis(p_context.a_circle->circle.center(), p_context.a_otherCircle->circle.center()),
      a_plane(
          on::Line(p_context.a_circle->circle.center(), p_context.a_otherCircle->circle.center())),
      a_axisDirection(on::unitize(a_axis.a_line->tangent())) {
  // setAngle() below reads the family, the size and the middle flag through context(), so the
  // context has to be set before the loop.
  set_context(&p_context);
  AngleCatalog const* const l_catalog = p_context.a_elbowClass->angleCatalog(p_context.a_key);
  // Entries are tried in catalogue order, and the first one for which makeChecker() returns a
  // checker becomes the starting angle.
  for (auto const& l_entry : *l_catalog->a_items) {
    setAngle(l_entry);
    if (a_checker) break;
  }
  // No angle of the family gives a detour on this axis. The exception leaves the constructor and
  // create() turns it into a message and a null picker.
  if (!a_checker) throw Exception(L"Pipe too short");
}

Picker::PickingData::~PickingData() = default;

// The entry holds the angle in degrees first, strictly between 0 and 180; its second value goes
// straight to std::cos and so is in radians. The tangent length depends on family, size and angle,
// and must be renewed before the checker that takes it. A caller changing the family must store it
// in the context first.
void Picker::PickingData::setAngle(AngleEntry const& p) {
  TW_ASSERT(p.first < 180);
  TW_ASSERT(p.first > 0);
  a_angle = p;
  Context const& l_context = context();
  a_tangentLength = l_context.a_elbowClass->tangentLength(l_context.a_key, std::cos(p.second));
  rebuildChecker();
}

void Picker::PickingData::rebuildChecker() {
  Context const& l_context = context();
  // The checker gets the address of a_pickMiddle, the same flag the Pick option edits, not a copy
  // of its value.
  a_checker = makeChecker(l_context.a_elbowClass, l_context.a_key, a_axis, a_variables, a_angle,
                          a_tangentLength, &l_context.a_pickMiddle);
}

bool Picker::PickingData::isFeasible(AngleEntry const& p_entry) const {
  return isFeasible(p_entry, *a_avoidanceContext->a_elbowClass);
}

// Tests an angle with a family that need not be the current one, without touching a_angle or
// a_checker. onElbowFamily() depends on this to try a family before switching to it.
bool Picker::PickingData::isFeasible(AngleEntry const& p_entry,
                                     pipingStandard::elbow::Class const& p_class) const {
  return avoidance::isFeasible(p_entry, a_variables, p_class, a_avoidanceContext->a_key,
                               a_axis.a_line->length());
}

ON_3dPoint Picker::PickingData::referenceAt(double p_abscissa) const {
  TW_ASSERT(a_checker);
  return a_checker->snapReference(p_abscissa);
}

bool Picker::PickingData::askDepth() {
  TW_ASSERT(a_checker);
  return a_checker->askDepth();
}

bool Picker::PickingData::askLength() {
  TW_ASSERT(a_checker);
  return a_checker->askLength();
}

// The cursor is reduced to its abscissa on the axis, which the checker then snaps, so a clicked
// point and a typed distance end in the same referenceAt().
boost::optional<ON_3dPoint> Picker::PickingData::mapPoint(ON_3dPoint const& p_point) {
  return referenceAt(a_axis.a_line->abscissa(p_point));
}

void Picker::PickingData::drawPreview(pick::DisplayPipeline& p_pipeline, ON_3dPoint const&) {
  pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, RhinoSelectedObjectColor());
  // A pipe without an owning document object has nothing to highlight.
  if (CRhinoObject const* const l_object = context().a_pipe->get_owner())
    p_pipeline.pipeline().DrawObject(l_object);
}

boost::optional<ON_3dPoint> Picker::PickingData::mapFromReference(ON_3dPoint const& p_point,
                                                                  ON_3dPoint const&,
                                                                  ON_Plane const& p_plane) {
  // Turns a cursor point into the target, the four bends and the preview parts. The work is done
  // in 2D in a plane held by a_plane, and the results are mapped back to 3D.
  traceFile() << L"Point: " << p_point << L"\n";
  on::Line const& l_line = *a_axis.a_line;
  // Cleared before the early return, so that onPoint() can tell a refused point from a mapped one.
  a_mapped = false;
  // A point on the axis defines no plane for the detour. Written as a negated comparison, the test
  // also refuses a distance that is NaN.
  if (!(l_line.distanceTo(p_point, true) > actualOptions::Tolerance::Absolute()))
    return boost::none;
  TW_ASSERT(a_checker);
  CRhinoAppSettings const& l_settings = RhinoApp().AppSettings();
  // Ortho applies only when the plane's normal is parallel to the pipe axis, within the angle
  // tolerance. The absolute value accepts both senses of the normal, and fmin guards acos: a
  // rounded cosine of 1.0000000002 would otherwise give NaN and silently turn ortho off.
  double const l_cosine = std::fabs(a_axisDirection * on::unitize(p_plane.zaxis));
  bool const l_ortho = l_settings.OrthoMode() && l_settings.OrthoAngle() > 0 &&
                       std::acos(std::fmin(l_cosine, 1.)) <= actualOptions::Tolerance::Angle();
  ON_2dPoint l_point =
      l_ortho ? a_plane.on3dto2d(p_point, p_plane, l_settings.OrthoAngle() * g_degreesToRadians)
              : a_plane.on3dto2d(p_point);
  // While the plane is armed, each mapped point overwrites the stored plane, so the click that
  // follows fixes the one last previewed.
  if (a_planeArmed) a_fixedPlane = a_plane.get_plane();
  a_checker->setTarget(l_point);
  ON_3dPoint const l_mapped = a_plane.on2dto3d(l_point);
  // The bends follow from the target, so they are read only after setTarget().
  std::array<ON_2dPoint, 4> const l_bends = a_checker->bendPoints();
  for (std::size_t i = 0; i < 4; ++i) a_points[i] = a_plane.on2dto3d(l_bends[i]);
  // The two slanted legs: from bend 0 to bend 1 away from the axis, and from bend 2 to bend 3 back
  // to it.
  ON_3dVector const l_ab = a_points[1] - a_points[0], l_cd = a_points[3] - a_points[2];
  Context& l_context = context();
  pipingStandard::elbow::Class& l_class = *l_context.a_elbowClass;
  nominalSize::Key const& l_key = l_context.a_key;
  // Bends 0 and 2 turn from the axis direction into a slanted leg, bends 1 and 3 turn from the leg
  // back to the axis direction. The piece between bends 1 and 2 therefore runs parallel to the
  // pipe.
  std::array<boost::shared_ptr<pipingStandard::elbow::Position>, 4> const l_positions = {
      positionAt(a_points[0], a_axisDirection, l_ab),
      positionAt(a_points[1], l_ab, a_axisDirection),
      positionAt(a_points[2], a_axisDirection, l_cd),
      positionAt(a_points[3], l_cd, a_axisDirection)};
  for (std::size_t i = 0; i < 4; ++i) {
    a_elbows[i].reset(l_class.makeElbow(l_key, l_positions[i], a_doc));
    TW_ASSERT(a_elbows[i]);
    // A cylinder needs the elbows on both its sides, so number i - 1 is made once elbow i exists:
    // elbows 0 and 1 give cylinder 0, and four elbows give three cylinders.
    if (i > 0)
      a_cylinders[i - 1].reset(
          Pipe::previewCylinder(a_elbows[i - 1]->secondEnd(), a_elbows[i]->firstEnd(), l_key));
  }
  // Set only when all the elbows and cylinders are in place.
  a_mapped = true;
  return l_mapped;
}

void Picker::PickingData::drawChange(pick::DisplayPipeline& p_pipeline, ON_3dPoint const&,
                                     ON_3dPoint const&) {
  // Until a first target has been mapped there is no preview to draw.
  if (!a_elbows[0]) return;
  {
    pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, ON_Color(0, 12, 200));
    for (ON_3dPoint const& l_point : a_points) p_pipeline.pipeline().DrawPoint(l_point);
    p_pipeline.pipeline().DrawLine(a_points[0], a_points[1]);
  }
  if (a_checker) {
    pick::DisplayPipeline::ColorScope const l_scope(p_pipeline,
                                                    RhinoApp().AppSettings().TrackingColor());
    a_checker->draw(a_plane, p_pipeline);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    if (a_elbows[i]) a_elbows[i]->draw(p_pipeline);
    if (i < 3 && a_cylinders[i]) p_pipeline.pipeline().DrawCylinder(*a_cylinders[i]);
  }
}

// ---- Options ----

Picker::AngleMapOption::AngleMapOption(std::wstring const& p_label, AngleCatalog* p_catalog,
                                       SelectionCallback p_callback, Position p_current,
                                       bool p_scripted)
    : OptionMapItem<AngleMap>(p_label, p_catalog, std::move(p_callback), p_current, p_scripted,
                              L"Choose angle") {}

// Passes edits of the angle list on to the picker. The pointer does not own; the picker holds this
// option as a_angleValuesOption, so it outlives it.
class Picker::AvoidanceAngleOption final : public AngleOption {
 public:
  explicit AvoidanceAngleOption(Picker& p_picker) : a_picker(&p_picker) {}
  void changed() override { a_picker->angleValuesChanged(); }

 private:
  Picker* a_picker;
};

// ---- Picker ----

std::unique_ptr<Picker> Picker::create(ConnectionCircle* p_circle, hostkit::Doc& p_doc,
                                       bool p_scripted) {
  // Returns null after telling the user why, so callers must test the result.
  std::unique_ptr<Picker> l_picker;
  // Held in an optional so that drawing can be switched back on early, before the message box of
  // the catch block opens.
  std::optional<hostkit::DrawingOff> l_drawingOff;
  l_drawingOff.emplace(p_doc);
  try {
    // The family last chosen when it can join the pipe, else the first one that can.
    pipingStandard::elbow::Class* l_class = pipingStandard::elbow::Class::Default();
    if (!l_class) throw Exception(L"No elbow family is defined.");
    nominalSize::Key const& l_key = p_circle->circle.a_nd;
    pipingStandard::pipe::Class const* const l_pipeClass = pipeClassOf(*p_circle);
    // The default family is kept if it fits; otherwise the registry is searched in its own order
    // and the first match is taken.
    if (!fits(*l_class, l_key, l_pipeClass)) {
      l_class = nullptr;
      for (auto const& l_entry : pipingStandard::elbow::Class::Registry::Get_Instances())
        if (fits(*l_entry.second, l_key, l_pipeClass)) {
          l_class = l_entry.second;
          break;
        }
    }
    if (!l_class)
      throw Exception(L"No elbow family fits this pipe.\nNone has elbows of size " +
                      l_key.toWString() + L" for the pipe class '" +
                      (l_pipeClass ? l_pipeClass->id() : std::wstring()) + L"'.");
    l_class->importModels(p_doc, l_key);
    l_picker =
        std::make_unique<Picker>(std::make_unique<Context>(p_circle, l_class), p_doc, p_scripted);
  } catch (Exception const& l_error) {
    l_drawingOff.reset();
    RhinoMessageBox(l_error.text().c_str(), L"Avoidance failure", 0);
    return nullptr;
  }
  return l_picker;
}

namespace {
// The options' callbacks reach the picker before its members are built: they go through this.
template <class F>
pick::OptionItem::Callback call(Picker* p_picker, F p_member) {
  return [p_picker, p_member] { (p_picker->*p_member)(); };
}
}  // namespace

// std::move only casts here: the other constructor takes the pointer by rvalue reference, so
// *p_context is valid whichever argument is evaluated first. The context object stays at the same
// address when its ownership later passes to the base class, which keeps the plain reference
// usable throughout.
Picker::Picker(std::unique_ptr<Context> p_context, hostkit::Doc& p_doc, bool p_scripted)
    : Picker(*p_context, std::move(p_context), p_doc, p_scripted) {}

Picker::Picker(Context& p_context, std::unique_ptr<Context>&& p_owned, hostkit::Doc& p_doc,
               bool p_scripted)
    : PipelineChangePicker(p_doc, std::move(p_owned),
                           std::make_unique<PickingData>(p_context, p_doc)),
      a_angleEntry(&data().a_angle),
      a_choiceMode(p_scripted),
      a_depthOption(call(this, &Picker::onDepth), L"Depth", L"Free", L"Fixed", &a_depthFixed),
      a_lengthOption(call(this, &Picker::onLength), L"Length", L"Free", L"Fixed", &a_lengthFixed),
      a_pickOption(L"Pick", L"Vertex", L"Middle", &p_context.a_pickMiddle),
      a_planeOption(call(this, &Picker::onPlane), L"Plane", L"Free", L"Fixed",
                    &data().a_planeFixed) {
  // Needs a_angleEntry and a_choiceMode, both set in the initializer list. a_angleEntry points
  // into the picking data, so it follows each later setAngle().
  a_angleOption = makeAngleOption();
  typedef pipingStandard::elbow::Class::Catalogue Catalogue;
  Catalogue* l_catalogue = nullptr;
  // Without a usable catalogue there is no family option to build, so the user is alerted and the
  // command is ended by the exception.
  try {
    l_catalogue = pipingStandard::elbow::Class::Get_Catalog();
  } catch (nominalSize::BadCatalogKeys<std::wstring> const& l_error) {
    hostkit::alert(l_error.message().c_str());
    throw hostkit::CommandException(3);
  }
  a_elbowOption = std::make_unique<ElbowOption>(
      L"Elbows", l_catalogue, [this](ElbowOption::Position p_entry) { onElbowFamily(p_entry); },
      l_catalogue->a_items->find(p_context.a_elbowClass->id()), a_choiceMode,
      L"Choose elbow family");
  a_angleValuesOption = std::make_unique<AvoidanceAngleOption>(*this);
  TW_ASSERT(a_refPoint == 0);
  // mapFromReference() applies the ortho angle itself, in the plane of the detour.
  getter().PermitOrthoSnap(false);
  // Typed numbers serve as distances along the axis only until the reference point is taken;
  // acceptReferencePoint() then turns them off.
  getter().AcceptNumber(true, true);
  abscissaSpec().enable(true);
  // A distance typed before any mouse move is read along the axis too.
  abscissaSpec().set_line(&data().a_axis);
  setPrompt(L"Pick reference point on the pipe axis or enter its distance");
  nominalSize::Key const l_key = p_context.a_key;
  pipingStandard::pipe::Class const* const l_pipeClass = pipeClassOf(*p_context.a_circle);
  // The same test by which create() chose the family, so the current one stays in the list.
  a_elbowOption->removeIf([&l_key, l_pipeClass](pipingStandard::elbow::Class* p_class) {
    return !fits(*p_class, l_key, l_pipeClass);
  });
  attachOptions();
}

Picker::~Picker() = default;

std::unique_ptr<Picker::AngleMapOption> Picker::makeAngleOption() {
  Context& l_context = avoidanceContext();
  AngleCatalog* const l_catalog = l_context.a_elbowClass->angleCatalog(l_context.a_key);
  // The list opens on the current angle, or on the first entry if the family's catalogue lacks it.
  AngleMap::const_iterator l_current = l_catalog->a_items->find(a_angleEntry->first);
  if (l_current == l_catalog->a_items->end()) l_current = l_catalog->a_items->begin();
  std::unique_ptr<AngleMapOption> l_option = std::make_unique<AngleMapOption>(
      L"Angle", l_catalog, [this](AngleMapOption::Position p_entry) { data().setAngle(*p_entry); },
      l_current, a_choiceMode);
  float const l_degrees = a_angleEntry->first;
  // The current angle stays: its checker exists.
  l_option->removeIf([l_degrees](AngleMap::value_type const& p_entry) {
    return p_entry.first > 90.f && p_entry.first != l_degrees;
  });
  PickingData const& l_data = data();
  l_option->removeIf([&l_data, l_degrees](AngleMap::value_type const& p_entry) {
    return p_entry.first != l_degrees && !l_data.isFeasible(p_entry);
  });
  return l_option;
}

// Rebuilds the whole list from the current state, so it may be called after any change. Angle and
// family appear only when there is a choice, Depth and Length only while free, Plane only once a
// reference point exists, and the angle values only for a CurvatureClass family.
void Picker::attachOptions() {
  clearOptions();
  if (a_angleOption->domain().size() > 1) a_angleOption->attachTo(this);
  a_pickOption.attachTo(this);
  if (!a_depthFixed.value()) a_depthOption.attachTo(this);
  if (!a_lengthFixed.value()) a_lengthOption.attachTo(this);
  if (a_elbowOption->domain().size() > 1) a_elbowOption->attachTo(this);
  if (a_refPoint) a_planeOption.attachTo(this);
  if (dynamic_cast<pipingStandard::elbow::CurvatureClass const*>(avoidanceContext().a_elbowClass))
    a_angleValuesOption->attachTo(this);
}

void Picker::onDepth() {
  // Holds because the option is offered only while free, so choosing it can only switch it to
  // fixed.
  TW_ASSERT(a_depthFixed.value());
  // The answer of askDepth() has the last word: on false the option returns to Free and is offered
  // again.
  a_depthFixed.set(data().askDepth());
  attachOptions();
}

void Picker::onLength() {
  TW_ASSERT(a_lengthFixed.value());
  a_lengthFixed.set(data().askLength());
  attachOptions();
}

// Choosing Fixed only arms the plane. The next mapped point stores it in a_fixedPlane and the next
// click makes it a constraint; choosing Free disarms it. Either way the earlier plane and
// constraint are dropped.
void Picker::onPlane() {
  PickingData& l_data = data();
  l_data.a_fixedPlane.reset();
  l_data.a_planeArmed = l_data.a_planeFixed.value();
  manager().removeConstraint();
}

void Picker::onElbowFamily(ElbowOption::Position p_entry) {
  Context& l_context = avoidanceContext();
  PickingData& l_data = data();
  pipingStandard::elbow::Class* const l_class = p_entry->second;
  std::pair<float, double> const l_angle =
      l_class->nearestAngle(a_angleEntry->first, l_context.a_key);
  // A family that cannot make the detour at that angle leaves the current one in place.
  if (!(l_angle.first <= 90.f && l_data.isFeasible(l_angle, *l_class))) {
    // Nothing has been changed yet, so putting the list back on the old family is all there is to
    // undo.
    a_elbowOption->select(l_context.a_elbowClass->id());
    hostkit::alert((L"Pipe too short\nThe elbow family '" + l_class->id() +
                    L"' cannot make this detour; '" + l_context.a_elbowClass->id() + L"' is kept.")
                       .c_str());
    return;
  }
  // Must precede setAngle() and makeAngleOption(), which both read the family from the context.
  l_context.a_elbowClass = l_class;
  {
    hostkit::DrawingOff const l_drawingOff(a_doc);
    l_class->importModels(a_doc, l_context.a_key);
  }
  // create() starts from this default, so the next pick begins with the family chosen here.
  pipingStandard::elbow::Class::Set_Default(l_class);
  l_data.setAngle(l_angle);
  a_angleOption = makeAngleOption();
  clearOptions();
}

void Picker::angleValuesChanged() {
  PickingData& l_data = data();
  Context& l_context = avoidanceContext();
  // If the current angle is still listed, only the option list is rebuilt and the checker is left
  // alone.
  AngleMap const& l_angles = *l_context.a_elbowClass->angleCatalog(l_context.a_key)->a_items;
  // An angle taken off the list gives way to the nearest one still possible.
  if (l_angles.find(a_angleEntry->first) == l_angles.end() && !l_angles.empty()) {
    std::pair<float, double> const l_nearest =
        l_context.a_elbowClass->nearestAngle(a_angleEntry->first, l_context.a_key);
    if (l_nearest.first <= 90.f && l_data.isFeasible(l_nearest)) {
      l_data.setAngle(l_nearest);
    } else {
      // The nearest angle may be too steep or not fit the pipe; the first listed one that passes
      // both tests is then used. If none does, the angle and its checker stay as they are.
      for (auto const& l_entry : l_angles)
        if (l_entry.first <= 90.f && l_data.isFeasible(l_entry)) {
          l_data.setAngle(l_entry);
          break;
        }
    }
  }
  a_angleOption = makeAngleOption();
  attachOptions();
}

bool Picker::onOption() {
  attachOptions();
  return true;
}

pick::XDomainLine const* Picker::abscissaLine(ON_3dPoint const&) { return &data().a_axis; }

bool Picker::endOnAbscissa() {
  TW_ASSERT(!a_refPoint);
  // The distance is snapped like a cursor point, and the snapped point goes to both the getter and
  // a_pickedPoint so that they agree.
  ON_3dPoint const l_point = data().referenceAt(abscissaSpec().get_abscissa());
  traceFile() << L"Ref point: " << l_point << L"\n";
  getter().setCurrentPoint(l_point);
  a_pickedPoint = l_point;
  return true;
}

bool Picker::acceptReferencePoint() {
  bool const l_accepted = PipelineChangePicker::acceptReferencePoint();
  PickingData& l_data = data();
  TW_ASSERT(l_data.checker());
  // The base class call above comes first, as refPoint() is read here to fix the reference in the
  // checker.
  l_data.checker()->assignReference(refPoint());
  getter().AcceptNumber(false, true);
  abscissaSpec().enable(false);
  setPrompt(L"Pick target point of the detour");
  if (l_accepted) {
    a_angleOption = makeAngleOption();
    attachOptions();
    manager().removeConstraint();
    attachOptions();
  }
  return l_accepted;
}

bool Picker::onPoint() {
  PickingData& l_data = data();
  // With an armed plane, this click settles the plane and not the target. Disarming lets the next
  // click through to the base class, and true keeps the pick going.
  if (l_data.a_planeArmed && l_data.a_fixedPlane) {
    manager().constrainToPlane(*l_data.a_fixedPlane);
    l_data.a_planeArmed = false;
    return true;
  }
  bool const l_goOn = PipelineChangePicker::onPoint();
  // A target on the pipe's axis gives no detour: scripted, the refusal says so.
  if (!l_goOn && !l_data.a_mapped && hostkit::Command::RunsScripted())
    getter().RefusePoint(L"the target lies on the pipe's axis: a detour needs a point off it");
  // The pick ends only when the base class is done and a target was mapped: if it returns false
  // while a_mapped is false, the result is true and another point is asked for.
  return l_goOn || !l_data.a_mapped;
}

void Picker::prepare(hostkit::Doc& p_doc) {
  Context& l_context = avoidanceContext();
  // From here on the context refers to the copy of the pipe, so the end centres below are read
  // from the copy's circles.
  l_context.duplicateObjects(p_doc);
  l_context.refreshObjects(p_doc);
  PickingData const& l_data = data();
  // Six points in order along the new run: the starting end, the four bends of the last mapped
  // target, and the other end.
  a_points = std::make_unique<std::list<ON_3dPoint>>();
  a_points->push_back(l_context.a_circle->circle.center());
  for (ON_3dPoint const& l_point : l_data.a_points) a_points->push_back(l_point);
  a_points->push_back(l_context.a_otherCircle->circle.center());
}

void Picker::commit(hostkit::Doc& p_doc) {
  TW_ASSERT(a_points);
  Context& l_context = avoidanceContext();
  // The neighbours are found through the links, so they are read before the loop below disconnects
  // them. They are then handed to the new run to be its end connections.
  ConnectionCircle* const l_startNeighbour = l_context.a_circle->get_opposite();
  ConnectionCircle* const l_endNeighbour = l_context.a_otherCircle->get_opposite();
  for (ConnectionCircle* const l_cc : l_context.a_pipe->get_ccs())
    if (l_cc->isLinked()) l_cc->disconnect(p_doc);
  CRhinoObject const* const l_owner = l_context.a_pipe->get_owner();
  // The data is copied, and the circle's layer read, while the old pipe still exists; its object
  // is deleted only after the new run has been built.
  info::PipeData const l_data = l_context.a_pipe->get_data();
  Pipe::buildAlongPoints(p_doc, *a_points, *l_context.a_elbowClass, l_context.a_key,
                         l_startNeighbour, l_endNeighbour, l_context.a_circle->layerIndex(),
                         l_data);
  p_doc.deleteObject(l_owner);
}

}  // namespace avoidance
}  // namespace tw
