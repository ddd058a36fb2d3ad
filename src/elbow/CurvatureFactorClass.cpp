/*
 * Implements elbow classes whose bend radii follow from one factor applied to the sizes of a pipe
 * class. Each class is registered under the pair of factor and pipe class, and its constructor
 * makes a curved pipe for every size of that pipe class. Reading therefore goes from item to pipe
 * class to factor check to build, and the file's curved-pipe nodes only add attribute values to
 * pipes that already exist. Changing the factor later has to renew both the registry key and the
 * radii, which setCurvatureFactor does together.
 */
#include "elbow/CurvatureFactorClass.h"

#include <cmath>
#include <list>

#include "attribute/sdk/io/WithAttributeValues.h"
#include "common/core/TW_error.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/Lines.h"
#include "common/xml/ParseError.h"
#include "elbow/Config.h"
#include "elbow/CurvatureElbow.h"
#include "nominalSize/io/DN.h"
#include "nominalSize/io/Key.h"
#include "nominalSize/io/PipeDiameter.h"
#include "pipe/Class.h"

// The wide literal of an assertion text.
#define _S(x) L##x

namespace pipingStandard {
namespace pipe {
// Prints a registry key such as (R3, P1), with an empty id for a null pipe class. It has to live
// in the namespace of pipe::Class, because argument-dependent lookup finds it there through the
// pair's template arguments.
std::wostream& operator<<(std::wostream& p_out,
                          std::pair<nominalSize::CurvatureFactor, Class*> const& p) {
  return p_out << L"(" << p.first.a_name << L", " << (p.second ? p.second->id() : std::wstring())
               << L")";
}
}  // namespace pipe
}  // namespace pipingStandard

namespace tw {
namespace elbow {

namespace {
using pipingStandard::elbow::CurvatureCurvedPipe;

std::wstring const g_factorPrefix = L"CurvatureFactor:";

// A factor that gives every size of its pipe class a plausible bend radius (factor x DN).
void checkFactor(CurvatureFactorClass::Parameter const& p,
                 CurvatureFactorClass::Tree const& p_item) {
  std::wstring const l_text = io::decimalText(p.a_factor);
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // along with zero and negatives. Infinity needs the second test.
  if (!(p.a_factor > 0.0) || !std::isfinite(p.a_factor))
    throw xml::errorAt(p_item, L"the field 'factor' holds " + l_text +
                                   L": a curvature factor must be a positive number.");
  nominalSize::CurvatureFactor const l_factor(p.a_key, p.a_factor);
  // A factor can suit small sizes and still give an absurd radius at a large one, so the whole
  // range is tried. The first size that fails is named in the error.
  for (nominalSize::Key const& l_key : p.a_pipeClass->keys())
    if (!nominalSize::io::plausibleLength(l_factor.curvature(l_key)))
      throw xml::errorAt(
          p_item,
          nominalSize::io::lengthRule(
              L"factor", L"the bend radius of " + nominalSize::io::Key::DisplayString(l_key, L' '),
              l_factor.curvature(l_key), l_text));
}

// Factor name R3 with pipe class P1 gives CurvatureFactor:R3:P1.
std::wstring idOf(nominalSize::CurvatureFactor const& p_factor,
                  pipingStandard::pipe::Class* p_pipeClass) {
  return g_factorPrefix + p_factor.a_name + L":" + p_pipeClass->id();
}
}  // namespace

// Delegating first means the object counts as constructed before the loop runs, so its destructor
// is called if adding a curved pipe throws.
CurvatureFactorClass::CurvatureFactorClass(nominalSize::CurvatureFactor const& p_factor,
                                           pipingStandard::pipe::Class* p_pipeClass)
    : CurvatureFactorClass(idOf(p_factor, p_pipeClass), p_factor, p_pipeClass) {
  for (nominalSize::Key const& l_key : p_pipeClass->keys())
    addCurvedPipe(l_key, new CurvatureCurvedPipe(this, l_key, p_factor.curvature(l_key)));
}

CurvatureFactorClass::CurvatureFactorClass(std::wstring const& p_id,
                                           nominalSize::CurvatureFactor const& p_factor,
                                           pipingStandard::pipe::Class* p_pipeClass)
    : CurvatureClass(p_id, p_pipeClass), FactorRegistry(Key(p_factor, p_pipeClass)) {}

CurvatureFactorClass::~CurvatureFactorClass() = default;

pipingStandard::elbow::Elbow* CurvatureFactorClass::makeElbow(
    nominalSize::Key const& p_key,
    boost::shared_ptr<pipingStandard::elbow::Position> const& p_position, hostkit::Doc&) {
  return makeCurvatureElbow(*this, p_key, *p_position);
}

// Two keys count as the same when neither orders before the other, which can hold although their
// names differ. Only a key that really differs goes through change_id.
void CurvatureFactorClass::changeKey(Key const& p_key) {
  Key const& l_current = FactorRegistry::id();
  bool const l_same = !(l_current < p_key) && !(p_key < l_current);
  if (!l_same) {
    change_id(p_key);
    return;
  }
  // An equivalent key is this class's own: the stored key takes the new name.
  FactorRegistry::Instances().erase(l_current);
  FactorRegistry::id_() = p_key;
  // The old entry had to be erased beforehand, since emplace leaves an equivalent entry as it is
  // and the map would keep the former name.
  FactorRegistry::Instances().emplace(p_key, this);
}

// The key is changed first, so if that throws the radii still agree with the old factor.
void CurvatureFactorClass::setCurvatureFactor(nominalSize::CurvatureFactor const& p_factor) {
  changeKey(Key(p_factor, a_pipeClass));
  for (auto const& l_entry : a_curvedPipes) {
    CurvatureCurvedPipe* const l = dynamic_cast<CurvatureCurvedPipe*>(l_entry.second.get());
    TW_ASSERT(l);
    // The radius is rewritten inside the existing curved pipe, so elbows that share it keep a
    // valid pointer to it.
    l->a_radius = p_factor.curvature(l_entry.first);
  }
}

// Returns null for an unknown key instead of throwing.
CurvatureFactorClass* CurvatureFactorClass::Find(Key const& p_key) {
  auto const& l_map = FactorRegistry::Get_Instances();
  auto const l_it = l_map.find(p_key);
  return l_it == l_map.end() ? nullptr : l_it->second;
}

// Creates and thereby registers the class, then reads the attribute values of its curved pipes.
// The parameter's pipe class must not be null, as its id and sizes are read at once.
CurvatureFactorClass* CurvatureFactorClass::build(Parameter const& p_parameter, Tree& p_item) {
  CurvatureFactorClass* const l_class = new CurvatureFactorClass(
      nominalSize::CurvatureFactor(p_parameter.a_key, p_parameter.a_factor),
      p_parameter.a_pipeClass);
  for (Tree::value_type& l_tv : p_item) {
    if (l_tv.first != L"curved-pipe")
      throw xml::errorAt(l_tv.second, L"Unexpected node '" + l_tv.first + L"'.");
    nominalSize::DN l_dn;
    xml::AttributeParser l_parser;
    l_parser.add(L"DN", l_dn);
    l_parser.parse(l_tv.second);
    // The curved pipe is looked up, not created. A DN that the pipe class lacks ends in the lookup
    // failure that Config::Load reports as a diameter the pipe class does not have.
    boost::shared_ptr<CurvatureCurvedPipe> const l_curvedPipe =
        l_class->curvedPipe(nominalSize::Key::Get_Instance(l_dn));
    l_curvedPipe->set_attributeValues(
        attribute::sdk::io::WithAttributeValues::ReadAttributeValues(l_tv.second));
  }
  // The node is emptied once its values are taken over, so the caller cannot read the item again.
  p_item = Tree();
  return l_class;
}

void CurvatureFactorClass::readAll(Tree& p_element, Config::MissingPipeClasses& p_missing) {
  for (Tree::value_type& l_sub : p_element) {
    if (l_sub.first != L"item")
      throw xml::errorAt(l_sub.second, L"Unexpected node '" + l_sub.first + L"'.");
    Parameter l_parameter;
    std::wstring l_pipeClass;
    xml::AttributeParser l_parser;
    l_parser.add(L"key", l_parameter.a_key);
    l_parser.add(L"factor", l_parameter.a_factor);
    l_parser.add(L"pipe-class", l_pipeClass);
    l_parser.parse(l_sub.second);
    try {
      l_parameter.a_pipeClass = pipingStandard::pipe::Class::Registry::Get_Instance(l_pipeClass);
    } catch (instance::detail::indexed_lookup_failure<pipingStandard::pipe::Class,
                                                      std::wstring> const&) {
      // An absent pipe class is noted under the factor's key and the item skipped, so one load can
      // list all such items. Skipping here also keeps checkFactor from reaching for the sizes of a
      // pipe class that was not found.
      p_missing[l_pipeClass][L"curvature factor"].insert(l_parameter.a_key);
      continue;
    }
    // The check comes before build because constructing the class already registers it.
    checkFactor(l_parameter, l_sub.second);
    build(l_parameter, l_sub.second);
  }
  p_element = Tree();
}

CurvatureFactorClass::Tree CurvatureFactorClass::writeAll() {
  std::list<CurvatureFactorClass*> l_classes;
  for (auto const& l_entry : FactorRegistry::Get_Instances()) l_classes.push_back(l_entry.second);
  // Sorts by factor, then by pipe class id, so the file's order is independent of the registry's.
  // Factors 3 with P2, 1.5 with P9 and 3 with P1 are written as 1.5 P9, 3 P1, 3 P2.
  l_classes.sort([](CurvatureFactorClass const* a, CurvatureFactorClass const* b) {
    double const l_a = a->curvatureFactor().a_factor, l_b = b->curvatureFactor().a_factor;
    // Compared exactly, since a tolerance would not give the consistent ordering that sort
    // requires.
    if (l_a != l_b) return l_a < l_b;
    return a->a_pipeClass->id() < b->a_pipeClass->id();
  });
  Tree l_tree;
  for (CurvatureFactorClass const* l_class : l_classes) {
    Tree l_item;
    xml::putAttribute(l_item, L"key", l_class->curvatureFactor().a_name);
    xml::putAttribute(l_item, L"factor", io::decimalText(l_class->curvatureFactor().a_factor));
    xml::putAttribute(l_item, L"pipe-class", l_class->a_pipeClass->id());
    for (auto const& l_entry : l_class->a_curvedPipes) {
      CurvatureCurvedPipe const* const l_cp =
          dynamic_cast<CurvatureCurvedPipe const*>(l_entry.second.get());
      TW_ASSERT(l_cp);
      // A curved pipe without attribute values needs no node: the constructor makes it again from
      // the factor and the pipe class.
      if (l_cp->get_attributeValues().empty()) continue;
      Tree l_curvedPipe = attribute::sdk::io::WithAttributeValues(*l_cp).toTree();
      xml::putAttribute(l_curvedPipe, L"DN",
                        *nominalSize::io::DN::Translator().put_value(l_entry.first.get_DN()));
      l_item.add_child(L"curved-pipe", l_curvedPipe);
    }
    l_tree.add_child(L"item", l_item);
  }
  return l_tree;
}

}  // namespace elbow
}  // namespace tw
