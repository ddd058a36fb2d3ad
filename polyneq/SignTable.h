#pragma once
// The sign of a polynomial over the whole real line: contiguous closed intervals from minus
// infinity to plus infinity, neighbours of opposite signs.

#include "interval_/Interval.h"

#include <list>

namespace polyneq {

class SignInterval : public interval_::Interval {
 public:
  SignInterval(interval_::Interval const& p_interval, bool p_sign)
      : interval_::Interval(p_interval), a_sign(p_sign) {}
  SignInterval(SignInterval const&) = default;
  SignInterval& operator=(SignInterval const&) = default;
  virtual ~SignInterval();
  // True where the polynomial is positive inside the interval; false where it is not.
  bool sign() const { return a_sign; }

 private:
  bool a_sign;
};

class SignTable : public std::list<SignInterval> {
 public:
  SignTable() = default;
  virtual ~SignTable();
  // Asserts that p starts exactly where the table ends and has the opposite sign.
  void push_back(SignInterval const& p);
};

}  // namespace polyneq
