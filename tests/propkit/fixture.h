#pragma once
// Stand-in objects and user data for the attribute tests.

#include <memory>
#include <string>
#include <vector>

#include <platform/host/object.h>
#include <platform/on.h>

#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"

// User data that marks the objects of a test population.
class PropkitMarkUD : public ON_UserData {
  ON_OBJECT_DECLARE(PropkitMarkUD);

 public:
  PropkitMarkUD() {
    m_userdata_uuid = PropkitMarkUD::m_PropkitMarkUD_class_id.Uuid();
    m_userdata_copycount = 1;
  }
};

namespace propkit_test {

// A point object, optionally marked.
inline std::unique_ptr<CRhinoPointObject> newObject(bool p_marked = false) {
  auto l_object = std::make_unique<CRhinoPointObject>();
  l_object->SetPoint(ON_3dPoint(0., 0., 0.));
  if (p_marked) l_object->AttachGeometryUserData(new PropkitMarkUD);
  return l_object;
}

// A population with a fixed answer.
class FixedPopulation : public attribute::sdk::Population {
 public:
  FixedPopulation(std::wstring const& p_name, Population const* p_super, bool p_accepts)
      : Population(p_name, p_super), a_accepts(p_accepts) {}
  bool accepts(CRhinoObject const*) const override { return a_accepts; }
  bool a_accepts;
};

typedef instance::indexed_duplicate_key<attribute::sdk::Type, std::wstring> TypeDuplicate;
typedef instance::detail::indexed_lookup_failure<attribute::sdk::Type, std::wstring>
    TypeLookupFailure;
typedef instance::indexed_duplicate_key<attribute::sdk::Population, std::wstring>
    PopulationDuplicate;
typedef instance::detail::indexed_lookup_failure<attribute::sdk::Population, std::wstring>
    PopulationLookupFailure;

// A fresh, unique population name.
inline std::wstring uniqueName(std::wstring const& p_prefix) {
  static int l_count = 0;
  return p_prefix + std::to_wstring(++l_count);
}

}  // namespace propkit_test
