/*
 * Converts between length units with a table that holds unit sizes as integers and powers of ten.
 * A conversion between two table units becomes one division, which keeps rounding low. A custom
 * unit carries its own scale in units per metre, and conversions with it go through metres. The
 * none unit converts with factor 1 instead of failing.
 */
#include <platform/on/units.h>

#include <cstdint>

namespace {
// One unit = (num / den) * 10^exp metres, with num and den exact integers.
struct UnitLength {
  // For inches, 254 / 1 * 10^-4 gives 0.0254 metres.
  std::uint64_t num;
  std::uint64_t den;
  int exp;
  const wchar_t* name;
};

// Indexed by ON::unit_system. den 0: no length (none, custom).
const UnitLength g_units[26] = {
    {0, 0, 0, L"None"},
    {1, 1, -6, L"Microns"},
    {1, 1, -3, L"Millimeters"},
    {1, 1, -2, L"Centimeters"},
    {1, 1, 0, L"Meters"},
    {1, 1, 3, L"Kilometers"},
    {254, 1, -10, L"Microinches"},
    {254, 1, -7, L"Mils"},
    {254, 1, -4, L"Inches"},
    {254 * 12, 1, -4, L"Feet"},
    {254 * 63360, 1, -4, L"Miles"},
    {0, 0, 0, L"Custom"},
    {1, 1, -10, L"Angstroms"},
    {1, 1, -9, L"Nanometers"},
    {1, 1, -1, L"Decimeters"},
    {1, 1, 1, L"Dekameters"},
    {1, 1, 2, L"Hectometers"},
    {1, 1, 6, L"Megameters"},
    {1, 1, 9, L"Gigameters"},
    {254 * 36, 1, -4, L"Yards"},
    {254, 72, -4, L"Printer points"},
    {254, 6, -4, L"Printer picas"},
    {1852, 1, 0, L"Nautical miles"},
    {149597870691ull, 1, 0, L"Astronomical units"},
    {94607304725808ull, 1, 2, L"Light years"},
    {30856775813ull, 1, 6, L"Parsecs"},
};

// 10^k for 0 <= k <= 22 is exact in a double.
double powerOfTen(int p_k) {
  double l_r = 1.0;
  for (int l_i = 0; l_i < p_k; ++l_i) l_r *= 10.0;
  return l_r;
}

// p_a * 10^k as a double, exact while the product fits in 53 bits.
double scaled(std::uint64_t p_a, int p_k) {
  // Integers up to 2^53 are exact in a double. Testing against a tenth of the limit before
  // multiplying keeps the product within it, so the loop cannot overflow; powers left over are
  // applied in floating point.
  const std::uint64_t l_limit = std::uint64_t(1) << 53;
  std::uint64_t l_a = p_a;
  int l_k = p_k;
  while (l_k > 0 && l_a <= l_limit / 10) {
    l_a *= 10;
    --l_k;
  }
  return static_cast<double>(l_a) * powerOfTen(l_k);
}

bool hasLength(ON::unit_system p_unit) {
  // The cast turns a negative value into a huge one, so one comparison checks both ends of the
  // index range before the table is read.
  return static_cast<unsigned>(p_unit) < 26 && g_units[p_unit].den != 0;
}

// Length ratio of two units with lengths, as one division of exact numbers where they fit.
double ratio(const UnitLength& p_from, const UnitLength& p_to) {
  // Inches to millimetres: the exponent is -4 + 3 = -1, so the result is 254 / 10 = 25.4. The
  // cross products stay exact, since the largest num times the largest den, 94607304725808 * 72,
  // is about 6.8e15 and 2^53 is about 9.0e15. A new table entry must keep to that bound.
  const int l_e = p_from.exp - p_to.exp;
  const std::uint64_t l_num = p_from.num * p_to.den;
  const std::uint64_t l_den = p_from.den * p_to.num;
  return l_e >= 0 ? scaled(l_num, l_e) / static_cast<double>(l_den)
                  : static_cast<double>(l_num) / scaled(l_den, -l_e);
}
}  // namespace

ON::unit_system ON::UnitSystem(int p_value) {
  return IsUnitSystem(p_value) ? static_cast<unit_system>(p_value) : no_unit_system;
}

bool ON::IsUnitSystem(int p_value) { return p_value >= 0 && p_value <= 25; }

double ON::UnitSystemMetres(unit_system p_unit) {
  if (!hasLength(p_unit)) return 0.0;
  static const UnitLength l_metre = {1, 1, 0, L""};
  return ratio(g_units[p_unit], l_metre);
}

const wchar_t* ON::UnitSystemName(unit_system p_unit) {
  return static_cast<unsigned>(p_unit) < 26 ? g_units[p_unit].name : L"None";
}

ON_UnitSystem::ON_UnitSystem(ON::unit_system p_unit) { SetUnitSystem(p_unit); }

void ON_UnitSystem::SetUnitSystem(ON::unit_system p_unit) {
  m_unit_system = p_unit;
  // Choosing the custom unit here keeps the scale and name already held; any other unit resets
  // them.
  if (p_unit != ON::custom_unit_system) {
    m_custom_unit_scale = 1.0;
    m_custom_unit_name.Empty();
  }
}

bool ON_UnitSystem::SetCustomUnitSystem(const wchar_t* p_name, double p_units_per_metre) {
  // Written as a negated comparison so that NaN is refused too. A refusal leaves the unit
  // unchanged.
  if (!(p_units_per_metre > 0.0) || !ON_IsValid(p_units_per_metre)) return false;
  m_unit_system = ON::custom_unit_system;
  m_custom_unit_scale = p_units_per_metre;
  m_custom_unit_name = p_name;
  return true;
}

double ON_UnitSystem::UnitsPerMetre() const {
  if (m_unit_system == ON::custom_unit_system) return m_custom_unit_scale;
  const double l_metres = ON::UnitSystemMetres(m_unit_system);
  // The table gives metres per unit, the reverse of the custom scale, hence the reciprocal:
  // millimetres give 1 / 0.001 = 1000. A unit without a length gives 1, which also avoids dividing
  // by zero.
  return l_metres > 0.0 ? 1.0 / l_metres : 1.0;
}

double ON_UnitScale(ON::unit_system p_from, ON::unit_system p_to) {
  if (p_from == p_to || p_from == ON::no_unit_system || p_to == ON::no_unit_system) return 1.0;
  // A custom unit without its scale counts as the metre.
  static const UnitLength l_metre = {1, 1, 0, L""};
  const UnitLength& l_from = hasLength(p_from) ? g_units[p_from] : l_metre;
  const UnitLength& l_to = hasLength(p_to) ? g_units[p_to] : l_metre;
  return ratio(l_from, l_to);
}

// From millimetres to a custom unit with 2 units per metre, the factor is 2 / 1000 = 0.002.
double ON_UnitScale(const ON_UnitSystem& p_from, const ON_UnitSystem& p_to) {
  const bool l_fromCustom = p_from.m_unit_system == ON::custom_unit_system;
  const bool l_toCustom = p_to.m_unit_system == ON::custom_unit_system;
  // Two table units skip the route through metres, which would round more than the single division
  // does.
  if (!l_fromCustom && !l_toCustom) return ON_UnitScale(p_from.m_unit_system, p_to.m_unit_system);
  if (p_from.m_unit_system == ON::no_unit_system || p_to.m_unit_system == ON::no_unit_system)
    return 1.0;
  if (l_fromCustom && l_toCustom && p_from.m_custom_unit_scale == p_to.m_custom_unit_scale)
    return 1.0;
  // Lengths in p_from -> metres -> p_to.
  return p_to.UnitsPerMetre() / p_from.UnitsPerMetre();
}

double ON_UnitScale(ON::unit_system p_from, const ON_UnitSystem& p_to) {
  return ON_UnitScale(ON_UnitSystem(p_from), p_to);
}

double ON_UnitScale(const ON_UnitSystem& p_from, ON::unit_system p_to) {
  return ON_UnitScale(p_from, ON_UnitSystem(p_to));
}
