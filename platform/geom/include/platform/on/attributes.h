/*
 * Packs colours into one 32-bit integer and holds the display, plotting and grouping state
 * attached to a model object. Values and their sources are stored separately: a setter for a
 * source changes only that source and leaves the matching colour, index or weight as it was.
 * Visibility combines a public flag with the private mode, so both have to be considered when
 * showing or hiding an object. Group membership is an ordered list of int that the group methods
 * and direct users of the public array share.
 */
#pragma once
// Colours and the attributes of model objects: UUID, name, layer, mode, colour and its source,
// the other sources, groups. User strings live on ON_Object.
#include <platform/on/array.h>
#include <platform/on/object.h>
#include <platform/on/objectkinds.h>
#include <platform/on/string.h>
#include <platform/on/uuid.h>

// An RGB colour with alpha, packed 0xAABBGGRR (red in the low byte).
class ON_Color {
 public:
  constexpr ON_Color() = default;
  constexpr explicit ON_Color(unsigned int p_abgr) : a_value(p_abgr) {}
  // Each channel keeps only its low 8 bits, so 256 becomes 0 and -1 becomes 255 instead of
  // spilling into a neighbour. For example, (255, 128, 0) gives 0xFF | 0x8000 = 0x000080FF with
  // alpha 0. The casts to unsigned come before the shifts so that an alpha of 128 or more does not
  // reach the sign bit of an int.
  constexpr ON_Color(int p_red, int p_green, int p_blue, int p_alpha = 0)
      : a_value((static_cast<unsigned int>(p_red) & 0xFFu) |
                ((static_cast<unsigned int>(p_green) & 0xFFu) << 8) |
                ((static_cast<unsigned int>(p_blue) & 0xFFu) << 16) |
                ((static_cast<unsigned int>(p_alpha) & 0xFFu) << 24)) {}

  // Implicit, so two colours compare with == as packed integers, alpha included; the way back from
  // an integer is explicit.
  constexpr operator unsigned int() const { return a_value; }
  constexpr int Red() const { return static_cast<int>(a_value & 0xFFu); }
  constexpr int Green() const { return static_cast<int>((a_value >> 8) & 0xFFu); }
  constexpr int Blue() const { return static_cast<int>((a_value >> 16) & 0xFFu); }
  constexpr int Alpha() const { return static_cast<int>((a_value >> 24) & 0xFFu); }
  // Replaces the whole value, so alpha returns to 0 through the constructor's default argument.
  void SetRGB(int p_red, int p_green, int p_blue) { *this = ON_Color(p_red, p_green, p_blue); }

 private:
  unsigned int a_value = 0;
};

class ON_3dmObjectAttributes : public ON_Object {
  ON_OBJECT_DECLARE(ON_3dmObjectAttributes);

 public:
  ON_UUID m_uuid = ON_nil_uuid;
  ON_wString m_name;
  int m_layer_index = 0;
  int m_linetype_index = -1;
  int m_material_index = -1;
  ON_Color m_color;
  ON_Color m_plot_color;
  double m_plot_weight_mm = 0.0;
  bool m_bVisible = true;

  ON_3dmObjectAttributes() = default;
  // Memberwise copy: the group list is duplicated, so later changes to one object's groups do not
  // affect the other.
  ON_3dmObjectAttributes(const ON_3dmObjectAttributes&) = default;
  ON_3dmObjectAttributes& operator=(const ON_3dmObjectAttributes&) = default;
  ~ON_3dmObjectAttributes() override = default;

  // Back to the defaults (user strings and user data kept).
  void Default();

  ON_ObjectKinds::object_mode Mode() const { return a_mode; }
  void SetMode(ON_ObjectKinds::object_mode p_mode) { a_mode = p_mode; }
  // Both conditions must hold: after SetVisible(true) an object whose mode is hidden_object still
  // reports false, until SetMode changes the mode.
  bool IsVisible() const { return m_bVisible && a_mode != ON_ObjectKinds::hidden_object; }
  void SetVisible(bool p_visible) { m_bVisible = p_visible; }

  ON_ObjectKinds::object_color_source ColorSource() const { return a_colorSource; }
  void SetColorSource(ON_ObjectKinds::object_color_source p_source) { a_colorSource = p_source; }
  ON_ObjectKinds::object_linetype_source LinetypeSource() const { return a_linetypeSource; }
  void SetLinetypeSource(ON_ObjectKinds::object_linetype_source p_source) {
    a_linetypeSource = p_source;
  }
  ON_ObjectKinds::object_material_source MaterialSource() const { return a_materialSource; }
  void SetMaterialSource(ON_ObjectKinds::object_material_source p_source) {
    a_materialSource = p_source;
  }
  ON_ObjectKinds::plot_color_source PlotColorSource() const { return a_plotColorSource; }
  void SetPlotColorSource(ON_ObjectKinds::plot_color_source p_source) {
    a_plotColorSource = p_source;
  }
  ON_ObjectKinds::plot_weight_source PlotWeightSource() const { return a_plotWeightSource; }
  void SetPlotWeightSource(ON_ObjectKinds::plot_weight_source p_source) {
    a_plotWeightSource = p_source;
  }

  // Groups, in the order they were added.
  int GroupCount() const { return m_group.Count(); }
  // Null when there are no groups. The pointer refers to m_group's own storage, so use it before
  // groups are added or removed.
  const int* GroupList() const { return m_group.Array(); }
  int GetGroupList(ON_SimpleArray<int>& p_groups) const;
  int TopGroup() const;
  bool IsInGroup(int p_group) const;
  void AddToGroup(int p_group);
  void RemoveFromGroup(int p_group);
  void RemoveFromAllGroups();

  // Every field above compared (user strings and user data are not).
  bool IsEqualTo(const ON_3dmObjectAttributes& p_other) const;

  ON_SimpleArray<int> m_group;

 private:
  // A new object is in normal mode and takes its colour, linetype, material and plot settings from
  // its layer.
  ON_ObjectKinds::object_mode a_mode = ON_ObjectKinds::normal_object;
  ON_ObjectKinds::object_color_source a_colorSource = ON_ObjectKinds::color_from_layer;
  ON_ObjectKinds::object_linetype_source a_linetypeSource = ON_ObjectKinds::linetype_from_layer;
  ON_ObjectKinds::object_material_source a_materialSource = ON_ObjectKinds::material_from_layer;
  ON_ObjectKinds::plot_color_source a_plotColorSource = ON_ObjectKinds::plot_color_from_layer;
  ON_ObjectKinds::plot_weight_source a_plotWeightSource = ON_ObjectKinds::plot_weight_from_layer;
};
