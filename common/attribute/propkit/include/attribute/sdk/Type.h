#pragma once
// Attribute types: named value types kept in one process-wide registry keyed by name.
//
// A type answers five questions about value texts of its kind: which widget creator edits
// them, whether a text is a value, which of two texts is the lower, what typed value a text
// denotes, and which formula leaf reads an attribute of the type. Eight types are built in
// (Type::Init): "double", "integer", "string", "angle", "length", "mass", "lineic-mass" and
// "pressure"; enumerations join the same registry. The registry owns nothing; the built-in
// types live until the process ends.

#include <string>

#include "attribute/sdk/TypedValue.h"
#include "common/instance/common_indexed.h"
#include "common/instance/singleton.h"

namespace attribute {
namespace sdk {

class Attribute;
class Formula;
class WidgetCreator;

class Type : public instance::common_indexed<Type, std::wstring, 0, 0, 1> {
 public:
  typedef instance::common_indexed<Type, std::wstring, 0, 0, 1> Registry;

  ~Type() override;

  // The creator of the editing control for values of this type.
  virtual WidgetCreator const* widgetCreator() const = 0;
  // Returns when the text is a value of the type; throws otherwise (attribute::sdk::Error
  // for the built-in types).
  virtual void check(std::wstring const& p_text) const = 0;
  // A new formula leaf reading the attribute, owned by the caller.
  virtual Formula* newAttributeFormula(Attribute const* p_attribute) const = 0;
  // a is lower than b once both are read (a is read first).
  virtual bool lowerThan(std::wstring const& a, std::wstring const& b) const = 0;
  // The value the text denotes.
  virtual TypedValuePtr typedValue(std::wstring const& p_text) const = 0;

  std::wstring const& name() const { return id(); }

  // Creates the built-in types and operations once per process. When a step fails, the
  // objects made so far stay registered and a later call starts again (and fails on the
  // first name).
  static void Init();
  // Runs Init, then gives the "string" type.
  static Type const* Default();
  // Runs Init, then looks the name up (exact comparison). An unknown name throws
  // instance::detail::indexed_lookup_failure<Type, std::wstring>.
  static Type const* Get_Instance(std::wstring const& p_name);

 protected:
  // Registers the type; a taken name throws instance::indexed_duplicate_key<Type, wstring>.
  explicit Type(std::wstring const& p_name);
};

// A type bound to a native value type: edited with the plain text-edit creator.
class CppType_Base : public Type {
 public:
  // The EditWidgetCreator instance; none is the assertion "l_return".
  WidgetCreator const* widgetCreator() const override;

 protected:
  explicit CppType_Base(std::wstring const& p_name) : Type(p_name) {}
};

// The one type of native value type T; CppType<T>::a_SingletonGuard.a_instance is null
// before Type::Init.
template <class T>
class CppType : public CppType_Base, public instance::singleton<CppType<T>, 0> {
 public:
  // The built-in type of T, or null before Type::Init.
  static CppType const* Get() { return instance::singleton<CppType<T>, 0>::_Instance(); }

  // The value of a text, or attribute::sdk::Error.
  T read(std::wstring const& p_text) const { return fromString(p_text); }

 protected:
  explicit CppType(std::wstring const& p_name) : CppType_Base(p_name) {}
  // Reads the text as a value of T or throws attribute::sdk::Error.
  virtual T fromString(std::wstring const& p_text) const = 0;
};

// The message of a text that a type cannot read.
std::wstring incompatibleValueMessage(std::wstring const& p_text, std::wstring const& p_type);

}  // namespace sdk
}  // namespace attribute
