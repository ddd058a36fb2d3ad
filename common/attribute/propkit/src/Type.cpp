/*
 * Builds the built-in value types and the operations between them, and looks types up by name.
 * Init does the building once; Default and Get_Instance call it first, so they work however early
 * they are called. What it builds goes to keepAlive and is never deleted, so plain pointers to
 * types can be held anywhere.
 */
#include "attribute/sdk/Type.h"

#include <deque>

#include "KeepAlive.h"
#include "attribute/sdk/Enumeration.h"
#include "attribute/sdk/OperationType.h"
#include "attribute/sdk/PhysicalQuantityType.h"
#include "attribute/sdk/StandardType.h"
#include "attribute/sdk/WidgetCreator.h"

namespace attribute {
namespace sdk {

namespace detail {
// The list itself is allocated and never freed, so it outlives static destruction and its entries
// stay reachable until the process ends.
void keepAlive(void const* p) {
  // In blocks: a growing list is never copied.
  static std::deque<void const*>* const l_kept = new std::deque<void const*>;
  l_kept->push_back(p);
}
}  // namespace detail

namespace {
bool& initialised() {
  static bool l_flag = false;
  return l_flag;
}

template <class T>
T* keep(T* p) {
  detail::keepAlive(p);
  return p;
}
}  // namespace

Type::Type(std::wstring const& p_name) : Registry(p_name) {}

Type::~Type() = default;

void Type::Init() {
  if (initialised()) return;
  using namespace boost::lambda;
  keep(new StandardType<double>(L"double"));
  keep(new StandardType<int>(L"integer"));
  keep(new StandardType<std::wstring>(L"string"));
  keep(new PhysicalQuantityType<Angle>(L"angle"));
  keep(new PhysicalQuantityType<Length>(L"length"));
  keep(new PhysicalQuantityType<Mass>(L"mass"));
  keep(new PhysicalQuantityType<LineicMass>(L"lineic-mass"));
  keep(new PhysicalQuantityType<Pressure>(L"pressure"));
  keep(new C_OperationType<plus_action, double, double>);
  keep(new C_OperationType<minus_action, double, double>);
  keep(new C_OperationType<multiply_action, double, double>);
  keep(new C_OperationType<divide_action, double, double>);
  // Operations are looked up by the pair of left and right type, so a product of two different
  // types is entered in both orders.
  keep(new C_OperationType<multiply_action, Length, LineicMass>);
  keep(new C_OperationType<multiply_action, LineicMass, Length>);
  initialised() = true;
}

Type const* Type::Default() {
  // The string type must exist before it is fetched.
  Init();
  return CppType<std::wstring>::Get();
}

Type const* Type::Get_Instance(std::wstring const& p_name) {
  Init();
  return Registry::Get_Instance(p_name);
}

WidgetCreator const* CppType_Base::widgetCreator() const {
  WidgetCreator const* l_return = EditWidgetCreator::_Instance();
  TW_ASSERT(l_return);
  return l_return;
}

// For the text "abc" and the type "integer" this gives "Value incompatible with type: 'abc' can
// not be interpreted as a integer."
std::wstring incompatibleValueMessage(std::wstring const& p_text, std::wstring const& p_type) {
  return L"Value incompatible with type: '" + p_text + L"' can not be interpreted as a " + p_type +
         L".";
}

// A null type prints as an empty name.
std::wostream& operator<<(std::wostream& p_out, TypePair const& p) {
  return p_out << L"(" << (p.first ? p.first->name() : std::wstring()) << L", "
               << (p.second ? p.second->name() : std::wstring()) << L")";
}

}  // namespace sdk
}  // namespace attribute
