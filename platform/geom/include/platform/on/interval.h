#pragma once
// A closed interval of real numbers [m_t[0], m_t[1]]; m_t[0] > m_t[1] is a decreasing interval.
#include <platform/on/base.h>

class ON_Interval {
 public:
  double m_t[2] = {ON_UNSET_VALUE, ON_UNSET_VALUE};

  constexpr ON_Interval() = default;
  constexpr ON_Interval(double p_t0, double p_t1) : m_t{p_t0, p_t1} {}

  static const ON_Interval EmptyInterval;

  double& operator[](int i) { return m_t[i == 0 ? 0 : 1]; }
  double operator[](int i) const { return m_t[i == 0 ? 0 : 1]; }

  void Set(double p_t0, double p_t1) {
    m_t[0] = p_t0;
    m_t[1] = p_t1;
  }
  void Destroy() { m_t[0] = m_t[1] = ON_UNSET_VALUE; }
  double Min() const { return m_t[0] <= m_t[1] ? m_t[0] : m_t[1]; }
  double Max() const { return m_t[0] <= m_t[1] ? m_t[1] : m_t[0]; }
  double Mid() const { return 0.5 * (m_t[0] + m_t[1]); }
  // m_t[1] - m_t[0] (negative for a decreasing interval).
  double Length() const { return m_t[1] - m_t[0]; }
  // Both ends valid numbers (an empty-length interval is valid).
  bool IsValid() const { return ON_IsValid(m_t[0]) && ON_IsValid(m_t[1]); }
  bool IsIncreasing() const { return m_t[0] < m_t[1] && IsValid(); }
  bool IsDecreasing() const { return m_t[0] > m_t[1] && IsValid(); }
  bool IsSingleton() const { return m_t[0] == m_t[1] && IsValid(); }
  bool IsEmptyInterval() const { return m_t[0] == ON_UNSET_VALUE && m_t[1] == ON_UNSET_VALUE; }
  // (1 - s) m_t[0] + s m_t[1].
  double ParameterAt(double p_normalized) const;
  // The s with ParameterAt(s) == t; 0 for a singleton interval.
  double NormalizedParameterAt(double p_t) const;
  // Min() <= t <= Max() (strictly inside when p_strict).
  bool Includes(double p_t, bool p_strict = false) const;
  // Swaps the ends.
  void Swap() {
    double l_t = m_t[0];
    m_t[0] = m_t[1];
    m_t[1] = l_t;
  }
  // Makes the interval increasing.
  bool MakeIncreasing();

  bool operator==(ON_Interval const& p) const { return m_t[0] == p.m_t[0] && m_t[1] == p.m_t[1]; }
  bool operator!=(ON_Interval const& p) const { return !(*this == p); }
};

inline constexpr ON_Interval ON_Interval::EmptyInterval{ON_UNSET_VALUE, ON_UNSET_VALUE};
