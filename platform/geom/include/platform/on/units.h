#pragma once
// Unit systems of lengths, their scales, and the model's units and tolerances.
//
// Scales are exact where the units allow: metric units are powers of ten of the metre, the US
// units are exact multiples of the inch (0.0254 m), and each scale is one correctly rounded
// division of exact numbers, so mm -> m is exactly 0.001 and inch -> mm exactly 25.4.
#include <platform/on/base.h>
#include <platform/on/objectkinds.h>
#include <platform/on/string.h>

// The library's enums: unit systems and archive modes here, the object kinds, modes and
// attribute sources from ON_ObjectKinds (ON::point_object, ON::normal_object...).
class ON : public ON_ObjectKinds {
 public:
  // The coordinate systems of a viewport's transforms.
  enum coordinate_system : unsigned int {
    world_cs = 0,
    screen_cs = 3,
  };
  // The numbering is stored in files: never renumber.
  enum unit_system : unsigned int {
    no_unit_system = 0,
    microns = 1,
    millimeters = 2,
    centimeters = 3,
    meters = 4,
    kilometers = 5,
    microinches = 6,
    mils = 7,
    inches = 8,
    feet = 9,
    miles = 10,
    custom_unit_system = 11,
    angstroms = 12,
    nanometers = 13,
    decimeters = 14,
    dekameters = 15,
    hectometers = 16,
    megameters = 17,
    gigameters = 18,
    yards = 19,
    printer_point = 20,
    printer_pica = 21,
    nautical_mile = 22,
    astronomical = 23,
    lightyears = 24,
    parsecs = 25
  };

  // The unit system of a stored number; no_unit_system for a number outside 0..25.
  static unit_system UnitSystem(int p_value);
  // True for 0..25.
  static bool IsUnitSystem(int p_value);
  // Metres per unit; 0 for no_unit_system and custom_unit_system.
  static double UnitSystemMetres(unit_system p_unit);
  // The plural English name ("Millimeters", "Feet", "Printer points"...), "None" and "Custom"
  // for 0 and 11.
  static const wchar_t* UnitSystemName(unit_system p_unit);

  enum archive_mode : unsigned int {
    unknown_archive_mode = 0,
    read = 1,
    write = 2,
    readwrite = 3,
    read3dm = 4,
    write3dm = 5
  };
};

// A unit system: a unit, and for custom_unit_system the number of custom units per metre and
// the custom unit's name. No operator== here: its meaning belongs to the callers.
class ON_UnitSystem {
 public:
  ON::unit_system m_unit_system = ON::millimeters;
  // Custom units per metre (used only by custom_unit_system).
  double m_custom_unit_scale = 1.0;
  ON_wString m_custom_unit_name;

  ON_UnitSystem() = default;
  ON_UnitSystem(ON::unit_system p_unit);

  // Sets the unit; a custom unit keeps its scale and name, other units reset them (1, empty).
  void SetUnitSystem(ON::unit_system p_unit);
  ON::unit_system UnitSystem() const { return m_unit_system; }
  // False (and nothing changed) for a scale that is not a positive number.
  bool SetCustomUnitSystem(const wchar_t* p_name, double p_units_per_metre);
  // Units per metre: 1000 for millimetres, the custom scale for a custom unit, 1 for none.
  double UnitsPerMetre() const;
};

// The factor that turns lengths in p_from into lengths in p_to. 1 when either side is
// no_unit_system; a custom unit uses its scale (the unit-system form), or counts as the metre
// (the enumeration form).
double ON_UnitScale(ON::unit_system p_from, ON::unit_system p_to);
double ON_UnitScale(const ON_UnitSystem& p_from, const ON_UnitSystem& p_to);
double ON_UnitScale(ON::unit_system p_from, const ON_UnitSystem& p_to);
double ON_UnitScale(const ON_UnitSystem& p_from, ON::unit_system p_to);

// The model's unit system and tolerances. Tolerances are in model units; angles in radians.
class ON_3dmUnitsAndTolerances {
 public:
  ON_UnitSystem m_unit_system;
  double m_absolute_tolerance = 0.001;
  double m_angle_tolerance = ON_PI / 180.0;
  double m_relative_tolerance = 0.01;

  ON_3dmUnitsAndTolerances() = default;
  // Back to millimetres, 0.001, 1 degree, 1%.
  void Default() { *this = ON_3dmUnitsAndTolerances(); }
};
