/*
 * Compares unit systems by unit and custom scale, with a shortcut when both are the same object.
 */
#include "on/UnitSystem.h"

bool operator==(ON_UnitSystem const& p_a, ON_UnitSystem const& p_b) {
  if (&p_a == &p_b) return true;
  return p_a.m_unit_system == p_b.m_unit_system &&
         p_a.m_custom_unit_scale == p_b.m_custom_unit_scale;
}

bool operator!=(ON_UnitSystem const& p_a, ON_UnitSystem const& p_b) { return !(p_a == p_b); }
