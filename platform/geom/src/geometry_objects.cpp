// Geometry base, points, meshes, dots, attributes, layers and definitions.
#include <platform/on/annotation.h>
#include <platform/on/attributes.h>
#include <platform/on/definition.h>
#include <platform/on/geometry.h>
#include <platform/on/layer.h>
#include <platform/on/mesh.h>

#include <cwctype>

// The UUID in each line identifies the class in the registry of object.cpp, which refuses a record
// whose UUID is malformed, nil or already taken, so a new class needs one of its own. The second
// argument names the base class; bases are looked up by name when first asked for, so the order of
// these lines does not matter.
ON_OBJECT_IMPLEMENT(ON_Geometry, ON_Object, "28AA651E-34C0-4342-8BB8-95BF7E3DBCCE");
ON_OBJECT_IMPLEMENT(ON_Point, ON_Geometry, "1062AB7E-92D9-4EB2-A5AD-087371C6AC64");
ON_OBJECT_IMPLEMENT(ON_Mesh, ON_Geometry, "40A97253-E0CF-4628-A814-6B09D90DA00A");
ON_OBJECT_IMPLEMENT(ON_TextDot, ON_Geometry, "35F878CC-2A6B-4203-8E69-88E28B53E9E2");
ON_OBJECT_IMPLEMENT(ON_TextEntity2, ON_Geometry, "2BE298E3-3DDE-46AD-AF61-ED36DCA68188");
ON_OBJECT_IMPLEMENT(ON_Leader2, ON_Geometry, "BE99D8C8-0073-4C36-AD84-D6B73AE471AC");
ON_OBJECT_IMPLEMENT(ON_3dmObjectAttributes, ON_Object, "A11244AB-3EA6-4753-B968-FCF007B3A50A");
ON_OBJECT_IMPLEMENT(ON_Layer, ON_Object, "31083792-9F84-4EC1-8331-9E6D4FFE74A0");
ON_OBJECT_IMPLEMENT(ON_InstanceDefinition, ON_Object, "E40A23FA-C64C-43A6-BC27-B987C4B1B634");
ON_OBJECT_IMPLEMENT(ON_InstanceRef, ON_Geometry, "8A1F8F44-715A-4AFC-B595-3E485DB106DE");

// ---- ON_Geometry ----

ON_BoundingBox ON_Geometry::BoundingBox() const { return ON_BoundingBox(); }

// Translate, Rotate and Scale all end here. The geometry goes first, and user data follows only
// when TransformGeometry accepts, so a class that refuses leaves its user data as it was. The
// result of TransformUserData is not passed on: true means that the geometry itself was
// transformed.
bool ON_Geometry::Transform(const ON_Xform& p_xform) {
  if (!p_xform.IsValid() || !TransformGeometry(p_xform)) return false;
  TransformUserData(p_xform);
  return true;
}

bool ON_Geometry::Translate(const ON_3dVector& p_delta) {
  ON_Xform l_xform;
  l_xform.Translation(p_delta);
  return Transform(l_xform);
}

bool ON_Geometry::Rotate(double p_angle, const ON_3dVector& p_axis, const ON_3dPoint& p_centre) {
  ON_Xform l_xform;
  l_xform.Rotation(p_angle, p_axis, p_centre);
  return Transform(l_xform);
}

// No centre is taken here; scaling about a chosen point needs an ON_Xform built for it and given
// to Transform.
bool ON_Geometry::Scale(double p_factor) { return Transform(ON_Xform(p_factor)); }

// The default refuses, so a geometry class can be transformed only once it overrides this method.
bool ON_Geometry::TransformGeometry(const ON_Xform&) { return false; }

// ---- ON_Point ----

ON_BoundingBox ON_Point::BoundingBox() const {
  ON_BoundingBox l_box;
  // A single point gives a box whose two corners coincide.
  l_box.Set(point);
  return l_box;
}

bool ON_Point::TransformGeometry(const ON_Xform& p_xform) {
  point = p_xform * point;
  return true;
}

// ---- ON_Mesh ----

bool ON_Mesh::SetVertex(int p_index, const ON_3dPoint& p_point) {
  // An index equal to the count is allowed and appends. With 3 vertices, 0 to 2 replace, 3 appends
  // and 4 is refused, so the vertex list never gets a gap.
  if (p_index < 0 || p_index > m_V.Count()) return false;
  if (p_index == m_V.Count())
    m_V.Append(p_point);
  else
    m_V[p_index] = p_point;
  return true;
}

// Looks at the vertices alone: there must be at least one, and each must be a valid point. Faces
// are not examined.
bool ON_Mesh::IsValid() const {
  if (m_V.Count() == 0) return false;
  for (int l_i = 0; l_i < m_V.Count(); ++l_i)
    if (!m_V[l_i].IsValid()) return false;
  return true;
}

ON_BoundingBox ON_Mesh::BoundingBox() const {
  ON_BoundingBox l_box;
  // Without vertices the box stays as its constructor made it.
  if (m_V.Count() > 0) l_box.Set(m_V.Array(), m_V.Count());
  return l_box;
}

bool ON_Mesh::TransformGeometry(const ON_Xform& p_xform) {
  for (int l_i = 0; l_i < m_V.Count(); ++l_i) m_V[l_i] = p_xform * m_V[l_i];
  return true;
}

// ---- ON_TextDot ----

ON_BoundingBox ON_TextDot::BoundingBox() const {
  ON_BoundingBox l_box;
  // Only the anchor point counts; the extent of the text is not part of the box.
  l_box.Set(m_point);
  return l_box;
}

bool ON_TextDot::TransformGeometry(const ON_Xform& p_xform) {
  m_point = p_xform * m_point;
  return true;
}

// ---- ON_TextEntity2 ----

ON_BoundingBox ON_TextEntity2::BoundingBox() const {
  ON_BoundingBox l_box;
  // As with the dot, the box holds just the plane origin and not the area the text covers.
  l_box.Set(m_plane.origin);
  return l_box;
}

bool ON_TextEntity2::TransformGeometry(const ON_Xform& p_xform) {
  return m_plane.Transform(p_xform);
}

// ---- ON_Leader2 ----

ON_2dPoint ON_Leader2::Point2d(int p_index) const {
  // At gives null for an index outside the list, which becomes an unset point here, so callers can
  // test the result with IsValid instead of checking the index first.
  const ON_2dPoint* l_point = m_points.At(p_index);
  return l_point ? *l_point : ON_2dPoint(ON_UNSET_VALUE, ON_UNSET_VALUE);
}

// Turns plane coordinates into a world point. With origin (1,0,0), xaxis (0,1,0) and yaxis
// (0,0,1), the plane point (2,3) becomes (1,2,3). An unset 2d point gives an unset 3d point, so
// that the unset value never enters the sum.
ON_3dPoint ON_Leader2::Point3d(int p_index) const {
  ON_2dPoint l_p = Point2d(p_index);
  if (!l_p.IsValid()) return ON_3dPoint(ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE);
  return m_plane.origin + l_p.x * m_plane.xaxis + l_p.y * m_plane.yaxis;
}

ON_BoundingBox ON_Leader2::BoundingBox() const {
  ON_BoundingBox l_box;
  // The second argument is false for the first point, which starts the box, and true for the later
  // ones, which grow it.
  for (int l_i = 0; l_i < m_points.Count(); ++l_i) l_box.Set(Point3d(l_i), l_i > 0);
  return l_box;
}

bool ON_Leader2::TransformGeometry(const ON_Xform& p_xform) {
  // Plane coordinates stay valid under similarities only: the scale goes into the points.
  ON_3dVector l_x = p_xform * m_plane.xaxis;
  // The length must be taken before m_plane is transformed, because it compares the old x axis
  // with its image. Under a uniform scale of 2 a unit axis gets length 2, and the plane point
  // (3,1) becomes (6,2).
  double l_scale = l_x.Length();
  // Written as a negated comparison so that a NaN length is refused along with zero. The points
  // are scaled only after the plane has accepted the transform.
  if (!(l_scale > 0.0) || !m_plane.Transform(p_xform)) return false;
  for (int l_i = 0; l_i < m_points.Count(); ++l_i) m_points[l_i] = m_points[l_i] * l_scale;
  return true;
}

// ---- ON_3dmObjectAttributes ----

void ON_3dmObjectAttributes::Default() {
  // The defaults come from a freshly constructed object, so they are stated only by the class
  // itself. Fields are copied one at a time rather than by assigning the whole object, which
  // leaves the user strings and user data of this object in place. A new field must be added both
  // here and in IsEqualTo.
  ON_3dmObjectAttributes l_default;
  m_uuid = l_default.m_uuid;
  m_name = l_default.m_name;
  m_layer_index = l_default.m_layer_index;
  m_linetype_index = l_default.m_linetype_index;
  m_material_index = l_default.m_material_index;
  m_color = l_default.m_color;
  m_plot_color = l_default.m_plot_color;
  m_plot_weight_mm = l_default.m_plot_weight_mm;
  m_bVisible = l_default.m_bVisible;
  m_group.Empty();
  a_mode = l_default.a_mode;
  a_colorSource = l_default.a_colorSource;
  a_linetypeSource = l_default.a_linetypeSource;
  a_materialSource = l_default.a_materialSource;
  a_plotColorSource = l_default.a_plotColorSource;
  a_plotWeightSource = l_default.a_plotWeightSource;
}

int ON_3dmObjectAttributes::GetGroupList(ON_SimpleArray<int>& p_groups) const {
  // Replaces whatever the caller's array held.
  p_groups = m_group;
  return m_group.Count();
}

// The top group is the last one in the list, that is, the one most recently added; -1 means no
// group.
int ON_3dmObjectAttributes::TopGroup() const {
  return m_group.Count() > 0 ? m_group[m_group.Count() - 1] : -1;
}

bool ON_3dmObjectAttributes::IsInGroup(int p_group) const { return m_group.Search(p_group) >= 0; }

void ON_3dmObjectAttributes::AddToGroup(int p_group) {
  // Negative indices and repeats are ignored. Adding a group that is already listed does not move
  // it to the end, so TopGroup stays the same.
  if (p_group >= 0 && !IsInGroup(p_group)) m_group.Append(p_group);
}

void ON_3dmObjectAttributes::RemoveFromGroup(int p_group) {
  int l_i = m_group.Search(p_group);
  if (l_i >= 0) m_group.Remove(l_i);
}

void ON_3dmObjectAttributes::RemoveFromAllGroups() { m_group.Empty(); }

// The group lists are compared in order, since the order decides TopGroup: {1,2} and {2,1} are
// unequal. User strings and user data are not compared.
bool ON_3dmObjectAttributes::IsEqualTo(const ON_3dmObjectAttributes& p_other) const {
  if (m_group.Count() != p_other.m_group.Count()) return false;
  for (int l_i = 0; l_i < m_group.Count(); ++l_i)
    if (m_group[l_i] != p_other.m_group[l_i]) return false;
  return m_uuid == p_other.m_uuid && m_name == p_other.m_name &&
         m_layer_index == p_other.m_layer_index && m_linetype_index == p_other.m_linetype_index &&
         m_material_index == p_other.m_material_index &&
         static_cast<unsigned int>(m_color) == static_cast<unsigned int>(p_other.m_color) &&
         static_cast<unsigned int>(m_plot_color) ==
             static_cast<unsigned int>(p_other.m_plot_color) &&
         m_plot_weight_mm == p_other.m_plot_weight_mm && m_bVisible == p_other.m_bVisible &&
         a_mode == p_other.a_mode && a_colorSource == p_other.a_colorSource &&
         a_linetypeSource == p_other.a_linetypeSource &&
         a_materialSource == p_other.a_materialSource &&
         a_plotColorSource == p_other.a_plotColorSource &&
         a_plotWeightSource == p_other.a_plotWeightSource;
}

// ---- ON_Layer ----

void ON_Layer::Default() {
  // Follows the same scheme as ON_3dmObjectAttributes::Default: user strings and user data survive
  // the reset.
  ON_Layer l_default;
  m_name = l_default.m_name;
  m_layer_index = l_default.m_layer_index;
  m_layer_id = l_default.m_layer_id;
  m_parent_layer_id = l_default.m_parent_layer_id;
  m_color = l_default.m_color;
  m_plot_color = l_default.m_plot_color;
  m_linetype_index = l_default.m_linetype_index;
  m_bVisible = l_default.m_bVisible;
  m_bLocked = l_default.m_bLocked;
}

// Spaces are allowed inside a name but not at its ends, and control characters nowhere: "Site A"
// passes, " Site" and "Site " fail. The character classes follow the current C locale.
bool ON_Layer::IsValidLayerName(const wchar_t* p_name) {
  if (!p_name || !*p_name) return false;
  const wchar_t* l_end = p_name;
  while (*l_end) {
    if (std::iswcntrl(static_cast<wint_t>(*l_end))) return false;
    ++l_end;
  }
  // The name has at least one character by now, so l_end[-1] is its last one.
  return !std::iswspace(static_cast<wint_t>(p_name[0])) &&
         !std::iswspace(static_cast<wint_t>(l_end[-1]));
}

bool ON_Layer::SetLayerName(const wchar_t* p_name) {
  // A refused name leaves the current one unchanged.
  if (!IsValidLayerName(p_name)) return false;
  m_name = p_name;
  return true;
}

// Colours are compared by their unsigned int value. User strings and user data play no part in the
// result.
bool ON_Layer::IsEqualTo(const ON_Layer& p_other) const {
  return m_name == p_other.m_name && m_layer_index == p_other.m_layer_index &&
         m_layer_id == p_other.m_layer_id && m_parent_layer_id == p_other.m_parent_layer_id &&
         static_cast<unsigned int>(m_color) == static_cast<unsigned int>(p_other.m_color) &&
         static_cast<unsigned int>(m_plot_color) ==
             static_cast<unsigned int>(p_other.m_plot_color) &&
         m_linetype_index == p_other.m_linetype_index && m_bVisible == p_other.m_bVisible &&
         m_bLocked == p_other.m_bLocked;
}

// ---- ON_InstanceRef ----

bool ON_InstanceRef::IsValid() const {
  // Checks only that a definition is named; whether that definition exists is not looked up.
  return ON_UuidIsNotNil(m_instance_definition_uuid) && m_xform.IsValid();
}

bool ON_InstanceRef::TransformGeometry(const ON_Xform& p_xform) {
  // The new transform is multiplied on the left, so it acts after the placement already stored.
  m_xform = p_xform * m_xform;
  // The stored box follows the instance. A box that is not valid is left alone, as it has no
  // extent to transform.
  if (m_bbox.IsValid()) m_bbox.Transform(p_xform);
  return true;
}
