/*
 * Gives host objects named, typed values of three kinds: stored ones keep text in the object's
 * user strings, computed ones ask a formula, relocated ones only hand their settings to the base
 * class here. Construction checks the name, hangs the attribute under the category its name spells
 * and then registers it with its population, where lookups find it. Reading goes from text to
 * typed value through the attribute's Type or formula. A redefinition is a new attribute that must
 * keep the inherited type.
 */
#include "attribute/sdk/Attribute.h"

#include <algorithm>

#include <platform/host/object.h>

#include "attribute/sdk/Formula.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Stereotype.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "common/core/TW_error.h"
#include "common/core/Translation.h"

namespace attribute {
namespace sdk {

namespace {
TW_error::TextOf<Attribute::RedefineTypeError> const g_redefineTypeErrorText{
    [](Attribute::RedefineTypeError const& p) {
      std::wstring const l_population = p.a_population ? p.a_population->get_name() : L"";
      return L"The attribute '" + p.a_name + L"' cannot be redefined in the population '" +
             l_population + L"' with a value of another type.";
    }};
}  // namespace

unsigned int Attribute::a_DeclarationCount = 0;

// The declaration index is taken before the body runs, so a refused name still uses one up and
// leaves a gap. p_population is called without a check and must not be null. p_stereotype is only
// stored here; set_stereotype is what also registers the attribute with the stereotype.
Attribute::Attribute(std::wstring p_name, Population* p_population, Type const* p_type,
                     bool p_writable, Stereotype const* p_stereotype)
    : a_name(std::move(p_name)),
      a_type(p_type),
      a_declarationIndex(a_DeclarationCount++),
      a_population(p_population),
      a_writable(p_writable),
      a_stereotype(p_stereotype) {
  if (std::any_of(a_name.begin(), a_name.end(),
                  [](wchar_t c) { return c == L'-' || c == L'+' || c == L'*' || c == L'%'; }))
    throw NameError{L"Error in attribute named '" + a_name + L"'.\n\n" +
                    L"An attribute name must not contain any character of '-', '+', '*', '%'."};
  TW_ASSERT(a_type);
  // Leaves the category again (base destructor) when the population refuses the name.
  link(a_name);
  // The population keeps this raw pointer, so registration comes last: after a later throw it
  // would hold an object that was never completed.
  a_population->add_attribute(this);
}

// A copy keeps the name, the type and even the declaration index of its source, but is neither
// linked to a category nor added to the population; lookups go on finding the source.
Attribute::Attribute(Attribute const& p_other)
    : CategorySub(),
      a_name(p_other.a_name),
      a_type(p_other.a_type),
      a_declarationIndex(p_other.a_declarationIndex),
      a_population(p_other.a_population),
      a_writable(p_other.a_writable),
      a_description(p_other.a_description),
      a_stereotype(p_other.a_stereotype) {}

Attribute::~Attribute() {
  if (a_declaredTo) a_declaredTo->withdraw(this);
}

// Turns the NoValue of valueString into false; other exceptions pass through. StoredAttribute
// reverses the roles and builds valueString on its own tryValueString, so a missing value costs no
// exception there.
bool Attribute::tryValueString(CRhinoObject const* p_object, std::wstring& p_text) const {
  try {
    p_text = valueString(p_object);
    return true;
  } catch (NoValue const&) {
    return false;
  }
}

// Compares names only: equally named attributes of different populations or types count as
// compatible.
bool Attribute::isCompatible(Attribute const* p_other) const { return a_name == p_other->a_name; }

void Attribute::set_stereotype(Stereotype* p) {
  TW_ASSERT(p);
  a_stereotype = p;
  p->declare(this);
  // Set after declare() has returned, so that a throw there gives the destructor nothing new to
  // withdraw.
  a_declaredTo = p;
}

// Stored attributes.

StoredAttribute::StoredAttribute(std::wstring p_name, boost::optional<std::wstring> p_default,
                                 Population* p_population,
                                 boost::optional<Type const*> const& p_type,
                                 boost::optional<bool> const& p_writable,
                                 Stereotype const* p_stereotype)
    : Attribute(std::move(p_name), p_population, p_type ? *p_type : Type::Default(),
                p_writable.value_or(true), p_stereotype),
      a_default(std::move(p_default)) {}

std::wstring StoredAttribute::formattedValue(CRhinoObject const* p_object,
                                             boost::wformat p_format) const {
  // The format arrives by value, so feeding it here leaves the caller's own format reusable.
  p_format % valueString(p_object);
  return p_format.str();
}

std::wstring StoredAttribute::valueString(CRhinoObject const* p_object) const {
  std::wstring l_text;
  if (!tryValueString(p_object, l_text)) throw NoValue(a_name);
  return l_text;
}

bool StoredAttribute::tryValueString(CRhinoObject const* p_object, std::wstring& p_text) const {
  ON_wString l_value;
  // The user string on the object wins over the default; its key is the full attribute name,
  // category prefix included. With the default "0" an object lacking the key reads as "0"; without
  // a default the result is false and p_text stays as it was.
  if (p_object->Attributes().GetUserString(a_name.c_str(), l_value))
    p_text = l_value.Std();
  else if (a_default)
    p_text = *a_default;
  else
    return false;
  return true;
}

TypedValuePtr StoredAttribute::typedValue(CRhinoObject const* p_object) const {
  return a_type->typedValue(valueString(p_object));
}

bool StoredAttribute::setValue(CRhinoObject* p_object, std::wstring const& p_value) const {
  // Edits a copy and hands it to ModifyAttributes, so the object is untouched when the string
  // cannot be set.
  CRhinoObjectAttributes l_attributes(p_object->Attributes());
  if (!l_attributes.SetUserString(a_name.c_str(), p_value.c_str())) return false;
  return p_object->ModifyAttributes(l_attributes, true, false);
}

StoredAttribute* StoredAttribute::redefineStoredAttribute(
    std::wstring const& p_name, boost::optional<std::wstring> const& p_default,
    Population* p_population, boost::optional<Type const*> const& p_type,
    boost::optional<bool> const& p_writable, Attribute const* p_inherited) {
  StoredAttribute const* l_other = dynamic_cast<StoredAttribute const*>(p_inherited);
  TW_ASSERT(l_other);
  // Types are compared by address, so the very same Type object is required. An absent type means
  // the inherited one; Type::Default() is not consulted.
  if (p_type) TW_ASSERT(*p_type == l_other->a_type);
  if (p_writable && *p_writable) TW_ASSERT(l_other->is_writable());
  return new StoredAttribute(p_name, p_default, p_population, l_other->a_type,
                             p_writable.value_or(true), nullptr);
}

// Computed attributes.

namespace {
Type const* typeOf(Formula const* p_formula) {
  // Checked here because the base class is built first and needs the formula's type before
  // a_formula exists.
  TW_ASSERT(p_formula);
  return p_formula->type();
}
}  // namespace

// Takes ownership of the raw pointer; the caller must not delete it.
ComputedAttribute::ComputedAttribute(std::wstring const& p_name, Population* p_population,
                                     Formula* p_formula)
    : ComputedAttribute(p_name, p_population, std::shared_ptr<Formula>(p_formula)) {}

ComputedAttribute::ComputedAttribute(std::wstring const& p_name, Population* p_population,
                                     std::shared_ptr<Formula> p_formula)
    : Attribute(p_name, p_population, typeOf(p_formula.get()), false, nullptr),
      a_formula(std::move(p_formula)) {}

std::wstring ComputedAttribute::formattedValue(CRhinoObject const* p_object,
                                               boost::wformat p_format) const {
  return a_formula->formattedValue(p_object, p_format);
}

std::wstring ComputedAttribute::valueString(CRhinoObject const* p_object) const {
  return a_formula->valueString(p_object);
}

TypedValuePtr ComputedAttribute::typedValue(CRhinoObject const* p_object) const {
  return a_formula->typedValue(p_object);
}

bool ComputedAttribute::setValue(CRhinoObject*, std::wstring const&) const { return false; }

ComputedAttribute* ComputedAttribute::redefineComputedAttribute(std::wstring const& p_name,
                                                                Formula* p_formula,
                                                                Population* p_population,
                                                                Attribute const* p_inherited) {
  // Ownership is taken before the type check, so that a RedefineTypeError also releases the
  // formula.
  std::shared_ptr<Formula> l_formula(p_formula);
  if (typeOf(l_formula.get()) != p_inherited->a_type) throw RedefineTypeError{p_name, p_population};
  return new ComputedAttribute(p_name, p_population, l_formula);
}

// Relocated attributes.

RelocatedAttribute_Base::RelocatedAttribute_Base(std::wstring const& p_name,
                                                 Population* p_population, Type const* p_type,
                                                 boost::optional<std::wstring> const& p_default,
                                                 boost::optional<bool> const& p_writable,
                                                 Stereotype const* p_stereotype)
    : Attribute(p_name, p_population, p_type, p_writable.value_or(false), p_stereotype),
      a_default(p_default) {}

}  // namespace sdk
}  // namespace attribute
