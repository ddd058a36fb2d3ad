#pragma once
// Document objects: attributes, geometry and state of everything a document holds.
//
// An object owns its geometry (and through it the geometry's user data) and its attributes.
// Until it is added to a document it belongs to its creator; once added, the document owns it
// for the rest of the document's life. Deleted and replaced objects stay alive and readable
// (IsDeleted() true) until the document closes, so callers may keep pointers to them for as
// long as the document lives.
#include <platform/on.h>

#include <memory>

class CRhinoDoc;
class CRhinoLayer;
class CRhinoInstanceDefinition;

namespace pf {
struct DocAccess;
}

// The attributes of a document object.
class CRhinoObjectAttributes : public ON_3dmObjectAttributes {
 public:
  CRhinoObjectAttributes() = default;
  CRhinoObjectAttributes(const ON_3dmObjectAttributes& p_attributes);
  CRhinoObjectAttributes& operator=(const ON_3dmObjectAttributes& p_attributes);
};

// Duplicate() (from the class record) copies attributes (UUID too), geometry, and the
// geometry's user data whose copy count is positive, in order. The copy is unselected, in no
// document, not deleted; the caller owns it.
class CRhinoObject : public ON_Object {
  ON_OBJECT_DECLARE(CRhinoObject);

 public:
  ~CRhinoObject() override;

  // Identity.
  // The document the object was added to; null before.
  CRhinoDoc* Document() const { return a_doc; }
  // 0 before the object is added; unique within its document, from 1 in order of addition.
  unsigned int RuntimeSerialNumber() const { return a_serial; }
  // The attributes' UUID.
  const ON_UUID& ModelObjectId() const;
  virtual ON_ObjectKinds::object_type ObjectType() const = 0;
  // A short English name of the kind: "point", "curve", "brep", "mesh", "instance", "dot".
  virtual const wchar_t* ShortDescription(bool p_plural = false) const = 0;

  // Geometry; null only for an object that was never given any.
  const ON_Geometry* Geometry() const { return a_geometry.get(); }
  // Box of the geometry (empty without geometry).
  virtual ON_BoundingBox BoundingBox() const;

  // Attributes.
  const CRhinoObjectAttributes& Attributes() const { return a_attributes; }
  // Outside a document: sets the attributes and returns true. In a document: false for an
  // invalid or deleted layer, or a deleted object; otherwise the change is journaled (when
  // p_enableUndo and recording is active) and OnModifyObjectAttributes fires. p_quiet only
  // skips the redraw.
  bool ModifyAttributes(const ON_3dmObjectAttributes& p_attributes, bool p_enableUndo = true,
                        bool p_quiet = false);
  // The layer the attributes name, in the object's document (the default layer of the
  // document, or a process-wide default layer outside any document, when the index is bad).
  const CRhinoLayer& ObjectLayer() const;

  // State.
  bool IsDeleted() const { return a_deleted; }
  bool IsNormal() const;
  bool IsLocked() const;
  bool IsHidden() const;
  // Live, not hidden, on a visible layer.
  bool IsVisible() const;
  bool IsReference() const { return a_reference; }
  bool IsInstanceDefinitionGeometry() const { return a_idefGeometry; }

  // Selection. Select returns the selection state afterwards: 0 unselected, 1 selected,
  // 2 persistently selected. Deleted objects, and objects outside a document, stay unselected;
  // hidden or locked objects too unless the matching p_ignore flags are given.
  int Select(bool p_select = true, bool p_syncHighlight = true, bool p_persistent = true,
             bool p_ignoreGripsState = false, bool p_ignoreLayerLocking = false,
             bool p_ignoreLayerVisibility = false) const;
  int IsSelected(bool p_checkSubObjects = false) const;
  bool IsSelectable(bool p_ignoreSelectionState = false, bool p_ignoreGripsState = false,
                    bool p_ignoreLayerLocking = false, bool p_ignoreLayerVisibility = false) const;

  // Grips (control points shown for editing).
  int GripsOn() const { return a_grips ? 1 : 0; }
  bool EnableGrips(bool p_enable);

  // User data of the geometry, found by user-data UUID (null when absent or without geometry).
  ON_UserData* GetGeometryUserData(const ON_UUID& p_userDataUuid) const;
  // False without geometry, for a null data or one already owned.
  bool AttachGeometryUserData(ON_UserData* p_userData);
  // Detaches and destroys; false when absent.
  bool DeleteGeometryUserData(const ON_UUID& p_userDataUuid);

 protected:
  CRhinoObject();
  CRhinoObject(const ON_3dmObjectAttributes& p_attributes);
  // Copies geometry (ON_Geometry::Duplicate) and attributes; no document, serial or state.
  CRhinoObject(const CRhinoObject& p_other);
  CRhinoObject& operator=(const CRhinoObject&) = delete;

  // Takes ownership; the old geometry is destroyed.
  void SetGeometry(ON_Geometry* p_geometry);
  ON_Geometry* MutableGeometry() { return a_geometry.get(); }

 private:
  friend struct pf::DocAccess;

  std::unique_ptr<ON_Geometry> a_geometry;
  CRhinoObjectAttributes a_attributes;
  CRhinoDoc* a_doc = nullptr;
  unsigned int a_serial = 0;
  int a_slot = -1;
  bool a_deleted = false;
  bool a_reference = false;
  bool a_idefGeometry = false;
  bool a_grips = false;
  mutable int a_selected = 0;
};

// A reference to an object for the document calls.
class CRhinoObjRef {
 public:
  CRhinoObjRef() = default;
  CRhinoObjRef(const CRhinoObject* p_object) : a_object(p_object) {}

  const CRhinoObject* Object() const { return a_object; }
  const ON_Geometry* Geometry() const { return a_object ? a_object->Geometry() : nullptr; }
  const ON_Curve* Curve() const;
  const ON_Brep* Brep() const;
  const ON_Point* Point() const;
  // The object's UUID (nil without object).
  ON_UUID ObjectUuid() const;

 private:
  const CRhinoObject* a_object = nullptr;
};

class CRhinoPointObject : public CRhinoObject {
  ON_OBJECT_DECLARE(CRhinoPointObject);

 public:
  CRhinoPointObject();
  CRhinoPointObject(const ON_3dmObjectAttributes& p_attributes);
  CRhinoPointObject(const CRhinoPointObject& p_other);

  ON_ObjectKinds::object_type ObjectType() const override { return ON_ObjectKinds::point_object; }
  const wchar_t* ShortDescription(bool p_plural = false) const override;

  const ON_Point& Point() const;
  void SetPoint(const ON_3dPoint& p_point);
  void SetPoint(const ON_Point& p_point);
};

class CRhinoCurveObject : public CRhinoObject {
  ON_OBJECT_DECLARE(CRhinoCurveObject);

 public:
  CRhinoCurveObject();
  CRhinoCurveObject(const ON_3dmObjectAttributes& p_attributes);
  CRhinoCurveObject(const CRhinoCurveObject& p_other);

  ON_ObjectKinds::object_type ObjectType() const override { return ON_ObjectKinds::curve_object; }
  const wchar_t* ShortDescription(bool p_plural = false) const override;

  // Null before a curve is set.
  const ON_Curve* Curve() const;
  // Takes ownership.
  void SetCurve(ON_Curve* p_curve);
  // Stores a copy.
  void SetCurve(const ON_Curve& p_curve);
};

class CRhinoBrepObject : public CRhinoObject {
  ON_OBJECT_DECLARE(CRhinoBrepObject);

 public:
  CRhinoBrepObject();
  CRhinoBrepObject(const ON_3dmObjectAttributes& p_attributes);
  CRhinoBrepObject(const CRhinoBrepObject& p_other);

  ON_ObjectKinds::object_type ObjectType() const override { return ON_ObjectKinds::brep_object; }
  const wchar_t* ShortDescription(bool p_plural = false) const override;

  const ON_Brep* Brep() const;
  void SetBrep(ON_Brep* p_brep);
  void SetBrep(const ON_Brep& p_brep);
};

class CRhinoMeshObject : public CRhinoObject {
  ON_OBJECT_DECLARE(CRhinoMeshObject);

 public:
  CRhinoMeshObject();
  CRhinoMeshObject(const ON_3dmObjectAttributes& p_attributes);
  CRhinoMeshObject(const CRhinoMeshObject& p_other);

  ON_ObjectKinds::object_type ObjectType() const override { return ON_ObjectKinds::mesh_object; }
  const wchar_t* ShortDescription(bool p_plural = false) const override;

  const ON_Mesh* Mesh() const;
  void SetMesh(ON_Mesh* p_mesh);
  void SetMesh(const ON_Mesh& p_mesh);
};

// A text dot: a text shown at a point.
class CRhinoTextDot : public CRhinoObject {
  ON_OBJECT_DECLARE(CRhinoTextDot);

 public:
  CRhinoTextDot();
  CRhinoTextDot(const ON_3dmObjectAttributes& p_attributes);
  CRhinoTextDot(const CRhinoTextDot& p_other);

  ON_ObjectKinds::object_type ObjectType() const override {
    return ON_ObjectKinds::text_dot_object;
  }
  const wchar_t* ShortDescription(bool p_plural = false) const override;

  const ON_TextDot& TextDot() const;
  ON_3dPoint Point() const;
  void SetPoint(const ON_3dPoint& p_point);
  const wchar_t* TextString() const;
  void SetTextString(const wchar_t* p_text);
};

// Annotations with a text: texts and leaders. The text lives in the geometry.
class CRhinoAnnotationObject : public CRhinoObject {
  ON_OBJECT_DECLARE(CRhinoAnnotationObject);

 public:
  ON_ObjectKinds::object_type ObjectType() const override {
    return ON_ObjectKinds::annotation_object;
  }
  // False, unchanged, for a null text or one with a line end.
  bool SetString(const wchar_t* p_text);
  const wchar_t* String() const;

 protected:
  CRhinoAnnotationObject() = default;
  CRhinoAnnotationObject(const ON_3dmObjectAttributes& p_attributes) : CRhinoObject(p_attributes) {}
  CRhinoAnnotationObject(const CRhinoAnnotationObject& p_other) = default;
};

class CRhinoText : public CRhinoAnnotationObject {
  ON_OBJECT_DECLARE(CRhinoText);

 public:
  CRhinoText();
  CRhinoText(const ON_3dmObjectAttributes& p_attributes);
  CRhinoText(const CRhinoText& p_other);

  const wchar_t* ShortDescription(bool p_plural = false) const override;
  const ON_TextEntity2* TextEntity() const;
  // Stores a copy.
  void SetTextEntity(const ON_TextEntity2& p_text);
};

class CRhinoAnnotationLeader : public CRhinoAnnotationObject {
  ON_OBJECT_DECLARE(CRhinoAnnotationLeader);

 public:
  CRhinoAnnotationLeader();
  CRhinoAnnotationLeader(const ON_3dmObjectAttributes& p_attributes);
  CRhinoAnnotationLeader(const CRhinoAnnotationLeader& p_other);

  const wchar_t* ShortDescription(bool p_plural = false) const override;
  const ON_Leader2* Leader() const;
  // Stores a copy (the text set before is kept when the copy has none).
  void SetLeader(const ON_Leader2& p_leader);
};

// A placed instance of a block definition: the definition's id and the placing transform.
class CRhinoInstanceObject : public CRhinoObject {
  ON_OBJECT_DECLARE(CRhinoInstanceObject);

 public:
  CRhinoInstanceObject();
  CRhinoInstanceObject(const ON_3dmObjectAttributes& p_attributes);
  CRhinoInstanceObject(const CRhinoInstanceObject& p_other);

  ON_ObjectKinds::object_type ObjectType() const override {
    return ON_ObjectKinds::instance_reference;
  }
  const wchar_t* ShortDescription(bool p_plural = false) const override;

  const ON_InstanceRef& InstanceRef() const;
  // The box of the definition objects as placed (the stored box outside a document).
  ON_BoundingBox BoundingBox() const override;
  // The definition, looked up in the object's document by id; null outside a document or when
  // the definition is missing.
  const CRhinoInstanceDefinition* InstanceDefinition() const;
  ON_Xform InstanceXform() const;
  // Sets the definition id, the transform and the box of the definition geometry (in
  // definition coordinates).
  void SetInstanceRef(const ON_UUID& p_definitionId, const ON_Xform& p_xform,
                      const ON_BoundingBox& p_definitionBox);
};
