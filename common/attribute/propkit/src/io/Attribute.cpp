/*
 * Carries attribute declarations between XML trees and live attributes. On reading, the builder
 * collects XML attributes into a record and declareAttribute turns that record into a stored or
 * computed attribute, or into a redefinition when the population's super already has the name. On
 * writing, a record is made from a live attribute and toTree leaves out what a reader can do
 * without. Attributes created here are given to keepAlive and never deleted.
 */
#include "attribute/sdk/io/Attribute.h"

#include <memory>
#include <string_view>

#include <platform/ui/rhino_ui.h>

#include "../KeepAlive.h"
#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Formula.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/RelocatedAttribute.h"
#include "attribute/sdk/Stereotype.h"
#include "attribute/sdk/Type.h"
#include "common/core/TW_error.h"
#include "common/xml/Builder.h"
#include "common/xml/ParseError.h"

namespace attribute {
namespace sdk {

namespace spec {

boost::optional<Type const*> TypeTranslator::get_value(std::wstring const& p) const {
  // The registry is read directly here, without Type::Get_Instance, so the built-in types must be
  // built first.
  Type::Init();
  auto const& l_types = Type::Registry::Get_Instances();
  auto const l_it = l_types.find(p);
  if (l_it == l_types.end()) throw xml::ParseError(L"Unknown type: '" + p + L"'");
  return l_it->second;
}

boost::optional<std::wstring> TypeTranslator::put_value(Type const* p) const { return p->name(); }

}  // namespace spec

namespace io {

namespace {

boost::optional<std::wstring> stereotypeName(sdk::Attribute const& p) {
  if (!p.get_stereotype()) return boost::none;
  return p.get_stereotype()->get_name();
}

// An empty description becomes none, so toTree writes no description for it.
boost::optional<std::wstring> descriptionOf(sdk::Attribute const& p) {
  if (p.get_description().empty()) return boost::none;
  return p.get_description();
}

Stereotype* findStereotype(std::wstring const& p_name) {
  auto const& l_stereotypes = Stereotype::Registry::Get_Instances();
  auto const l_it = l_stereotypes.find(p_name);
  if (l_it == l_stereotypes.end()) throw xml::ParseError(L"Unknown stereotype: '" + p_name + L"'");
  return l_it->second;
}

}  // namespace

Attribute::Attribute(std::wstring p_name, boost::optional<Type const*> const& p_type,
                     boost::optional<std::wstring> p_default,
                     boost::optional<std::wstring> p_description,
                     boost::optional<bool> const& p_writable,
                     boost::optional<std::wstring> p_stereotype, boost::optional<Formula> p_formula)
    : a_name(std::move(p_name)),
      a_type(p_type),
      a_default(std::move(p_default)),
      a_description(std::move(p_description)),
      a_writable(p_writable),
      a_formula(std::move(p_formula)),
      a_stereotype(std::move(p_stereotype)) {}

Attribute::Attribute(StoredAttribute const& p)
    : a_name(p.get_name()),
      a_type(p.get_type()),
      a_default(p.get_default()),
      a_description(descriptionOf(p)),
      a_writable(p.is_writable()),
      a_stereotype(stereotypeName(p)) {}

Attribute::Attribute(RelocatedAttribute_Base const& p)
    : a_name(p.get_name()),
      a_type(p.get_type()),
      a_default(p.get_default()),
      a_description(descriptionOf(p)),
      a_writable(p.is_writable()),
      a_stereotype(stereotypeName(p)) {}

// The formula is parsed again from its text, so the record holds a tree of names that is not tied
// to a population. No default is recorded.
Attribute::Attribute(ComputedAttribute const& p)
    : a_name(p.get_name()),
      a_type(p.get_type()),
      a_description(descriptionOf(p)),
      a_writable(p.is_writable()),
      a_formula(Formula::Read(p.get_formula().text())),
      a_stereotype(stereotypeName(p)) {}

Tree Attribute::toTree() const {
  Tree l_tree;
  xml::putAttribute(l_tree, L"name", a_name);
  if (a_default) xml::putAttribute(l_tree, L"default", *a_default);
  if (a_description) xml::putAttribute(l_tree, L"description", *a_description);
  if (a_formula) {
    // A computed attribute can't be written to, so a record with a formula must say so before it
    // is put in a tree. Neither read-only nor type is then written, because checkComputed refuses
    // both beside a formula.
    TW_ASSERT(a_writable && !*a_writable);
    xml::putAttribute(l_tree, L"compute", a_formula->toString());
  } else {
    // The XML states the opposite of the field: a_writable true gives read-only "false".
    if (a_writable) xml::putAttribute(l_tree, L"read-only", *a_writable ? L"false" : L"true");
    // The default type, string, is left out, so a missing type in the XML stands for it.
    if (a_type && *a_type != Type::Default()) xml::putAttribute(l_tree, L"type", (*a_type)->name());
  }
  if (a_stereotype) xml::putAttribute(l_tree, L"stereotype", *a_stereotype);
  return l_tree;
}

// A formula fixes the value, so a default, a type or a read-only setting given beside it fails
// here.
void Attribute::checkComputed() const {
  TW_ASSERT(!a_default);
  TW_ASSERT(!a_type);
  TW_ASSERT(!a_writable);
}

// Each XML name is tied to the field that receives it, so create must run only after the parser
// has filled them.
AttributeBuilderParameter::AttributeBuilderParameter(xml::AttributeParser& p_parser) {
  using namespace std::literals;
  p_parser.add(L"category"sv, a_category);
  p_parser.add(L"compute"sv, a_formula);
  p_parser.add(L"default"sv, a_default);
  p_parser.add(L"description"sv, a_description);
  p_parser.add(L"name"sv, a_name);
  p_parser.add(L"read-only"sv, a_readOnly);
  p_parser.add(L"stereotype"sv, a_stereotype);
  p_parser.add(L"type"sv, a_type);
}

// Moves the collected fields into the record, so it can be called once per builder. The node is
// emptied at the end, but stays as it was up to then if an unexpected child throws.
Attribute AttributeBuilderParameter::create(Tree& p) {
  boost::optional<bool> l_writable;
  // Left unset when read-only is absent, which keeps "not stated" apart from "writable".
  if (a_readOnly) l_writable = !*a_readOnly;
  for (auto const& l_child : p) {
    if (l_child.first != L"description")
      throw xml::ParseError(L"Unexpected node: '" + l_child.first + L"'");
    // Child text is added to the description attribute: description "a" with a child holding "b"
    // gives "ab".
    if (a_description)
      *a_description += l_child.second.data();
    else
      a_description = l_child.second.data();
  }
  std::wstring l_name;
  if (a_category) {
    // Category "Steel" and name "grade" give "Steel:grade"; the extra 1 is room for the colon.
    l_name.reserve(a_category->size() + 1 + a_name.size());
    l_name.append(*a_category).append(1, L':').append(a_name);
  } else {
    l_name = std::move(a_name);
  }
  p.clear();
  p.data().clear();
  return Attribute(std::move(l_name), a_type, std::move(a_default), std::move(a_description),
                   l_writable, std::move(a_stereotype), std::move(a_formula));
}

Attribute readAttribute(Tree& p, Tree const* p_defaults) {
  return xml::buildWithDefaults<AttributeBuilderParameter>(p, p_defaults);
}

// Returns null only when a redefinition's formula names a missing attribute. Other failures leave
// as exceptions.
sdk::Attribute* declareAttribute(Attribute p_record, Population* p_population) {
  std::wstring const& l_name = p_record.get_name();
  Population const* const l_super = p_population->get_super();
  // The search starts at the super, so only an inherited attribute turns this declaration into a
  // redefinition; true makes a missing name come back as null.
  sdk::Attribute const* const l_inherited =
      l_super ? l_super->get_attribute(l_name, true) : nullptr;

  if (l_inherited) {
    sdk::Attribute* l_new = nullptr;
    if (p_record.get_formula()) {
      p_record.checkComputed();
      std::unique_ptr<sdk::Formula> l_formula;
      // A redefinition that can't be resolved is shown to the user and skipped, so that reading
      // can go on with the next declaration. A new attribute with the same problem throws instead.
      try {
        l_formula.reset(p_record.get_formula()->create(p_population));
      } catch (Population::MissingAttribute const& l_missing) {
        std::wstring const l_text = L"Failed to redefine attribute '" + l_name +
                                    L"': population '" + p_population->get_name() +
                                    L"' has no attribute named '" + l_missing.a_name + L"'.";
        RhinoMessageBox(l_text.c_str(), L"Alert", 0);
        return nullptr;
      }
      // release hands the formula over to the new attribute.
      l_new = ComputedAttribute::redefineComputedAttribute(l_name, l_formula.release(),
                                                           p_population, l_inherited);
    } else {
      l_new = StoredAttribute::redefineStoredAttribute(l_name, p_record.get_default(), p_population,
                                                       p_record.get_type(), p_record.get_writable(),
                                                       l_inherited);
    }
    detail::keepAlive(l_new);
    if (p_record.get_description()) l_new->set_description(*p_record.get_description());
    return l_new;
  }

  if (p_record.get_stereotype()) {
    // Looked up before anything is declared, so an unknown stereotype throws without leaving an
    // attribute behind.
    Stereotype* const l_stereotype = findStereotype(*p_record.get_stereotype());
    // The copy has no stereotype, so the call below passes this branch and recursion stops after
    // one level.
    Attribute const l_plain(l_name, p_record.get_type(), p_record.get_default(),
                            p_record.get_description(), p_record.get_writable(), boost::none,
                            p_record.get_formula());
    sdk::Attribute* const l_new = declareAttribute(l_plain, p_population);
    if (l_new) l_new->set_stereotype(l_stereotype);
    return l_new;
  }

  sdk::Attribute* l_new = nullptr;
  if (p_record.get_formula()) {
    p_record.checkComputed();
    sdk::Formula* l_formula = nullptr;
    try {
      l_formula = p_record.get_formula()->create(p_population);
    } catch (Population::MissingAttribute const& l_missing) {
      throw xml::ParseError(
          L"The computed attribute named '" + l_name + L"' uses an unknown attribute: '" +
          l_missing.a_name + L"' in population '" +
          (l_missing.a_population ? l_missing.a_population->get_name() : std::wstring()) + L"'.");
    }
    l_new = new ComputedAttribute(l_name, p_population, l_formula);
  } else {
    // The name is moved out of the record and l_name may refer to it, so l_name must not be read
    // from here on.
    l_new =
        new StoredAttribute(std::move(p_record.a_name), std::move(p_record.a_default), p_population,
                            p_record.get_type(), p_record.get_writable(), nullptr);
  }
  detail::keepAlive(l_new);
  if (p_record.a_description) l_new->set_description(std::move(*p_record.a_description));
  return l_new;
}

void declareAttribute(Population* p_population, Tree& p, Tree const* p_defaults) {
  declareAttribute(readAttribute(p, p_defaults), p_population);
}

CategoryBuilderParameter::CategoryBuilderParameter(xml::AttributeParser& p_parser) {
  p_parser.add(L"name", a_name);
  p_parser.add(L"visible", a_visible);
}

CategoryDeclaration CategoryBuilderParameter::create(Tree&) {
  // A category is visible unless the XML says otherwise.
  return CategoryDeclaration{a_name, a_visible.value_or(true)};
}

CategoryDeclaration readCategory(Tree& p) { return xml::build<CategoryBuilderParameter>(p); }

}  // namespace io
}  // namespace sdk
}  // namespace attribute
