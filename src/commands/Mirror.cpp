// TW_Mirror: copies or moves piping to its mirror image across a plane. Every element is carried
// by a rigid motion that brings its ports' axis or plane onto their mirror image, so that
// components keep their handedness.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include "Completion.h"
#include "ComponentUD.h"
#include "ConnectionCircle.h"
#include "CreationOrder.h"
#include "LabelUD.h"
#include "PipingElementUD.h"
#include "PipingObjectSelector.h"
#include "ScriptCommand.h"
#include "aster/Aster.h"
#include "aster/CoordinateSystem.h"
#include "aster/create.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "on/unitize.h"

namespace commands {

namespace {

// Shorter lines are no plane: 2^-26.
constexpr double g_tiny = 1.490116119385e-8;
// Axes that turn by less than one degree keep their direction.
constexpr double g_oneDegree = 0.017453292519943295;

// Elements in a fixed order: by the serial of their object.
struct BySerial {
  bool operator()(tw::PipingElementUD const* p_a, tw::PipingElementUD const* p_b) const {
    return p_a->get_owner()->RuntimeSerialNumber() < p_b->get_owner()->RuntimeSerialNumber();
  }
};
// The set does not own its elements. Each insertion reads the serial through get_owner(), so an
// element needs a live owner, and two pointers to data of one object count as one entry.
typedef std::set<tw::PipingElementUD*, BySerial> Elements;

// The reflection and the plane it was built from travel together: the reflection gives the mirror
// images, while the plane's x axis gives elementMotion a direction that the reflection leaves
// unchanged.
struct MirrorChoice {
  ON_Xform a_reflection;
  ON_Plane a_plane;
};

// The command status for a getter's result that ends the command.
int statusOf(CRhinoGet::result p_result) {
  // Results other than cancel and nothing, such as an unexpected getter state, end the command as
  // a failure.
  switch (p_result) {
    case CRhinoGet::cancel:
      return CRhinoCommand::cancel;
    case CRhinoGet::nothing:
      return CRhinoCommand::nothing;
    default:
      return CRhinoCommand::failure;
  }
}

// The reflection in the plane; false when it is not a valid transform.
bool reflectionIn(ON_Plane const& p_plane, ON_Xform& p_xform) {
  // Two parallel spanning directions have a zero cross product and so give an invalid plane. This
  // stops them before a reflection is built on a null normal.
  if (!p_plane.IsValid()) return false;
  p_xform.Mirror(p_plane.origin, p_plane.zaxis);
  return p_xform.IsValid() && !p_xform.IsIdentity();
}

// A transform getter that shows the objects mirrored in its current plane.
class MirrorPicker : public CRhinoGetXform {
 public:
  ~MirrorPicker() override = default;
  ON_Plane const& plane() const { return a_plane; }

 protected:
  // Set by the derived CalculateTransform, so plane() has meaning only after a call that returned
  // true.
  ON_Plane a_plane;
};

// The vertical plane through the start point and the pointer.
class VerticalMirrorPicker : public MirrorPicker {
 public:
  explicit VerticalMirrorPicker(ON_3dPoint const& p_start) : a_start(p_start) {
    SetBasePoint(p_start);
    DrawLineFromPoint(p_start);
  }
  // Rhino calls this while the pointer moves, and runPicker calls it once more for the chosen
  // point. A pointer on the start point gives no direction, hence no transform.
  bool CalculateTransform(CRhinoViewport& p_viewport, ON_3dPoint const& p_point,
                          ON_Xform& p_xform) override {
    ON_3dVector const l_v = p_point - a_start;
    if (std::fabs(l_v.x) <= aster::ExactTolerance && std::fabs(l_v.y) <= aster::ExactTolerance &&
        std::fabs(l_v.z) <= aster::ExactTolerance)
      return false;
    // The x axis runs toward the pointer and the second direction is the construction plane's
    // normal. With the start at the origin, the pointer at (3,0,0) and a world Top view, the
    // normal is (0,-1,0), so (3,2,0) goes to (3,-2,0). A pointer straight above the start makes
    // both directions parallel and is rejected by reflectionIn.
    a_plane = ON_Plane(a_start, l_v, p_viewport.ConstructionPlane().zaxis);
    return reflectionIn(a_plane, p_xform);
  }

 private:
  ON_3dPoint a_start;
};

// The plane through the line AB and the pointer, shown as a rectangle on AB.
class Mirror3pointsPicker : public MirrorPicker {
 public:
  Mirror3pointsPicker(ON_3dPoint const& p_a, ON_3dPoint const& p_b) : a_a(p_a), a_b(p_b) {
    SetBasePoint(p_a);
  }
  bool CalculateTransform(CRhinoViewport&, ON_3dPoint const& p_point, ON_Xform& p_xform) override {
    // The flag follows the latest pointer position, so DynamicDraw does not show a rectangle left
    // from an earlier, valid position.
    a_hasRectangle = computePlane(p_point) && reflectionIn(a_plane, p_xform);
    return a_hasRectangle;
  }
  void DynamicDraw(void* p_dc, CRhinoViewport& p_viewport, ON_3dPoint const& p_point) override {
    if (a_hasRectangle) {
      CRhinoDisplayPipeline* const l_dp = p_viewport.DisplayPipeline();
      // The modulo closes the outline: the last pass joins corner 3 to corner 0.
      for (int l_i = 0; l_i < 4; ++l_i) l_dp->DrawLine(a_corners[l_i], a_corners[(l_i + 1) % 4]);
      l_dp->DrawPoint(a_a);
      l_dp->DrawPoint(a_b);
    }
    MirrorPicker::DynamicDraw(p_dc, p_viewport, p_point);
  }
  // The plane and the rectangle for the point; false when there is none.
  bool computePlane(ON_3dPoint const& p_point) {
    ON_Plane l_plane;
    // Fails when the pointer lies on the line AB, because three collinear points span no plane.
    if (!l_plane.CreateFromPoints(a_a, a_b, p_point) || !l_plane.IsValid()) return false;
    double l_s = 0, l_t = 0, l_u = 0, l_w = 0;
    // (s,t) are the plane coordinates of B and (u,w) those of the pointer. The plane has its
    // origin in A and its x axis toward B, so t is zero up to rounding.
    if (!l_plane.ClosestPointTo(a_b, &l_s, &l_t) || !l_plane.ClosestPointTo(p_point, &l_u, &l_w))
      return false;
    // Signed distance of the pointer from the line AB, which is the height of the rectangle. With
    // A (0,0,0), B (4,0,0) and pointer (1,3,0): s=4, t=0, u=1, w=3, so (0+12)/16*4 = 3. The
    // divisor is the squared length of AB, which pickMirrorPlane has kept from being zero.
    double const l_h = (l_u * -l_t + l_w * l_s) / (l_t * l_t + l_s * l_s) * l_s;
    if (std::fabs(l_h) < g_tiny) return false;
    // Sorting the bounds keeps the corners in the same turning sense whatever the signs. The
    // example gives (0,0), (4,0), (4,3), (0,3).
    double const l_s0 = std::min(0.0, l_s), l_s1 = std::max(0.0, l_s);
    double const l_h0 = std::min(0.0, l_h), l_h1 = std::max(0.0, l_h);
    a_corners[0] = l_plane.PointAt(l_s0, l_h0);
    a_corners[1] = l_plane.PointAt(l_s1, l_h0);
    a_corners[2] = l_plane.PointAt(l_s1, l_h1);
    a_corners[3] = l_plane.PointAt(l_s0, l_h1);
    // Written only after all tests have passed, so a rejected point leaves the former plane and
    // corners untouched.
    a_plane = l_plane;
    return true;
  }

 private:
  ON_3dPoint a_a, a_b;
  ON_3dPoint a_corners[4];
  // False until the first valid point, since a_corners has no usable values before that.
  bool a_hasRectangle = false;
};

// Adds the "Copy" toggle when offered; its index, or 0.
int addCopyOption(CRhinoGet& p_get, bool* p_copy, bool p_offerCopy) {
  // Real option indices are positive, so 0 matches no option the user can click.
  if (!p_offerCopy) return 0;
  // The getter itself writes the new value to p_copy on a click. Callers therefore only have to
  // ask again, and a changed value stays even if the command is cancelled later.
  return p_get.AddCommandOptionToggle(CRhinoCommandOptionName(L"Copy"),
                                      CRhinoCommandOptionValue(L"No"),
                                      CRhinoCommandOptionValue(L"Yes"), *p_copy, p_copy);
}

// Runs the picker until a point: the "Copy" toggle asks again; status 3 when the point gives
// no plane.
MirrorChoice runPicker(MirrorPicker& p_picker, bool* p_copy, bool p_offerCopy) {
  int const l_copy = addCopyOption(p_picker, p_copy, p_offerCopy);
  for (;;) {
    CRhinoGet::result const l_result = p_picker.GetXform();
    if (l_result == CRhinoGet::option) {
      // The toggle is the only option these pickers offer.
      TW_ASSERT(p_picker.Option()->m_option_index == l_copy);
      continue;
    }
    if (l_result != CRhinoGet::point) throw hostkit::CommandException(statusOf(l_result));
    CRhinoView* const l_view = p_picker.View();
    if (!l_view) throw hostkit::CommandException(CRhinoCommand::failure);
    MirrorChoice l_choice;
    // Computed again for the final point, which need not be the last one previewed, for example
    // when it was typed. This call also sets the plane read below, so the order matters.
    if (!p_picker.CalculateTransform(l_view->ActiveViewport(), p_picker.Point(),
                                     l_choice.a_reflection))
      throw hostkit::CommandException(CRhinoCommand::failure);
    l_choice.a_plane = p_picker.plane();
    return l_choice;
  }
}

// A point of the three-point plane; the "Copy" toggle asks again.
ON_3dPoint getPlanePoint(wchar_t const* p_prompt, ON_3dPoint const* p_base, bool* p_copy,
                         bool p_offerCopy) {
  CRhinoGetPoint l_get;
  l_get.SetCommandPrompt(p_prompt);
  if (p_base) {
    l_get.SetBasePoint(*p_base);
    l_get.DrawLineFromPoint(*p_base);
  }
  int const l_copy = addCopyOption(l_get, p_copy, p_offerCopy);
  for (;;) {
    CRhinoGet::result const l_result = l_get.GetPoint();
    if (l_result == CRhinoGet::point) return l_get.Point();
    if (l_result != CRhinoGet::option) throw hostkit::CommandException(statusOf(l_result));
    TW_ASSERT(l_get.Option()->m_option_index == l_copy);
  }
}

// Offers three ways to a plane: a start point and a direction, three free points, or an axis of
// the construction plane. The elements serve only for the preview and are not changed; a prompt
// that ends without a plane leaves by CommandException.
MirrorChoice pickMirrorPlane(Elements const& p_elements, bool* p_copy, bool p_offerCopy) {
  CRhinoXformObjectList l_objects;
  for (tw::PipingElementUD const* const l_element : p_elements) {
    int const l_status = l_objects.AddObject(l_element->get_owner());
    TW_ASSERT(l_status == 1);
  }
  CRhinoGetPoint l_get;
  l_get.SetCommandPrompt(L"Start of mirror plane");
  int const l_3PtPickingOptIdx = l_get.AddCommandOption(CRhinoCommandOptionName(L"3Points"));
  TW_ASSERT(l_3PtPickingOptIdx > 0);
  int const l_copyOptIdx = addCopyOption(l_get, p_copy, p_offerCopy);
  int const l_xAxis = l_get.AddCommandOption(CRhinoCommandOptionName(L"XAxis"));
  int const l_yAxis = l_get.AddCommandOption(CRhinoCommandOptionName(L"YAxis"));
  for (;;) {
    CRhinoGet::result const l_result = l_get.GetPoint();
    if (l_result == CRhinoGet::point) {
      VerticalMirrorPicker l_picker(l_get.Point());
      l_picker.SetCommandPrompt(L"Third point of mirror plane");
      l_picker.AppendObjects(l_objects);
      return runPicker(l_picker, p_copy, p_offerCopy);
    }
    if (l_result != CRhinoGet::option) throw hostkit::CommandException(statusOf(l_result));
    int const l_index = l_get.Option()->m_option_index;
    // The toggle has already stored its value, so the start point is simply asked for again.
    if (l_index == l_copyOptIdx) continue;
    if (l_index == l_3PtPickingOptIdx) {
      ON_3dPoint const l_a =
          getPlanePoint(L"First point of mirror plane", nullptr, p_copy, p_offerCopy);
      ON_3dPoint const l_b =
          getPlanePoint(L"Second point of mirror plane", &l_a, p_copy, p_offerCopy);
      // Coincident points define no line for the third point to turn around.
      if (l_a.DistanceTo(l_b) <= g_tiny) throw hostkit::CommandException(CRhinoCommand::cancel);
      Mirror3pointsPicker l_picker(l_a, l_b);
      l_picker.SetCommandPrompt(L"Third point of mirror plane");
      l_picker.AppendObjects(l_objects);
      return runPicker(l_picker, p_copy, p_offerCopy);
    }
    TW_ASSERT(l_index == l_xAxis || l_index == l_yAxis);
    CRhinoView* const l_view = l_get.View();
    if (!l_view) throw hostkit::CommandException(CRhinoCommand::failure);
    ON_Plane const& l_cplane = l_view->ActiveViewport().ConstructionPlane();
    MirrorChoice l_choice;
    // The plane stands on the chosen axis, upright to the construction plane. In a world Top view
    // XAxis takes (2,5,1) to (2,-5,1), and YAxis takes it to (-2,5,1).
    l_choice.a_plane = ON_Plane(
        l_cplane.origin, l_index == l_xAxis ? l_cplane.xaxis : l_cplane.yaxis, l_cplane.zaxis);
    if (!reflectionIn(l_choice.a_plane, l_choice.a_reflection))
      throw hostkit::CommandException(CRhinoCommand::failure);
    return l_choice;
  }
}

// The coordinate system of the element's ports.
std::unique_ptr<aster::CoordinateSystem> elementFrame(tw::PipingElementUD const& p_element) {
  aster::AxisList l_axes;
  // Each port contributes one axis: its centre and its unit normal.
  for (tw::ConnectionCircle const* const l_circle : p_element.get_constCcs())
    l_axes.push_back(
        aster::Axis(l_circle->circle.center(), on::unitize(l_circle->circle.normal())));
  std::vector<double> l_coordinates;
  std::pair<aster::Aster*, aster::CoordinateSystem*> const l_made =
      aster::create(l_axes, l_coordinates, actualOptions::Units::Get_LengthUnit());
  // Both returned objects belong to the caller. Only the coordinate system is needed, so the other
  // one is deleted here.
  delete l_made.first;
  return std::unique_ptr<aster::CoordinateSystem>(l_made.second);
}

// No rigid motion carries ports that span three dimensions onto their mirror image: such an
// element is refused, naming it, before anything changes (status 3).
void refuseNonPlanar(Elements const& p_elements) {
  for (tw::PipingElementUD const* const l_element : p_elements) {
    // Ports on a line or in a plane are unchanged by a reflection in a plane that contains them.
    // Combined with the mirror, that second reflection makes a rigid motion, which is why up to
    // two dimensions are accepted.
    if (elementFrame(*l_element)->get_dim() < 3) continue;
    auto const* const l_component = dynamic_cast<tw::ComponentUD const*>(l_element);
    std::wstring const l_name =
        l_component ? l_component->get_componentId() : std::wstring(l_element->get_name().Std());
    hostkit::alert(
        (L"The element '" + l_name + L"' cannot be mirrored: its ports do not lie in one plane.")
            .c_str());
    throw hostkit::CommandException(CRhinoCommand::failure);
  }
}

// The plane carried by the reflection, rebuilt as a right-handed frame.
ON_Plane mirrored(ON_Plane const& p_plane, ON_Xform const& p_reflection) {
  ON_Plane l_plane = p_plane;
  // Transform maps the origin and the x and y axes, then takes z as their cross product. For the
  // world XY plane mirrored in x=0, x becomes (-1,0,0), y stays and z becomes (0,0,-1), where a
  // plain reflection would keep (0,0,1). That flip is what makes the result reachable by a
  // rotation.
  bool const l_status = l_plane.Transform(p_reflection);
  TW_ASSERT(l_status);
  return l_plane;
}

// The rigid motion that brings the element's frame onto its mirror image.
ON_Xform elementMotion(aster::CoordinateSystem const& p_frame, MirrorChoice const& p_choice) {
  // Expects a frame of one or two dimensions, as refuseNonPlanar ensures. The motion places the
  // ports on their mirror image, while the body of the component is turned rather than reflected.
  ON_Xform const& l_m = p_choice.a_reflection;
  ON_Xform l_motion;
  if (auto const* const l_line = dynamic_cast<aster::CoordinateSystem1 const*>(&p_frame)) {
    ON_3dPoint const& l_o = l_line->a_axis.origin;
    ON_3dVector const& l_d = l_line->a_axis.direction;
    ON_3dVector const l_mirroredD = on::unitize(l_m * l_d);
    // IsParallelTo gives 1 for the same direction and -1 for the opposite one, so a reversed axis
    // goes on to the rotation.
    if (l_mirroredD.IsParallelTo(l_d, g_oneDegree) == 1) {
      // A pipe along x through (0,5,0), mirrored in y=0, keeps its direction and moves by
      // (0,-10,0). Without this case it would also be spun about its own axis.
      l_motion.Translation(l_m * l_o - l_o);
      return l_motion;
    }
    // The mirror plane's x axis fixes the roll about the line. It cannot be parallel to the line
    // here, because such a line keeps its direction and has returned above. A pipe along y,
    // mirrored in y=0 with x axis (1,0,0), gets a half turn about the x direction.
    ON_Plane const l_p(l_o, l_d, p_choice.a_plane.xaxis);
    l_motion.Rotation(l_p, mirrored(l_p, l_m));
    return l_motion;
  }
  auto const* const l_surface = dynamic_cast<aster::CoordinateSystem2 const*>(&p_frame);
  TW_ASSERT(l_surface);
  ON_Plane const& l_p = l_surface->a_plane;
  ON_Plane const l_mirrored = mirrored(l_p, l_m);
  // Both axes must keep their direction. An elbow in the XY plane mirrored in z=1 only moves by
  // (0,0,2), but mirrored in x=0 its x axis reverses and it must turn.
  if (l_mirrored.xaxis.IsParallelTo(l_p.xaxis, g_oneDegree) == 1 &&
      l_mirrored.yaxis.IsParallelTo(l_p.yaxis, g_oneDegree) == 1)
    l_motion.Translation(l_mirrored.origin - l_p.origin);
  else
    l_motion.Rotation(l_p, l_mirrored);
  return l_motion;
}

void mirrorElements(Elements const& p_elements, MirrorChoice const& p_choice, hostkit::Doc& p_doc,
                    bool p_copy) {
  // From here on the work is done on the elements gathered in this set, not on p_elements.
  Elements l_toMirror;
  if (p_copy) {
    for (tw::PipingElementUD* const l_element : p_elements) {
      CRhinoObject* const l_copy = l_element->get_owner()->Duplicate();
      p_doc.add(l_copy);
      // The piping data must come from the duplicate; the data of the original would move the
      // original instead.
      tw::PipingElementUD* const l_data = tw::PipingElementUD::Get(l_copy);
      TW_ASSERT(l_data);
      l_toMirror.insert(l_data);
    }
  } else {
    // Shared by all calls of the loop, so each call sees what the earlier ones recorded.
    std::set<ON_UUID> l_done;
    for (tw::PipingElementUD* const l_element : p_elements) {
      auto* const l_data =
          dynamic_cast<tw::PipingElementUD*>(l_element->duplicateAssembly(p_doc, &l_done));
      TW_ASSERT(l_data);
      l_toMirror.insert(l_data);
    }
  }
  // The pipeline labels of moved pipelines, each once, in creation order.
  std::set<CRhinoObject const*, tw::ByCreation> l_labels;
  // Collected before the first transform, while the elements are still as gathered above. With
  // copies the set stays empty and the label loop below does nothing.
  if (!p_copy)
    for (tw::PipingElementUD* const l_element : l_toMirror)
      if (tw::PipelineLabelUD const* const l_label = l_element->get_pipelineLabel())
        l_labels.insert(l_label->get_owner());
  for (tw::PipingElementUD* const l_element : l_toMirror) {
    // The frame is taken from the element's ports just before its own move, since the motion is
    // relative to where it stands now.
    std::unique_ptr<aster::CoordinateSystem> const l_frame = elementFrame(*l_element);
    CRhinoObject* const l_moved =
        p_doc.transform(l_element->get_owner(), elementMotion(*l_frame, p_choice), true);
    TW_ASSERT(l_moved);
  }
  // A label goes to the mirror image of its joint, a joint of the moved pipeline.
  for (CRhinoObject const* const l_object : l_labels) {
    auto const* const l_dot = dynamic_cast<CRhinoTextDot const*>(l_object);
    TW_ASSERT(l_dot);
    ON_Xform l_shift;
    // A text dot has no orientation to mirror, so a shift is enough: a dot at (3,2,0) mirrored in
    // y=0 moves by (0,-4,0).
    l_shift.Translation(p_choice.a_reflection * l_dot->Point() - l_dot->Point());
    CRhinoObject* const l_movedDot = p_doc.transform(l_object, l_shift, true);
    TW_ASSERT(l_movedDot);
  }
}

}  // namespace

// Selection, the port check and the plane prompts all come before mirrorElements, so a cancelled
// or refused command ends before any piping is duplicated or moved. Keep that order when adding
// steps.
class Mirror : public tw::ScriptCommand {
 public:
  explicit Mirror(char const* p_id) : tw::ScriptCommand(p_id, names::Mirror) {}
  ~Mirror() override = default;

 private:
  void run(bool) override {
    hostkit::Doc& l_doc = get_doc();
    tw::PipingObjectSelector::Selection l_picked;
    {
      // The selector lives only in this block, so it is gone before the plane getters start; the
      // selection outlives it.
      tw::PipingObjectSelector l_selector(l_doc, l_picked, L"Pick object(s) to mirror");
      l_selector.addCompletionMode(L"NoCompletion", &tw::completeNothing);
      l_selector.addCompletionMode(L"WholePipeline", &tw::completeWholePipeline);
      l_selector.addCompletionMode(L"CoaxialSection", &tw::completeCoaxialSection);
      l_selector.addCompletionMode(L"SameDNsection", &tw::completeSameDNsection);
      std::wstring const l_default(L"NoCompletion");
      l_selector.select(&l_default);
    }
    if (l_picked.empty()) {
      l_doc.redraw();
      return;
    }
    Elements l_elements;
    // The selection hands out const pointers, but duplicateAssembly and the transforms work on
    // mutable elements. Refilling the set also puts them in serial order.
    for (tw::PipingElementUD const* const l_element : l_picked)
      l_elements.insert(const_cast<tw::PipingElementUD*>(l_element));
    refuseNonPlanar(l_elements);
    // Moving is offered only when this reports true; otherwise the pick can only be copied. The
    // check gets its own temporary set, so l_elements keeps its contents.
    bool const l_whole =
        tw::completeSelection(std::set<tw::PipingElementUD*>(l_elements.begin(), l_elements.end()),
                              &tw::completeWholePipeline);
    // The toggle is not shown in this case, so an earlier "No" must be overridden here. The new
    // value also remains for the next run.
    if (!l_whole) a_copy = true;
    MirrorChoice const l_choice = pickMirrorPlane(l_elements, &a_copy, l_whole);
    // a_copy is read only now, because the toggle may have changed it during the prompts.
    mirrorElements(l_elements, l_choice, l_doc, a_copy);
    l_doc.redraw();
  }

  // Copy rather than move; lives as long as the plug-in.
  bool a_copy = true;
};

namespace {
// Constructed during static initialisation, so its constructor must not rely on globals of other
// source files.
Mirror g_mirror("B06B9907-1C01-4080-945B-C46C776D3E8A");
}  // namespace

}  // namespace commands
