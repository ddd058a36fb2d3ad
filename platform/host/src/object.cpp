// Document objects and their kinds.
#include "doc_access.h"

#include <platform/host/events.h>

using pf::DocAccess;

// Records of the object kinds: the kinds are made by their constructors and copied by
// Duplicate; the records carry no copy function.
#define PF_HOST_OBJECT_IMPLEMENT(cls, basecls, uuid)                                        \
  static ON_Object* pf_create_##cls() { return new cls(); }                                 \
  const ON_ClassId cls::m_##cls##_class_id(#cls, #basecls, pf_create_##cls, nullptr, uuid); \
  PF_OBJECT_IMPLEMENT_COMMON(cls)                                                           \
  ON_Object* cls::DuplicateObject() const { return new cls(*this); }

// CRhinoObject and CRhinoAnnotationObject are registered without a factory: other objects can be
// cast to them, but neither can be created from its class id. The concrete kinds also get a create
// function and a DuplicateObject() that runs their copy constructor.
ON_VIRTUAL_OBJECT_IMPLEMENT(CRhinoObject, ON_Object, "A0722C48-3ABF-4AC8-A0A9-8A172C99F55B");
PF_HOST_OBJECT_IMPLEMENT(CRhinoPointObject, CRhinoObject, "DF7155CE-F261-41CB-97A6-127D9B699D7B");
PF_HOST_OBJECT_IMPLEMENT(CRhinoCurveObject, CRhinoObject, "D10F6A32-D0C5-432A-8359-C9F8B19B4822");
PF_HOST_OBJECT_IMPLEMENT(CRhinoBrepObject, CRhinoObject, "B6D46A6C-98A7-4590-A72E-6FB0C72BBB6A");
PF_HOST_OBJECT_IMPLEMENT(CRhinoMeshObject, CRhinoObject, "079DC5E8-6B37-48DD-BC3D-3A8045A5E82D");
PF_HOST_OBJECT_IMPLEMENT(CRhinoTextDot, CRhinoObject, "D0821A98-DC9E-42AB-857F-8358BC3C8AFC");
ON_VIRTUAL_OBJECT_IMPLEMENT(CRhinoAnnotationObject, CRhinoObject,
                            "89BBF4CE-4D6F-48EA-AF42-6A41C6334DEC");
PF_HOST_OBJECT_IMPLEMENT(CRhinoText, CRhinoAnnotationObject,
                         "180F7976-2B1A-48A1-BB47-41EE75A16672");
PF_HOST_OBJECT_IMPLEMENT(CRhinoAnnotationLeader, CRhinoAnnotationObject,
                         "465B866F-66D9-429C-85D2-8082F09B8FAC");
PF_HOST_OBJECT_IMPLEMENT(CRhinoInstanceObject, CRhinoObject,
                         "A4B145D1-8516-4169-A68F-0920D12BCEE7");

// ---- CRhinoObjectAttributes ----

CRhinoObjectAttributes::CRhinoObjectAttributes(const ON_3dmObjectAttributes& p_attributes)
    : ON_3dmObjectAttributes(p_attributes) {}

// Assigns the base part alone; whatever this class adds to it keeps its value.
CRhinoObjectAttributes& CRhinoObjectAttributes::operator=(
    const ON_3dmObjectAttributes& p_attributes) {
  ON_3dmObjectAttributes::operator=(p_attributes);
  return *this;
}

// ---- CRhinoObject ----

CRhinoObject::CRhinoObject() = default;

CRhinoObject::CRhinoObject(const ON_3dmObjectAttributes& p_attributes)
    : a_attributes(p_attributes) {}

// The copy takes the attributes, id included, and its own duplicate of the geometry. Document,
// deletion, selection and grips state are not taken over from the source.
CRhinoObject::CRhinoObject(const CRhinoObject& p_other)
    : ON_Object(p_other), a_attributes(p_other.a_attributes) {
  // Duplicating keeps one owner per geometry, so changing or destroying either object leaves the
  // other intact. A source without geometry gives a copy without geometry.
  if (p_other.a_geometry) a_geometry.reset(p_other.a_geometry->Duplicate());
}

CRhinoObject::~CRhinoObject() = default;

const ON_UUID& CRhinoObject::ModelObjectId() const { return a_attributes.m_uuid; }

// Without geometry the result is a default-constructed box, so test IsValid() before using its
// corners.
ON_BoundingBox CRhinoObject::BoundingBox() const {
  return a_geometry ? a_geometry->BoundingBox() : ON_BoundingBox();
}

// Takes ownership of p_geometry and releases the former geometry, so pointers obtained earlier
// from Geometry() must not be used afterwards. Null leaves the object without geometry.
void CRhinoObject::SetGeometry(ON_Geometry* p_geometry) { a_geometry.reset(p_geometry); }

// Inside a document the change is checked, applied through DocAccess, recorded and announced, in
// that order. A false return comes before the first change, so the object is then as it was.
bool CRhinoObject::ModifyAttributes(const ON_3dmObjectAttributes& p_attributes, bool p_enableUndo,
                                    bool) {
  // An object outside a document takes the attributes as given, including their id, with no layer
  // check, undo record or event.
  if (!a_doc) {
    a_attributes = p_attributes;
    return true;
  }
  CRhinoDoc& l_doc = *a_doc;
  const CRhinoLayerTable& l_layers = l_doc.m_layer_table;
  int l_layer = p_attributes.m_layer_index;
  // The range tests come before the subscript: with three layers, indices 0 to 2 reach
  // IsDeleted(), while -1 and 3 are refused first.
  if (a_deleted || l_layer < 0 || l_layer >= l_layers.LayerCount() || l_layers[l_layer].IsDeleted())
    return false;
  // Copied before the change because both the undo record and the event need the earlier
  // attributes.
  CRhinoObjectAttributes l_old = a_attributes;
  ON_3dmObjectAttributes l_new = p_attributes;
  l_new.m_uuid = l_old.m_uuid;  // an object keeps its id
  DocAccess::setAttributes(*this, l_new);
  // An object that becomes locked or hidden also leaves the selection, in line with
  // IsSelectable(), which accepts normal mode alone.
  if (l_new.Mode() != ON_ObjectKinds::normal_object) DocAccess::setSelected(*this, 0);
  // With undo, the old and new attributes go into the document's record. Without it there is no
  // step to undo, yet the document still counts as modified.
  if (p_enableUndo)
    DocAccess::record(l_doc, pf::attributesAction(*this, l_old, l_new));
  else
    l_doc.SetModifiedFlag();
  // Sent last, so handlers find the object already changed and receive the earlier attributes
  // beside it.
  pf::Events::modifyObjectAttributes(l_doc, *this, l_old);
  return true;
}

namespace {
// Stands in when no document layer can be had. It is built on first use and never deleted, so
// references to it stay valid until the program ends.
const CRhinoLayer& defaultLayer() {
  static const CRhinoLayer* l_layer = [] {
    ON_Layer l_settings;
    l_settings.SetLayerName(L"Default");
    return new CRhinoLayer(l_settings, 0);
  }();
  return *l_layer;
}
}  // namespace

const CRhinoLayer& CRhinoObject::ObjectLayer() const {
  if (a_doc) {
    const CRhinoLayerTable& l_layers = a_doc->m_layer_table;
    int l_index = a_attributes.m_layer_index;
    if (l_index >= 0 && l_index < l_layers.LayerCount()) return l_layers[l_index];
    if (l_layers.LayerCount() > 0) return l_layers[0];
  }
  return defaultLayer();
}

// This and the next two tests read the object's own mode and ignore its layer: a normal object on
// a locked layer is still normal. A deleted object is none of the three.
bool CRhinoObject::IsNormal() const {
  return !a_deleted && a_attributes.Mode() == ON_ObjectKinds::normal_object;
}

bool CRhinoObject::IsLocked() const {
  return !a_deleted && a_attributes.Mode() == ON_ObjectKinds::locked_object;
}

bool CRhinoObject::IsHidden() const {
  return !a_deleted && a_attributes.Mode() == ON_ObjectKinds::hidden_object;
}

// Combines the object's own state with its layer's. Outside a document there is no layer to ask,
// so the object's own attributes decide.
bool CRhinoObject::IsVisible() const {
  if (a_deleted || !a_attributes.IsVisible() || a_idefGeometry) return false;
  return !a_doc || ObjectLayer().IsVisible();
}

// The two layer flags lift the layer tests alone; a locked or hidden object stays unselectable
// whatever they say.
bool CRhinoObject::IsSelectable(bool p_ignoreSelectionState, bool, bool p_ignoreLayerLocking,
                                bool p_ignoreLayerVisibility) const {
  // The test of a_doc must come first, since inSlot() is handed the dereferenced document.
  if (!a_doc || a_deleted || a_idefGeometry || !DocAccess::inSlot(*a_doc, *this)) return false;
  if (a_attributes.Mode() != ON_ObjectKinds::normal_object || !a_attributes.m_bVisible)
    return false;
  const CRhinoLayer& l_layer = ObjectLayer();
  if (!p_ignoreLayerLocking && l_layer.IsLocked()) return false;
  if (!p_ignoreLayerVisibility && !l_layer.IsVisible()) return false;
  (void)p_ignoreSelectionState;
  return true;
}

// Returns the resulting state: 0 unselected, 1 selected, 2 selected persistently. If the object is
// not selectable its present state is returned unchanged, so a result above 0 does not prove that
// this call selected it.
int CRhinoObject::Select(bool p_select, bool, bool p_persistent, bool p_ignoreGripsState,
                         bool p_ignoreLayerLocking, bool p_ignoreLayerVisibility) const {
  // Deselecting skips the selectable test, so an object whose layer was locked after it was
  // selected can still be released.
  if (!p_select) {
    DocAccess::setSelected(*this, 0);
    return 0;
  }
  if (!IsSelectable(true, p_ignoreGripsState, p_ignoreLayerLocking, p_ignoreLayerVisibility))
    return a_selected;
  DocAccess::setSelected(*this, p_persistent ? 2 : 1);
  return a_selected;
}

// Deletion masks the stored state here without clearing it.
int CRhinoObject::IsSelected(bool) const { return a_deleted ? 0 : a_selected; }

bool CRhinoObject::EnableGrips(bool p_enable) {
  a_grips = p_enable;
  return true;
}

// The user data stays owned by the geometry, so the pointer lasts no longer than the geometry or
// the attachment.
ON_UserData* CRhinoObject::GetGeometryUserData(const ON_UUID& p_userDataUuid) const {
  return a_geometry ? a_geometry->GetUserData(p_userDataUuid) : nullptr;
}

// On success the geometry owns the user data; on false, as when there is no geometry, the caller
// still does.
bool CRhinoObject::AttachGeometryUserData(ON_UserData* p_userData) {
  return a_geometry && a_geometry->AttachUserData(p_userData);
}

// Detaches before deleting, so the geometry keeps no link to freed memory. A non-null l_data also
// proves that a_geometry exists, which is why it is not tested again.
bool CRhinoObject::DeleteGeometryUserData(const ON_UUID& p_userDataUuid) {
  ON_UserData* l_data = GetGeometryUserData(p_userDataUuid);
  if (!l_data || !a_geometry->DetachUserData(l_data)) return false;
  delete l_data;
  return true;
}

// ---- CRhinoObjRef ----

const ON_Curve* CRhinoObjRef::Curve() const { return ON_Curve::Cast(Geometry()); }

// A checked cast, as in the neighbouring accessors: null when the geometry is absent or of another
// type.
const ON_Brep* CRhinoObjRef::Brep() const { return ON_Brep::Cast(Geometry()); }

const ON_Point* CRhinoObjRef::Point() const { return ON_Point::Cast(Geometry()); }

// The nil id means that the reference holds no object.
ON_UUID CRhinoObjRef::ObjectUuid() const {
  return a_object ? a_object->Attributes().m_uuid : ON_nil_uuid;
}

// ---- Kinds ----

#define PF_HOST_OBJECT_CONSTRUCTORS(cls)                                               \
  cls::cls() = default;                                                                \
  cls::cls(const ON_3dmObjectAttributes& p_attributes) : CRhinoObject(p_attributes) {} \
  cls::cls(const cls& p_other) : CRhinoObject(p_other) {}

// Copying goes through CRhinoObject's copy constructor, which is what gives DuplicateObject() its
// separate geometry. Annotation kinds need their own macro because a constructor can initialise
// its direct base but not a remoter one.
PF_HOST_OBJECT_CONSTRUCTORS(CRhinoPointObject)
PF_HOST_OBJECT_CONSTRUCTORS(CRhinoCurveObject)
PF_HOST_OBJECT_CONSTRUCTORS(CRhinoBrepObject)
PF_HOST_OBJECT_CONSTRUCTORS(CRhinoMeshObject)
PF_HOST_OBJECT_CONSTRUCTORS(CRhinoTextDot)
PF_HOST_OBJECT_CONSTRUCTORS(CRhinoInstanceObject)

#define PF_HOST_ANNOTATION_CONSTRUCTORS(cls)                                                     \
  cls::cls() = default;                                                                          \
  cls::cls(const ON_3dmObjectAttributes& p_attributes) : CRhinoAnnotationObject(p_attributes) {} \
  cls::cls(const cls& p_other) : CRhinoAnnotationObject(p_other) {}

PF_HOST_ANNOTATION_CONSTRUCTORS(CRhinoText)
PF_HOST_ANNOTATION_CONSTRUCTORS(CRhinoAnnotationLeader)

bool CRhinoAnnotationObject::SetString(const wchar_t* p_text) {
  if (!p_text) return false;
  // Text must be a single line. "A\nB" is refused here, before any geometry is created, so the
  // object is unchanged.
  for (const wchar_t* l_c = p_text; *l_c; ++l_c)
    if (*l_c == L'\n' || *l_c == L'\r') return false;
  // An object still without geometry first gets an empty one of its kind, so text can be set
  // before a text entity or leader has been supplied.
  if (!MutableGeometry()) {
    if (CRhinoAnnotationLeader::Cast(this))
      SetGeometry(new ON_Leader2());
    else if (CRhinoText::Cast(this))
      SetGeometry(new ON_TextEntity2());
  }
  // The geometry's type decides here, not the object's. Geometry that is neither leader nor text
  // is left alone and the call fails.
  if (ON_Leader2* l_leader = ON_Leader2::Cast(MutableGeometry()))
    l_leader->SetTextValue(p_text);
  else if (ON_TextEntity2* l_text = ON_TextEntity2::Cast(MutableGeometry()))
    l_text->SetTextValue(p_text);
  else
    return false;
  return true;
}

// Without annotation geometry the result is an empty string rather than null. Otherwise the text
// belongs to the geometry, so copy it before changing either.
const wchar_t* CRhinoAnnotationObject::String() const {
  if (const ON_Leader2* l_leader = ON_Leader2::Cast(Geometry())) return l_leader->TextValue();
  if (const ON_TextEntity2* l_text = ON_TextEntity2::Cast(Geometry())) return l_text->TextValue();
  return L"";
}

const wchar_t* CRhinoText::ShortDescription(bool p_plural) const {
  return p_plural ? L"texts" : L"text";
}

const ON_TextEntity2* CRhinoText::TextEntity() const { return ON_TextEntity2::Cast(Geometry()); }

void CRhinoText::SetTextEntity(const ON_TextEntity2& p_text) { SetGeometry(p_text.Duplicate()); }

const wchar_t* CRhinoAnnotationLeader::ShortDescription(bool p_plural) const {
  return p_plural ? L"leaders" : L"leader";
}

const ON_Leader2* CRhinoAnnotationLeader::Leader() const { return ON_Leader2::Cast(Geometry()); }

// Replaces the leader but keeps the present text when the new leader has none: over "A", an empty
// leader still reads "A", while one with "B" reads "B".
void CRhinoAnnotationLeader::SetLeader(const ON_Leader2& p_leader) {
  // Must be a copy, because SetGeometry() below releases the geometry that String() points into.
  ON_wString l_text = String();
  ON_Leader2* l_copy = p_leader.Duplicate();
  if (l_copy->m_text.Length() == 0) l_copy->m_text = l_text;
  SetGeometry(l_copy);
}

const wchar_t* CRhinoPointObject::ShortDescription(bool p_plural) const {
  return p_plural ? L"points" : L"point";
}

// Without point geometry the reference is to a shared default point, so a caller cannot tell that
// case from the reference alone.
const ON_Point& CRhinoPointObject::Point() const {
  static const ON_Point l_unset;
  const ON_Point* l_point = ON_Point::Cast(Geometry());
  return l_point ? *l_point : l_unset;
}

// Moves an existing point in place, so whatever else is attached to that geometry stays; the
// ON_Point overload replaces the geometry whole.
void CRhinoPointObject::SetPoint(const ON_3dPoint& p_point) {
  if (ON_Point* l_point = ON_Point::Cast(MutableGeometry()))
    l_point->point = p_point;
  else
    SetGeometry(new ON_Point(p_point));
}

void CRhinoPointObject::SetPoint(const ON_Point& p_point) { SetGeometry(p_point.Duplicate()); }

const wchar_t* CRhinoCurveObject::ShortDescription(bool p_plural) const {
  return p_plural ? L"curves" : L"curve";
}

const ON_Curve* CRhinoCurveObject::Curve() const { return ON_Curve::Cast(Geometry()); }

// The pointer overload adopts a heap object, which the caller must not delete; the reference
// overload stores a duplicate and leaves the argument with the caller. The brep and mesh setters
// follow the same rule.
void CRhinoCurveObject::SetCurve(ON_Curve* p_curve) { SetGeometry(p_curve); }

void CRhinoCurveObject::SetCurve(const ON_Curve& p_curve) { SetGeometry(p_curve.Duplicate()); }

const wchar_t* CRhinoBrepObject::ShortDescription(bool p_plural) const {
  return p_plural ? L"polysurfaces" : L"polysurface";
}

const ON_Brep* CRhinoBrepObject::Brep() const { return ON_Brep::Cast(Geometry()); }

void CRhinoBrepObject::SetBrep(ON_Brep* p_brep) { SetGeometry(p_brep); }

void CRhinoBrepObject::SetBrep(const ON_Brep& p_brep) { SetGeometry(p_brep.Duplicate()); }

const wchar_t* CRhinoMeshObject::ShortDescription(bool p_plural) const {
  return p_plural ? L"meshes" : L"mesh";
}

const ON_Mesh* CRhinoMeshObject::Mesh() const { return ON_Mesh::Cast(Geometry()); }

void CRhinoMeshObject::SetMesh(ON_Mesh* p_mesh) { SetGeometry(p_mesh); }

void CRhinoMeshObject::SetMesh(const ON_Mesh& p_mesh) { SetGeometry(p_mesh.Duplicate()); }

const wchar_t* CRhinoTextDot::ShortDescription(bool p_plural) const {
  return p_plural ? L"text dots" : L"text dot";
}

// Falls back to a shared empty dot, which lets Point() and TextString() work without a null test.
const ON_TextDot& CRhinoTextDot::TextDot() const {
  static const ON_TextDot l_empty;
  const ON_TextDot* l_dot = ON_TextDot::Cast(Geometry());
  return l_dot ? *l_dot : l_empty;
}

ON_3dPoint CRhinoTextDot::Point() const { return TextDot().Point(); }

void CRhinoTextDot::SetPoint(const ON_3dPoint& p_point) {
  // Missing geometry, or geometry of another type, is replaced by an empty dot, so the cast on the
  // next line cannot give null. An existing dot is kept, and its text with it.
  if (!ON_TextDot::Cast(MutableGeometry())) SetGeometry(new ON_TextDot());
  ON_TextDot::Cast(MutableGeometry())->SetPoint(p_point);
}

const wchar_t* CRhinoTextDot::TextString() const { return TextDot().TextString(); }

void CRhinoTextDot::SetTextString(const wchar_t* p_text) {
  // The same preparation as in SetPoint(), so position and text can be set in either order without
  // one erasing the other.
  if (!ON_TextDot::Cast(MutableGeometry())) SetGeometry(new ON_TextDot());
  ON_TextDot::Cast(MutableGeometry())->SetTextString(p_text);
}

const wchar_t* CRhinoInstanceObject::ShortDescription(bool p_plural) const {
  return p_plural ? L"block instances" : L"block instance";
}

// An object without a reference yields a shared default one, which InstanceXform() then reads.
const ON_InstanceRef& CRhinoInstanceObject::InstanceRef() const {
  static const ON_InstanceRef l_empty;
  const ON_InstanceRef* l_ref = ON_InstanceRef::Cast(Geometry());
  return l_ref ? *l_ref : l_empty;
}

ON_Xform CRhinoInstanceObject::InstanceXform() const { return InstanceRef().m_xform; }

// p_definitionBox is in the definition's own coordinates and is stored transformed. A box from 0
// to 1 in x, with a translation of 10 in x, is stored as 10 to 11.
void CRhinoInstanceObject::SetInstanceRef(const ON_UUID& p_definitionId, const ON_Xform& p_xform,
                                          const ON_BoundingBox& p_definitionBox) {
  auto* l_ref = new ON_InstanceRef();
  l_ref->m_instance_definition_uuid = p_definitionId;
  l_ref->m_xform = p_xform;
  l_ref->m_bbox = p_definitionBox;
  // An invalid box has no meaningful corners to transform and is stored as given.
  if (l_ref->m_bbox.IsValid()) l_ref->m_bbox.Transform(p_xform);
  SetGeometry(l_ref);
}
