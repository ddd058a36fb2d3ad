/*
 * Copies an object's label text into a new leader that the user draws point by point. RunCommand
 * first repeats the object pick until the object has a label attribute, then LeaderPicker collects
 * the points and the plane they share, and the points are turned into that plane's 2D coordinates
 * for the leader. The picker must have returned true before its a_plane is read. The text is read
 * once, so the leader holds the label as it was at that moment.
 */
#include "extrafield/commands/AddLabel.h"

#include <platform/host/doc.h>
#include <platform/host/get.h>
#include <platform/host/object.h>
#include <platform/host/view.h>
#include <platform/host/viewport.h>
#include <platform/on/uuid.h>
#include <platform/ui/rhino_ui.h>

#include <boost/optional.hpp>

#include <memory>
#include <stdexcept>
#include <vector>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Stereotype.h"
#include "common/core/TW_error.h"
#include "extrafield/src/Alert.h"

namespace extrafields {
namespace command {

namespace {

// The points of a leader. Two points lie in the plane through them that holds the
// construction plane's normal; the first three fix the plane of any further ones, which are
// moved onto it.
class LeaderPicker : public CRhinoGetPoint {
 public:
  // True when the pick ended with a plane; false when it was cancelled.
  bool pick() {
    SetCommandPrompt(L"pick first point");
    for (;;) {
      CRhinoGet::result const l_result = GetPoint(nullptr, false);
      if (l_result == CRhinoGet::cancel) return false;
      if (l_result == CRhinoGet::point) {
        ON_3dPoint const l_point = Point();
        if (a_plane) {
          ON_3dVector const l_v = l_point - a_plane->origin;
          // Adding the two in-plane components to the origin drops the part along the normal: with
          // the origin at 0 and axes x and y, a pick at (3, 4, 2) is stored as (3, 4, 0).
          a_points.push_back(a_plane->origin + (l_v * a_plane->xaxis) * a_plane->xaxis +
                             (l_v * a_plane->yaxis) * a_plane->yaxis);
          continue;
        }
        a_points.push_back(l_point);
        if (a_points.size() == 1) {
          SetCommandPrompt(L"pick next point");
        } else if (a_points.size() == 2) {
          SetCommandPrompt(L"pick next point (right-click to terminate)");
          // Enter is accepted from the second point on, since the branch for it reads a_points[1].
          AcceptNothing(true);
        } else {
          a_plane = ON_Plane(a_points[0], a_points[1] - a_points[0], a_points[2] - a_points[0]);
        }
        SetBasePoint(l_point, false);
        continue;
      }
      if (l_result == CRhinoGet::nothing) {
        if (!a_plane) {
          ON_3dVector const l_d = a_points[1] - a_points[0];
          ON_3dVector const l_n = View()->ActiveViewport().ConstructionPlane().zaxis;
          // The normal crossed with the first segment gives the second axis: for normal (0, 0, 1)
          // and segment (1, 0, 0) it is (0, 1, 0), so this leader lies flat along the construction
          // plane.
          a_plane = ON_Plane(a_points[0], l_d, ON_CrossProduct(l_n, l_d));
        }
        return true;
      }
      throw std::runtime_error("unexpected answer to the leader's point pick");
    }
  }

  void DynamicDraw(void*, CRhinoViewport& p_viewport, const ON_3dPoint& p_point) override {
    if (a_points.empty()) return;
    for (std::size_t l_i = 1; l_i < a_points.size(); ++l_i)
      p_viewport.DrawLine(a_points[l_i - 1], a_points[l_i]);
    p_viewport.DrawLine(a_points.back(), p_point);
  }

  std::vector<ON_3dPoint> a_points;
  boost::optional<ON_Plane> a_plane;
};

}  // namespace

AddLabel::AddLabel() : CRhinoCommand(false, false, nullptr, false) {}

AddLabel::~AddLabel() = default;

ON_UUID AddLabel::CommandUUID() {
  return ON_UuidFromString("B96F3E52-93B8-4E9B-BB83-BC0328897683");
}

const wchar_t* AddLabel::EnglishCommandName() { return L"XF_AddLabel"; }

CRhinoCommand::result AddLabel::RunCommand(const CRhinoCommandContext& p_context) {
  try {
    CRhinoDoc& l_doc = *p_context.Document();
    std::wstring l_text;
    for (;;) {
      CRhinoGetObject l_get;
      CRhinoGet::result const l_result = l_get.GetObjects(1, 1);
      if (l_result == CRhinoGet::cancel) return cancel;
      if (l_result != CRhinoGet::object)
        throw std::runtime_error("unexpected answer to the object pick");
      CRhinoObject const* const l_object = l_get.Object(0).Object();
      attribute::sdk::Attribute const* const l_label =
          attribute::sdk::LabelStereotype::Get_attr(l_object);
      if (l_label) {
        l_text = l_label->valueString(l_object);
        break;
      }
      RhinoMessageBox(L"This object has no label attribute", L"Error", MB_OK);
      // The rejected object must not stay selected, or the next pass could take it again as the
      // pre-selected object.
      l_doc.UnselectAll();
    }

    LeaderPicker l_picker;
    if (!l_picker.pick()) return cancel;

    ON_Leader2 l_geometry;
    ON_Plane const& l_plane = *l_picker.a_plane;
    l_geometry.SetPlane(l_plane);
    for (ON_3dPoint const& l_point : l_picker.a_points) {
      ON_3dVector const l_v = l_point - l_plane.origin;
      // The axes have unit length, so the two dot products are the point's coordinates in the
      // plane.
      l_geometry.AppendPoint2d(ON_2dPoint(l_v * l_plane.xaxis, l_v * l_plane.yaxis));
    }
    auto l_leader = std::make_unique<CRhinoAnnotationLeader>();
    l_leader->SetLeader(l_geometry);
    bool const l_status2 = l_leader->SetString(l_text.c_str());
    TW_ASSERT(l_status2);
    bool const l_added = l_doc.AddObject(l_leader.get(), false, false);
    TW_ASSERT(l_added);
    // The unique_ptr gives the leader up once the document has it; before that an early exit still
    // deletes it.
    l_leader.release();
    l_doc.Redraw();
    return success;
  } catch (...) {
    alertUnknownException();
    return failure;
  }
}

namespace {
AddLabel g_addLabelCommand;
}  // namespace

}  // namespace command
}  // namespace extrafields
