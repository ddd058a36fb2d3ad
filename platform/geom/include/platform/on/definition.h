#pragma once
// Block definitions and their placed references.
#include <platform/on/array.h>
#include <platform/on/geometry.h>
#include <platform/on/string.h>
#include <platform/on/units.h>
#include <platform/on/uuid.h>

class ON_InstanceDefinition : public ON_Object {
  ON_OBJECT_DECLARE(ON_InstanceDefinition);

 public:
  enum IDEF_UPDATE_TYPE {
    static_def = 0,
    embedded_def = 1,
    linked_and_embedded_def = 2,
    linked_def = 3,
  };

  ON_UUID m_uuid = ON_nil_uuid;
  ON_wString m_name;
  ON_wString m_description;
  // Ids of the definition's objects, in order.
  ON_SimpleArray<ON_UUID> m_object_uuid;
  ON_UnitSystem m_us;
  IDEF_UPDATE_TYPE m_idef_update_type = static_def;
  ON_wString m_source_archive;
  // Box of the definition geometry, in definition coordinates.
  ON_BoundingBox m_bbox;

  ON_InstanceDefinition() = default;

  const wchar_t* Name() const { return static_cast<const wchar_t*>(m_name); }
  void SetName(const wchar_t* p_name) { m_name = p_name ? p_name : L""; }
  const wchar_t* Description() const { return static_cast<const wchar_t*>(m_description); }
  void SetDescription(const wchar_t* p_text) { m_description = p_text ? p_text : L""; }
  const ON_UUID& Uuid() const { return m_uuid; }
  void SetUuid(const ON_UUID& p_id) { m_uuid = p_id; }
  const ON_UnitSystem& UnitSystem() const { return m_us; }
  void SetUnitSystem(const ON_UnitSystem& p_units) { m_us = p_units; }
  ON_BoundingBox BoundingBox() const { return m_bbox; }
  void SetBoundingBox(const ON_BoundingBox& p_box) { m_bbox = p_box; }
};

// A placed reference of a definition: the definition's id and the transform placing it.
class ON_InstanceRef : public ON_Geometry {
  ON_OBJECT_DECLARE(ON_InstanceRef);

 public:
  ON_UUID m_instance_definition_uuid = ON_nil_uuid;
  ON_Xform m_xform;
  // The box of the placed geometry (world coordinates).
  ON_BoundingBox m_bbox;

  ON_InstanceRef() = default;

  bool IsValid() const;
  ON_BoundingBox BoundingBox() const override { return m_bbox; }

 protected:
  // Composes the transform; the box becomes the box of the transformed old box's corners.
  bool TransformGeometry(const ON_Xform& p_xform) override;
};
