#pragma once
// Relocated attributes: values kept in a holder record of class R (a WithAttributeValues)
// found from the object, registered under (population, name).
//
// The holder is found by the function given to the constructor, by default
// HolderOf<R>::Get (the project: the one Project, whatever the object). Reading a record
// without the name gives the default, else NoValue; no holder is MissingHolder. A write posts
// R's holder kind for saving when that kind exists.

#include <ostream>
#include <string>
#include <utility>

#include <boost/function.hpp>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "common/instance/indexed.h"

namespace attribute {
namespace sdk {

typedef std::pair<Population*, std::wstring> PopulationAndName;

// "(" population name ", " attribute name ")"
std::wostream& operator<<(std::wostream& p_out, PopulationAndName const& p);

// The holder of an object's values for record class R; null when none.
template <class R>
struct HolderOf {
  static R* Get(CRhinoObject const* p_object);
};
template <>
struct HolderOf<Project> {
  static Project* Get(CRhinoObject const*) { return Project::Get_Instance(); }
};

template <class R>
class RelocatedAttribute
    : public RelocatedAttribute_Base,
      public instance::indexed<RelocatedAttribute<R>, PopulationAndName, 0, 0> {
 public:
  typedef boost::function<R*(CRhinoObject const*)> HolderFunction;
  typedef instance::common_indexed<RelocatedAttribute<R>, PopulationAndName, 0, 0, 1> Registry;

  RelocatedAttribute(std::wstring const& p_name, Population* p_population, Type const* p_type,
                     boost::optional<std::wstring> const& p_default,
                     boost::optional<bool> const& p_writable = boost::none,
                     Stereotype const* p_stereotype = nullptr,
                     HolderFunction p_holder = &HolderOf<R>::Get)
      : RelocatedAttribute_Base(p_name, p_population, p_type, p_default, p_writable, p_stereotype),
        instance::indexed<RelocatedAttribute<R>, PopulationAndName, 0, 0>(
            PopulationAndName(p_population, p_name)),
        a_holder(std::move(p_holder)) {}

  std::wstring formattedValue(CRhinoObject const* p_object,
                              boost::wformat p_format) const override {
    p_format % valueString(p_object);
    return p_format.str();
  }
  std::wstring valueString(CRhinoObject const* p_object) const override {
    std::wstring l_text;
    if (!tryValueString(p_object, l_text)) throw NoValue(a_name);
    return l_text;
  }
  bool tryValueString(CRhinoObject const* p_object, std::wstring& p_text) const override {
    R const* l_holder = a_holder(p_object);
    if (!l_holder) throw MissingHolder();
    if (std::wstring const* const l_value = l_holder->find_attributeValue(a_name))
      p_text = *l_value;
    else if (get_default())
      p_text = *get_default();
    else
      return false;
    return true;
  }
  TypedValuePtr typedValue(CRhinoObject const* p_object) const override {
    return a_type->typedValue(valueString(p_object));
  }
  bool setValue(CRhinoObject* p_object, std::wstring const& p_value) const override {
    R* l_holder = a_holder(p_object);
    if (!l_holder) throw MissingHolder();
    l_holder->set_attributeValue(a_name, p_value);
    if (auto* l_kind = AttributeHolderClassId<R>::_Instance())
      BasicAttributeHolderClassId::Post(l_kind);
    return true;
  }

 private:
  HolderFunction a_holder;
};

}  // namespace sdk
}  // namespace attribute
