#pragma once
// Kinds, modes and attribute sources of model objects. The values are stored in files: never
// renumber. The ON class (units.h) derives from this struct, so ON::point_object and
// ON_ObjectKinds::point_object name the same value.

struct ON_ObjectKinds {
  // Kinds of model geometry, as bits for filters.
  enum object_type {
    unknown_object_type = 0,
    point_object = 1,
    curve_object = 4,
    surface_object = 8,
    brep_object = 16,
    mesh_object = 32,
    annotation_object = 512,
    instance_reference = 4096,
    text_dot_object = 8192,
    any_object = 0xFFFFFFFF,
  };

  enum object_mode {
    normal_object = 0,
    hidden_object = 1,
    locked_object = 2,
    idef_object = 3,
  };

  enum object_color_source {
    color_from_layer = 0,
    color_from_object = 1,
    color_from_material = 2,
    color_from_parent = 3,
  };

  enum object_linetype_source {
    linetype_from_layer = 0,
    linetype_from_object = 1,
    linetype_from_parent = 3,
  };

  enum object_material_source {
    material_from_layer = 0,
    material_from_object = 1,
    material_from_parent = 3,
  };

  enum plot_color_source {
    plot_color_from_layer = 0,
    plot_color_from_object = 1,
    plot_color_from_display = 2,
    plot_color_from_parent = 3,
  };

  enum plot_weight_source {
    plot_weight_from_layer = 0,
    plot_weight_from_object = 1,
    plot_weight_from_parent = 3,
  };
};
