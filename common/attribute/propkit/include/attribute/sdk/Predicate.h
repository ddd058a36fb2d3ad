#pragma once
// Tests of one host object: a named functor applied to a list of operands. The library
// defines the functor "lower-than", true when the first operand's value is lower than the
// second's (both of one attribute type).

#include <list>
#include <string>

#include "common/instance/common_indexed.h"

class CRhinoObject;

namespace attribute {
namespace sdk {

class Type;

class Predicate {
 public:
  // What an operand offers: its type (null until known) and its value for an object.
  class Operand {
   public:
    virtual ~Operand() = default;
    virtual std::wstring valueString(CRhinoObject const* p_object) const = 0;
    Type const* type() const { return a_type; }
    void set_type(Type const* p) { a_type = p; }

   protected:
    explicit Operand(Type const* p_type = nullptr) : a_type(p_type) {}

   private:
    Type const* a_type;
  };
  typedef std::list<Operand*> Args;

  class Functor : public instance::common_indexed<Functor, std::wstring, 0, 0, 1> {
   public:
    typedef instance::common_indexed<Functor, std::wstring, 0, 0, 1> Registry;

    ~Functor() override = default;
    virtual bool evaluate(Args const& p_args, CRhinoObject const* p_object) const = 0;
    // Completes and checks the operand types.
    virtual void deduceTypes(Args const& p_args) const = 0;

    // The functor of that name ("lower-than" is built by the first call); an unknown name
    // throws instance::detail::indexed_lookup_failure<Functor, std::wstring>.
    static Functor const* Get_Instance(std::wstring const& p_name);

   protected:
    // Registers the name (a taken one throws instance::indexed_duplicate_key).
    explicit Functor(std::wstring const& p_name) : Registry(p_name) {}
  };

  Predicate(Functor const* p_functor, Args p_args)
      : a_Functor(p_functor), a_Args(std::move(p_args)) {}

  bool operator()(CRhinoObject const* p_object) const {
    return a_Functor->evaluate(a_Args, p_object);
  }

  Functor const* a_Functor;
  Args a_Args;
};

}  // namespace sdk
}  // namespace attribute
