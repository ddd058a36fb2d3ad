#pragma once
// Evaluable, typed formulas: trees whose leaves read attributes of one host object and whose
// inner nodes apply "+", "-", "*" or "/" (see OperationType.h). A tree never changes after
// construction.

#include <memory>
#include <string>

#include <boost/format.hpp>

#include "attribute/sdk/TypedValue.h"

class CRhinoObject;

namespace attribute {
namespace sdk {

class Type;

class Formula {
 public:
  virtual ~Formula() = default;

  // The value fed into the format (a leaf gives its attribute's text unformatted).
  virtual std::wstring formattedValue(CRhinoObject const* p_object,
                                      boost::wformat p_format) const = 0;
  // The value as text.
  virtual std::wstring valueString(CRhinoObject const* p_object) const = 0;
  // The source text: operands joined by " op ", with parentheses where the grouping needs
  // them (a lower-precedence operand, an equal-precedence right operand).
  virtual std::wstring text() const = 0;
  // The type of the values.
  virtual Type const* type() const = 0;
  virtual TypedValuePtr typedValue(CRhinoObject const* p_object) const = 0;
  // Binding strength of the node: 1 for "+" and "-", 2 for "*" and "/", 3 for a leaf.
  virtual int precedence() const = 0;

 protected:
  Formula() = default;
  Formula(Formula const&) = default;
  Formula& operator=(Formula const&) = default;
};

typedef std::shared_ptr<Formula> FormulaPtr;

template <class T>
class TypedFormula : public Formula {
 public:
  virtual T value(CRhinoObject const* p_object) const = 0;
};

}  // namespace sdk
}  // namespace attribute
