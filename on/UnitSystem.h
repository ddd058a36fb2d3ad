#pragma once
// Equality of two unit systems: the same object, or the same unit and the same custom-unit
// scale. The custom unit's name is not compared.

#include <platform/on/units.h>

bool operator==(ON_UnitSystem const& p_a, ON_UnitSystem const& p_b);
bool operator!=(ON_UnitSystem const& p_a, ON_UnitSystem const& p_b);
