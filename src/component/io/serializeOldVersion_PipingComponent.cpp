// The component records of class versions 0 to 10 in the catalog archive, read into the
// current record. Old elements, in file order (v the record's class version):
//   "a_id" (4-10), "a_name" (0-8), "a_circles" (0: host circles, must be empty; 1-7: pointers;
//   8-10: shared pointers, the 1.32 form too), "a_radiusId" (0-1), "a_ndId" (2-8),
//   "a_idString" (0-8), "a_units", "properties" (5-9) or "stereotypes" (10), "dressedInfo"
//   (6-10), "builder" (7-10, a polymorphic pointer: only null can be read).

// The 1.32 reader must be seen before the current shared-pointer form.
#include <boost/serialization/shared_ptr_132.hpp>

#include <list>
#include <map>
#include <memory>

#include <platform/on/string.h>
#include <platform/on/uuid.h>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>

#include "ArchiveCheck.h"
#include "common/core/TW_error.h"
#include "component/Builder.h"
#include "component/io/Component.h"
#include "on/serialization/Circle.h"
#include "on/serialization/String.h"
#include "on/serialization/UnitSystem.h"

BOOST_SERIALIZATION_ASSUME_ABSTRACT(component::Builder)

namespace {

typedef tw::component::io::Component Record;

// Old pointer lists: one owner per circle object (a circle met twice is read once).
void shareCircles(std::list<nominalSize::Circle*>& p_read, Record::Circles& p_circles) {
  std::map<nominalSize::Circle*, Record::CirclePtr> l_owners;
  for (nominalSize::Circle*& l_circle : p_read) {
    if (!l_circle) continue;
    Record::CirclePtr& l_owner = l_owners[l_circle];
    if (!l_owner) l_owner.reset(l_circle);
    l_circle = nullptr;
    p_circles.push_back(l_owner);
  }
}

// Frees the circles of a list whose reading failed.
struct PointerListGuard {
  std::list<nominalSize::Circle*>& a_list;
  ~PointerListGuard() {
    std::map<nominalSize::Circle*, bool> l_seen;
    for (nominalSize::Circle* l_circle : a_list)
      if (l_circle && !l_seen[l_circle]) {
        l_seen[l_circle] = true;
        delete l_circle;
      }
  }
};

std::wstring newIdentifier() {
  ON_UUID l_uuid;
  bool const l_status = ON_CreateUuid(l_uuid);
  ON_wString l_text;
  ON_UuidToString(l_uuid, l_text);
  std::wstring const l_id = l_text.Std();
  TW_ASSERT(l_status);
  return l_id;
}

}  // namespace

namespace io {

template <>
void Access::SerializeOldVersion<boost::archive::xml_iarchive, Record>(
    boost::archive::xml_iarchive& p_archive, Record& p, unsigned int const p_version) {
  TW_ASSERT(p_version < 11);
  if (p_version >= 4)
    p_archive >> boost::serialization::make_nvp("a_id", p.a_id);
  else
    p.a_id = newIdentifier();
  if (p_version < 9) {
    ON_wString l_name;
    p_archive >> boost::serialization::make_nvp("a_name", l_name);
    p.a_readInfo = boost::make_shared<Record::ReadInfo>();
    p.a_readInfo->a_name = l_name.Std();
  }
  if (p_version == 0) {
    std::list<ON_Circle> l_circles;
    p_archive >> boost::serialization::make_nvp("a_circles", l_circles);
    TW_ASSERT(p.a_circles.empty());
    if (!l_circles.empty())
      throw tw::component::io::ArchiveFault{0, "a component record of version 0 with circles"};
  } else if (p_version < 8) {
    std::list<nominalSize::Circle*> l_read;
    PointerListGuard const l_guard{l_read};
    p_archive >> boost::serialization::make_nvp("a_circles", l_read);
    shareCircles(l_read, p.a_circles);
  } else {
    tw::component::io::loadCircles(p_archive, p.a_circles);
  }
  if (p_version < 2) {
    double l_radiusId = -1.0;
    p_archive >> boost::serialization::make_nvp("a_radiusId", l_radiusId);
  } else if (p_version < 9) {
    std::wstring l_ndId;
    p_archive >> boost::serialization::make_nvp("a_ndId", l_ndId);
  }
  if (p_version < 9) {
    ON_wString l_idString;
    p_archive >> boost::serialization::make_nvp("a_idString", l_idString);
  }
  p_archive >> boost::serialization::make_nvp("a_units", p.a_units);
  if (p_version >= 9) {
    if (!p.a_readInfo) p.a_readInfo = boost::make_shared<Record::ReadInfo>();
    p_archive >> boost::serialization::make_nvp(p_version == 9 ? "properties" : "stereotypes",
                                                p.a_readInfo->a_stereotypes);
  } else if (p_version >= 5) {
    std::list<std::wstring> l_properties;
    p_archive >> boost::serialization::make_nvp("properties", l_properties);
    for (std::wstring const& l_name : l_properties)
      p.a_stereotypeNames.insert(
          ::extend::Stereotype<::component::Component>::Get_Instance(l_name)->get_name());
  }
  if (p_version >= 6) {
    tw::component::io::loadDressedInfo(p_archive, p.a_dressedInfo);
  }
  if (p_version >= 7) {
    ::component::Builder* l_builder = nullptr;
    p_archive >> boost::serialization::make_nvp("builder", l_builder);
    p.a_builder = l_builder;
  }
}

}  // namespace io
