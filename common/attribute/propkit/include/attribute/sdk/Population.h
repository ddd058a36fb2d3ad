#pragma once
// Populations: named sets of host objects on which attributes are declared.
//
// Populations form a tree through their super population; the root of the plug-ins' tree is
// the global population "Global", which holds every object. An object of a population belongs
// to every population above it, and an attribute declared on a population is visible below
// it (a name declared lower hides the one above). A population does not own its attributes.

#include <map>
#include <set>
#include <string>

#include <boost/exception/exception.hpp>
#include <boost/optional.hpp>

#include "common/core/Translation.h"
#include "common/instance/common_indexed.h"
#include "common/instance/indexed.h"
#include "common/instance/singleton.h"

#include <platform/host/object.h>

namespace attribute {
namespace sdk {

class Attribute;

class Population : public instance::indexed<Population, std::wstring, 1, 0> {
 public:
  typedef instance::common_indexed<Population, std::wstring, 1, 0, 1> Registry;
  typedef std::map<std::wstring, Attribute*> Attributes;

  // No attribute of that name in the chain: the root reached and the name.
  struct MissingAttribute : virtual boost::exception {
    MissingAttribute(Population const* p_population, std::wstring p_name)
        : a_population(p_population), a_name(std::move(p_name)) {}
    Population const* a_population;
    std::wstring a_name;
  };

  // Registers the name (a taken name throws instance::indexed_duplicate_key<Population,
  // std::wstring>); p_super may be null (a root).
  Population(std::wstring const& p_name, Population const* p_super);
  ~Population() override;
  Population(Population const&) = delete;
  Population& operator=(Population const&) = delete;

  std::wstring const& get_name() const { return id(); }
  Population const* get_super() const { return a_super; }
  Attributes const& get_attributes() const { return a_attributes; }

  // Called by every attribute's constructor. A name already present keeps the first attribute
  // and throws DuplicateAttribute (this population, the name).
  void add_attribute(Attribute* p_attribute);

  // The attribute of that name visible here (own map first, then up the chain); none gives
  // null with p_nothrow, else MissingAttribute naming the root of the chain.
  virtual Attribute const* get_attribute(std::wstring const& p_name, bool p_nothrow) const;

  // contains<1>: the object belongs here and to every population above (root asked first);
  // contains<0>: this population's own test alone.
  template <int N>
  bool contains(CRhinoObject const* p_object) const;

  // p lies strictly above this population (a null p: every chain ends in none).
  bool isIncludedBy(Population const* p) const;

  // The population's own membership test.
  virtual bool accepts(CRhinoObject const* p_object) const = 0;

 private:
  Attributes a_attributes;
  Population const* a_super;
};

template <>
inline bool Population::contains<0>(CRhinoObject const* p_object) const {
  return accepts(p_object);
}
template <>
inline bool Population::contains<1>(CRhinoObject const* p_object) const {
  if (a_super && !a_super->contains<1>(p_object)) return false;
  return accepts(p_object);
}

// The root population "Global": no super population, accepts every object. At most one.
class GlobalPopulation : public Population, public instance::singleton<GlobalPopulation, 1> {
 public:
  GlobalPopulation();
  ~GlobalPopulation() override;

  bool accepts(CRhinoObject const* p_object) const override;

  // The one instance, built on first use (it lives until the process ends).
  static GlobalPopulation* Get_Instance() {
    if (GlobalPopulation* l = instance::singleton<GlobalPopulation, 1>::_Instance()) return l;
    return new GlobalPopulation;
  }
  using instance::singleton<GlobalPopulation, 1>::a_SingletonGuard;
};

// A population that can also be found by name among the user-data populations.
class UdPopulation_Base
    : public Population,
      public instance::common_indexed<UdPopulation_Base, std::wstring, 1, 0, 1> {
 public:
  typedef instance::common_indexed<UdPopulation_Base, std::wstring, 1, 0, 1> UdRegistry;
  typedef Population::Registry Registry;

  ~UdPopulation_Base() override;

  using Population::Get_Instance;
  using Population::Get_Instances;
  using Population::id;

 protected:
  // Registers the name among the populations, then among the user-data populations; a
  // refusal of the second undoes the first.
  UdPopulation_Base(std::wstring const& p_name, Population const* p_super);
};

// The class identifier of a user-data class; specialise when the class cannot be built by
// default.
template <class UD>
struct UserDataClass {
  static ON_ClassId const* Get() {
    static UD const l_sample;
    return l_sample.ClassId();
  }
};

// The objects whose geometry carries user data of class UD (found under the class's UUID).
template <class UD>
class UdPopulation : public UdPopulation_Base {
 public:
  UdPopulation(std::wstring const& p_name, Population const* p_super)
      : UdPopulation_Base(p_name, p_super) {}

  bool accepts(CRhinoObject const* p_object) const override {
    if (!p_object) return false;
    ON_ClassId const* l_class = UserDataClass<UD>::Get();
    ON_UserData const* l_data = p_object->GetGeometryUserData(l_class->Uuid());
    return l_data && l_data->IsKindOf(l_class);
  }
};

// Attributes declared twice, by population name (both orders by character codes).
class DuplicateAttribute : public virtual boost::exception {
 public:
  typedef std::map<std::wstring, std::set<std::wstring>> Names;

  DuplicateAttribute() = default;
  DuplicateAttribute(std::wstring const& p_population, std::wstring const& p_attribute);
  DuplicateAttribute(DuplicateAttribute const&) = default;
  DuplicateAttribute& operator=(DuplicateAttribute const&) = default;
  virtual ~DuplicateAttribute() = default;

  // Union of the other's names into this one.
  void merge(DuplicateAttribute const& p_other);
  // The accumulator merges the caught one, or becomes a copy of it.
  static void Merge(boost::optional<DuplicateAttribute>& p_accumulator,
                    DuplicateAttribute const& p_caught);
  // "Duplicate attributes found:", then "\n\t" population and "\n\t\t" name for each.
  std::wstring msg() const;

  Names const& names() const { return a_names; }

 private:
  Names a_names;
};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<Population::MissingAttribute> const g_missingAttributeText{
    [](Population::MissingAttribute const& p) {
      std::wstring const l_root = p.a_population ? p.a_population->get_name() : std::wstring();
      return L"Unknown attribute '" + p.a_name + L"' (searched up to the population '" + l_root +
             L"').";
    }};
TW_MODULE_LOCAL inline TW_error::TextOf<DuplicateAttribute> const g_duplicateAttributeText{
    [](DuplicateAttribute const& p) { return p.msg(); }};
}  // namespace detail

}  // namespace sdk
}  // namespace attribute
