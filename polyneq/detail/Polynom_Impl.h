#pragma once
// Abstract polynomial with its deduced sign ranges (computed on first read, then kept).

#include "deducedVariable/DeducedVariable.h"
#include "interval_/IntervalList.h"

#include <memory>
#include <ostream>

namespace polyneq {
namespace detail {

class ConcretePolynom;

class Polynom_Impl {
 public:
  Polynom_Impl();
  // A copy starts with empty caches of its own.
  Polynom_Impl(Polynom_Impl const&);
  Polynom_Impl& operator=(Polynom_Impl const&) = delete;
  virtual ~Polynom_Impl();

  virtual double evaluate(double p_x) const = 0;
  // This polynomial of p_q.
  virtual std::unique_ptr<ConcretePolynom> compose(Polynom_Impl const& p_q) const = 0;
  virtual std::unique_ptr<Polynom_Impl> clone() const = 0;
  // The concrete polynomial equal to this one, owned by this object.
  virtual ConcretePolynom const& concrete() const = 0;
  virtual std::unique_ptr<ConcretePolynom> scale(double p_x) const = 0;
  virtual std::unique_ptr<ConcretePolynom> add(Polynom_Impl const& p_q) const = 0;
  virtual std::unique_ptr<ConcretePolynom> subtract(Polynom_Impl const& p_q) const = 0;
  virtual std::ostream& print(std::ostream& p_stream) const = 0;
  virtual interval_::IntervalList computeNegative() const = 0;
  virtual interval_::IntervalList computePositive() const = 0;

  // The closed ranges where the polynomial is not positive / positive; they meet at the roots.
  deducedVariable::d<interval_::IntervalList> a_negative;
  deducedVariable::d<interval_::IntervalList> a_positive;
  // The same ranges shrunk by 2^-32 away from their ends; pieces narrower than 2^-31 dropped.
  deducedVariable::d<interval_::IntervalList> a_negativeInterior;
  deducedVariable::d<interval_::IntervalList> a_positiveInterior;
};

}  // namespace detail
}  // namespace polyneq
