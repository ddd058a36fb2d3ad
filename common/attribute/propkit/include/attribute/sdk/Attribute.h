#pragma once
// Attributes: named, typed properties that every host object of a population has. Kinds
// differ in where a value comes from:
//   StoredAttribute     a user string of the object's attributes, keyed by the full name;
//   ComputedAttribute   a formula over other attributes of the object (read-only);
//   RelocatedAttribute  a record holding values for many objects (RelocatedAttribute.h);
//   InnerAttribute      a function of the object (read-only, InnerAttribute.h).
// An attribute does not check that the object belongs to its population: callers test
// Population::contains<1> first. Attributes live until the process ends; the population and
// the category keep plain pointers to them.

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include <boost/format.hpp>
#include <boost/optional.hpp>

#include "attribute/sdk/Category.h"
#include "attribute/sdk/TypedValue.h"
#include "common/core/Translation.h"

class CRhinoObject;

namespace attribute {
namespace sdk {

class Formula;
class Population;
class Stereotype;
class Type;

class Attribute : public CategorySub {
 public:
  // A name holding one of '-', '+', '*', '%'.
  struct NameError {
    std::wstring a_message;
  };
  // A redefinition by a formula of another type than the inherited attribute's.
  struct RedefineTypeError {
    std::wstring a_name;
    Population* a_population;
  };
  // A value that cannot be read or computed for an object.
  struct ValueReadError {
    std::wstring a_message;
  };

  // Checks the name (NameError) and the type (assertion "a_type"), numbers the attribute,
  // files it under its category and adds it to the population (DuplicateAttribute when the
  // name is taken there; the attribute then leaves its category again). The stereotype is
  // only recorded.
  Attribute(std::wstring p_name, Population* p_population, Type const* p_type, bool p_writable,
            Stereotype const* p_stereotype);
  // Leaves the stereotype it was declared to.
  virtual ~Attribute();

  virtual std::wstring formattedValue(CRhinoObject const* p_object,
                                      boost::wformat p_format) const = 0;
  // The object's value as text (NoValue, MissingHolder, ValueReadError when there is none).
  virtual std::wstring valueString(CRhinoObject const* p_object) const = 0;
  // The object's value as text in p_text and true; false, p_text as it was, when the object
  // holds none (where valueString throws NoValue). Other failures throw as valueString's. The
  // base catches NoValue.
  virtual bool tryValueString(CRhinoObject const* p_object, std::wstring& p_text) const;
  // Same name, code unit by code unit.
  virtual bool isCompatible(Attribute const* p_other) const;
  virtual TypedValuePtr typedValue(CRhinoObject const* p_object) const = 0;
  // True when the value was stored. The text is not checked against the type here.
  virtual bool setValue(CRhinoObject* p_object, std::wstring const& p_value) const = 0;

  // Records the stereotype and declares the attribute to it (p not null).
  void set_stereotype(Stereotype* p);

  std::wstring const& get_name() const { return a_name; }
  Type const* get_type() const { return a_type; }
  unsigned int get_declarationIndex() const { return a_declarationIndex; }
  Population* get_population() const { return a_population; }
  bool is_writable() const { return a_writable; }
  std::wstring const& get_description() const { return a_description; }
  void set_description(std::wstring p) { a_description = std::move(p); }
  Stereotype const* get_stereotype() const { return a_stereotype; }

  // Incremented by every attribute construction, also one that fails.
  static unsigned int a_DeclarationCount;

  std::wstring a_name;
  Type const* a_type;

 protected:
  Attribute(Attribute const& p_other);

  unsigned int a_declarationIndex;
  Population* a_population;
  bool a_writable;
  std::wstring a_description;
  Stereotype const* a_stereotype;

 private:
  Stereotype* a_declaredTo = nullptr;
};

class StoredAttribute : public Attribute {
 public:
  // Type absent: Type::Default() ("string"); writable absent: true.
  StoredAttribute(std::wstring p_name, boost::optional<std::wstring> p_default,
                  Population* p_population,
                  boost::optional<Type const*> const& p_type = boost::none,
                  boost::optional<bool> const& p_writable = boost::none,
                  Stereotype const* p_stereotype = nullptr);

  std::wstring formattedValue(CRhinoObject const* p_object, boost::wformat p_format) const override;
  // The user string keyed by the name (an empty text is a value), else the default, else
  // NoValue.
  std::wstring valueString(CRhinoObject const* p_object) const override;
  bool tryValueString(CRhinoObject const* p_object, std::wstring& p_text) const override;
  TypedValuePtr typedValue(CRhinoObject const* p_object) const override;
  // Sets the user string on a copy of the object's attributes and hands the copy back to the
  // object (ModifyAttributes with true, false); its result.
  bool setValue(CRhinoObject* p_object, std::wstring const& p_value) const override;

  boost::optional<std::wstring> const& get_default() const { return a_default; }

  // A sub-population's redefinition of an inherited stored attribute: same type (assertion
  // "*p_type == l_other->a_type"), writable only when the inherited one is.
  static StoredAttribute* redefineStoredAttribute(std::wstring const& p_name,
                                                  boost::optional<std::wstring> const& p_default,
                                                  Population* p_population,
                                                  boost::optional<Type const*> const& p_type,
                                                  boost::optional<bool> const& p_writable,
                                                  Attribute const* p_inherited);

 private:
  boost::optional<std::wstring> a_default;
};

class ComputedAttribute : public Attribute {
 public:
  // Takes the formula over; its type is the attribute's; not writable, no stereotype.
  ComputedAttribute(std::wstring const& p_name, Population* p_population, Formula* p_formula);

  std::wstring formattedValue(CRhinoObject const* p_object, boost::wformat p_format) const override;
  std::wstring valueString(CRhinoObject const* p_object) const override;
  TypedValuePtr typedValue(CRhinoObject const* p_object) const override;
  // Always false.
  bool setValue(CRhinoObject* p_object, std::wstring const& p_value) const override;

  Formula const& get_formula() const { return *a_formula; }

  // A redefinition by a formula of the inherited attribute's type (else RedefineTypeError).
  static ComputedAttribute* redefineComputedAttribute(std::wstring const& p_name,
                                                      Formula* p_formula, Population* p_population,
                                                      Attribute const* p_inherited);

 private:
  ComputedAttribute(std::wstring const& p_name, Population* p_population,
                    std::shared_ptr<Formula> p_formula);

  std::shared_ptr<Formula> a_formula;
};

// No holder record for the object of a relocated attribute.
struct MissingHolder : public std::exception {
  char const* what() const noexcept override {
    return "The object has no record holding its attribute values.";
  }
};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<Attribute::NameError> const g_nameErrorText{
    [](Attribute::NameError const& p) { return p.a_message; }};
TW_MODULE_LOCAL inline TW_error::TextOf<Attribute::ValueReadError> const g_valueReadErrorText{
    [](Attribute::ValueReadError const& p) { return p.a_message; }};
}  // namespace detail

class RelocatedAttribute_Base : public Attribute {
 public:
  // Writable absent: false.
  RelocatedAttribute_Base(std::wstring const& p_name, Population* p_population, Type const* p_type,
                          boost::optional<std::wstring> const& p_default,
                          boost::optional<bool> const& p_writable = boost::none,
                          Stereotype const* p_stereotype = nullptr);
  // Copies every field, the declaration index too; registers nothing.
  RelocatedAttribute_Base(RelocatedAttribute_Base const& p_other) = default;
  ~RelocatedAttribute_Base() override = default;

  boost::optional<std::wstring> const& get_default() const { return a_default; }

 private:
  boost::optional<std::wstring> a_default;
};

}  // namespace sdk
}  // namespace attribute
