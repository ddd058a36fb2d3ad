#include "Command.h"

#include <cmath>
#include <set>
#include <unordered_set>
#include <vector>

#include <platform/rhino.h>

#include "ConnectionCircle.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "UserData.h"
#include "common/core/TW_error.h"
#include "hostkit/Doc.h"
#include "on/Tolerance.h"

namespace tw {

namespace {

double const g_tiny = std::ldexp(1.0, -32);

ON_Plane& firstPlane(PipeUD* p) { return p->get_ccs().front()->circle.plane_(); }
ON_Plane& lastPlane(PipeUD* p) { return p->get_ccs().back()->circle.plane_(); }

// a's first normal is more aligned with a world axis than b's (then the lower axis wins).
bool isMoreAxisAligned(PipeUD* a, PipeUD* b) {
  ON_3dVector const& l_na = firstPlane(a).zaxis;
  ON_3dVector const& l_nb = firstPlane(b).zaxis;
  double const l_ca = l_na.MaximumCoordinate();
  double const l_cb = l_nb.MaximumCoordinate();
  if (std::fabs(l_ca - l_cb) >= g_tiny) return l_ca > l_cb;
  return l_na.MaximumCoordinateIndex() < l_nb.MaximumCoordinateIndex();
}

// The canonical x and y axes of a circle plane: x horizontal (world Y x z), or world X for a
// normal along world Y.
void normalizePlane(ON_Plane& l_plane) {
  if ((l_plane.zaxis - ON_3dVector::YAxis).IsTiny() ||
      (l_plane.zaxis + ON_3dVector::YAxis).IsTiny()) {
    l_plane.xaxis = ON_3dVector::XAxis;
  } else {
    l_plane.xaxis = ON_CrossProduct(ON_3dVector::YAxis, l_plane.zaxis);
    l_plane.xaxis.Unitize();
    // clang-format off
    TW_ASSERT(!l_plane.xaxis.IsTiny());
    // clang-format on
  }
  l_plane.yaxis = ON_CrossProduct(l_plane.zaxis, l_plane.xaxis);
  // clang-format off
  TW_ASSERT((l_plane.xaxis - ON_CrossProduct (l_plane.yaxis, l_plane.zaxis)) .IsTiny());
  TW_ASSERT((l_plane.yaxis - ON_CrossProduct (l_plane.zaxis, l_plane.xaxis)) .IsTiny());
  TW_ASSERT((l_plane.zaxis - ON_CrossProduct (l_plane.xaxis, l_plane.yaxis)) .IsTiny());
  // clang-format on
}

// The plane of a pipe's other end from the plane of one end.
void makeOpposite(ON_Plane const& p1, ON_Plane& p2) {
  // clang-format off
  TW_ASSERT(p1.zaxis.IsParallelTo (p2.zaxis, on::Tolerance::Angle()) == -1);
  // clang-format on
  p2.xaxis = -p1.xaxis;
  p2.yaxis = p1.yaxis;
}

// Both circle planes of the pipe aligned to the reference plane.
void alignPipe(PipeUD* p, ON_Plane const& p_ref) {
  double const l_sine = std::sin(on::Tolerance::Angle());
  ON_3dVector const& l_normal = firstPlane(p).zaxis;
  double l_dot = l_normal * p_ref.zaxis;
  if (std::fabs(l_dot) < l_sine) l_dot = l_normal * p_ref.xaxis;
  if (std::fabs(l_dot) < l_sine) l_dot = l_normal * p_ref.yaxis;
  ON_Plane* const l_plane = l_dot >= 0 ? &firstPlane(p) : &lastPlane(p);
  ON_Plane& l_other = l_dot >= 0 ? lastPlane(p) : firstPlane(p);
  ON_3dVector l_axis = ON_CrossProduct(p_ref.zaxis, l_plane->zaxis);
  if (l_axis.Unitize()) {
    ON_Plane const l_from(p_ref.origin, ON_CrossProduct(l_axis, p_ref.zaxis), l_axis);
    ON_Plane const l_to(l_plane->origin, ON_CrossProduct(l_axis, l_plane->zaxis), l_axis);
    ON_Xform l_rotation;
    l_rotation.Rotation(l_from, l_to);
    ON_Plane l_new = p_ref;
    bool const l_status = l_new.Transform(l_rotation);
    // clang-format off
    TW_ASSERT(l_status);
    TW_ASSERT(l_new.zaxis.IsParallelTo (l_plane->zaxis, on::Tolerance::Angle()) == 1);
    TW_ASSERT((l_new.origin - l_plane->origin) .IsTiny (on::Tolerance::Absolute()));
    // clang-format on
    *l_plane = l_new;
  } else {
    // clang-format off
    TW_ASSERT((l_plane->zaxis - p_ref.zaxis).IsTiny());
    // clang-format on
    l_plane->xaxis = p_ref.xaxis;
    l_plane->yaxis = p_ref.yaxis;
  }
  makeOpposite(*l_plane, l_other);
}

// p_members: the elements joined through connection circles.
void checkPipeline(std::set<UserData*> const& p_members) {
  std::vector<PipeUD*> l_pipes;
  for (UserData* l_data : p_members)
    if (auto* const l_pipe = dynamic_cast<PipeUD*>(l_data)) l_pipes.push_back(l_pipe);
  if (l_pipes.size() < 2) return;
  PipeUD* l_ref = l_pipes.front();
  for (PipeUD* l_pipe : l_pipes)
    if (l_pipe != l_ref && isMoreAxisAligned(l_pipe, l_ref)) l_ref = l_pipe;
  double const l_sine = std::sin(on::Tolerance::Angle());
  ON_3dVector const& l_normal = firstPlane(l_ref).zaxis;
  bool l_firstIsMaster;
  if (std::fabs(l_normal.x) > l_sine)
    l_firstIsMaster = l_normal.x >= 0;
  else if (std::fabs(l_normal.y) > l_sine)
    l_firstIsMaster = l_normal.y >= 0;
  else
    l_firstIsMaster = l_normal.z >= 0;
  // The master's axes are normalised, whichever end it is; the other end follows.
  ON_Plane& l_master = l_firstIsMaster ? firstPlane(l_ref) : lastPlane(l_ref);
  normalizePlane(l_master);
  makeOpposite(l_master, l_firstIsMaster ? lastPlane(l_ref) : firstPlane(l_ref));
  ON_Plane const l_reference = l_master;
  for (PipeUD* l_pipe : l_pipes)
    if (l_pipe != l_ref) alignPipe(l_pipe, l_reference);
}

}  // namespace

void checkChangedObjects(hostkit::Doc& p_doc) {
  // Each assembly is walked once, however many of its objects changed.
  std::unordered_set<CRhinoObject const*> l_reached;
  std::vector<std::set<UserData*>> l_pipelines;
  for (CRhinoObject const* l_object : p_doc.get_changedObjects()) {
    if (l_object->IsDeleted() || l_reached.count(l_object)) continue;
    UserData* const l_ud = PipingElementUD::Get(l_object);
    // clang-format off
    TW_ASSERT(l_ud);
    // clang-format on
    std::set<UserData*>& l_members = l_pipelines.emplace_back();
    l_ud->collectAssembly(l_members, ConnectionCircle::Get_ClassId());
    for (UserData* l_member : l_members) {
      if (!l_member->get_owner()) throw UDwoOwnerError();
      l_reached.insert(l_member->get_owner());
    }
  }
  for (std::set<UserData*> const& l_members : l_pipelines) checkPipeline(l_members);
}

}  // namespace tw
