#pragma once
// Layer settings: name, id, parent id, colour, linetype, visibility and locking.
#include <platform/on/attributes.h>
#include <platform/on/object.h>
#include <platform/on/string.h>
#include <platform/on/uuid.h>

class ON_Layer : public ON_Object {
  ON_OBJECT_DECLARE(ON_Layer);

 public:
  ON_wString m_name;
  int m_layer_index = -1;
  ON_UUID m_layer_id = ON_nil_uuid;
  ON_UUID m_parent_layer_id = ON_nil_uuid;
  ON_Color m_color;
  ON_Color m_plot_color;
  int m_linetype_index = -1;
  bool m_bVisible = true;
  bool m_bLocked = false;

  ON_Layer() = default;
  ON_Layer(const ON_Layer&) = default;
  ON_Layer& operator=(const ON_Layer&) = default;
  ~ON_Layer() override = default;

  // Back to the defaults (user strings and user data kept).
  void Default();

  // False, leaving the name unchanged, for a name that is not valid (IsValidLayerName).
  bool SetLayerName(const wchar_t* p_name);
  const ON_wString& LayerName() const { return m_name; }
  // Not empty, no leading or trailing blank, no control character.
  static bool IsValidLayerName(const wchar_t* p_name);

  int LayerIndex() const { return m_layer_index; }
  void SetLayerIndex(int p_index) { m_layer_index = p_index; }
  const ON_UUID& Id() const { return m_layer_id; }
  const ON_UUID& ParentLayerId() const { return m_parent_layer_id; }
  void SetParentLayerId(const ON_UUID& p_id) { m_parent_layer_id = p_id; }
  ON_Color Color() const { return m_color; }
  void SetColor(ON_Color p_color) { m_color = p_color; }
  int LinetypeIndex() const { return m_linetype_index; }
  void SetLinetypeIndex(int p_index) { m_linetype_index = p_index; }
  bool IsVisible() const { return m_bVisible; }
  void SetVisible(bool p_visible) { m_bVisible = p_visible; }
  bool IsLocked() const { return m_bLocked; }
  void SetLocked(bool p_locked) { m_bLocked = p_locked; }

  // Every field above compared.
  bool IsEqualTo(const ON_Layer& p_other) const;
};
