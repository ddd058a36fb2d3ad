/*
 * Compares two predicate arguments by the order of their common type, and hands out functors by
 * name. The first lookup builds the lower-than functor before the registry is asked for it. Types
 * must be settled by deduceTypes before evaluate runs, since evaluate asserts that both arguments
 * have the same one.
 */
#include "attribute/sdk/Predicate.h"

#include "KeepAlive.h"
#include "attribute/sdk/Type.h"
#include "common/core/TW_error.h"

namespace attribute {
namespace sdk {

namespace {

class LowerThanFunctor : public Predicate::Functor {
 public:
  LowerThanFunctor() : Predicate::Functor(L"lower-than") {}

  bool evaluate(Predicate::Args const& p_args, CRhinoObject const* p_object) const override {
    TW_ASSERT(p_args.size() == 2);
    Type const* const l_type = p_args.front()->type();
    TW_ASSERT(l_type);
    TW_ASSERT(l_type == p_args.back()->type());
    std::wstring const l_second = p_args.back()->valueString(p_object);
    std::wstring const l_first = p_args.front()->valueString(p_object);
    // Both values are text here, so the type has to decide the order.
    return l_type->lowerThan(l_first, l_second);
  }

  void deduceTypes(Predicate::Args const& p_args) const override {
    TW_ASSERT(p_args.size() == 2);
    Type const* const l_type1 = p_args.front()->type();
    Type const* const l_type2 = p_args.back()->type();
    // One known type is given to the other argument; two known types must match, and with none
    // known the last assertion fails.
    if (l_type1 && !l_type2) {
      p_args.back()->set_type(l_type1);
    } else if (!l_type1 && l_type2) {
      p_args.front()->set_type(l_type2);
    } else if (l_type1) {
      TW_ASSERT(l_type1 == l_type2);
    } else {
      TW_ASSERT(l_type2);
    }
  }
};

bool a_LowerThanBuilt = false;
// The functor registry exists from load.
Predicate::Functor::Registry::Map& a_FunctorTable = Predicate::Functor::Registry::a_InstanceGuard;

}  // namespace

Predicate::Functor const* Predicate::Functor::Get_Instance(std::wstring const& p_name) {
  if (!a_LowerThanBuilt) {
    // The functor is kept for good, and the flag stops later lookups from building a second one.
    detail::keepAlive(new LowerThanFunctor);
    a_LowerThanBuilt = true;
  }
  (void)a_FunctorTable;
  return Registry::Get_Instance(p_name);
}

}  // namespace sdk
}  // namespace attribute
