/*
 * Maps between normalized and real interval parameters, and tests and orders the interval's ends.
 */
#include <platform/on/interval.h>

double ON_Interval::ParameterAt(double p_normalized) const {
  // On the interval from 2 to 6, 0.25 gives 0.75 * 2 + 0.25 * 6 = 3.
  return (1.0 - p_normalized) * m_t[0] + p_normalized * m_t[1];
}

double ON_Interval::NormalizedParameterAt(double p_t) const {
  double const l_length = m_t[1] - m_t[0];
  if (l_length == 0.0) return 0.0;
  return (p_t - m_t[0]) / l_length;
}

bool ON_Interval::Includes(double p_t, bool p_strict) const {
  if (!IsValid() || !ON_IsValid(p_t)) return false;
  return p_strict ? (Min() < p_t && p_t < Max()) : (Min() <= p_t && p_t <= Max());
}

bool ON_Interval::MakeIncreasing() {
  if (IsDecreasing()) Swap();
  return IsIncreasing();
}
