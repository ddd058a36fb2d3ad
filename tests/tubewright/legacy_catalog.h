#pragma once
// Writers of the old catalog archives: component records of class versions 0 to 10, families
// of versions 0 to 4 and catalogs of versions 0 to 3, each writing the elements its version
// held, so that the readers meet the files that older catalogs hold.
//
//   legacy::Data l_data;                       // the families and their records
//   std::string l_text = legacy::write<C, F, R>(l_data);   // catalog C, families F, records R
//
// The archive header is given library version 10 (the version old catalogs carry). Records of
// versions 8 to 10 write their circles in the 1.32 shared-pointer form when asked.

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The 1.32 writer must be seen before the current shared-pointer form.
#include <boost/serialization/shared_ptr_132.hpp>

#include <platform/on/circle.h>
#include <platform/on/string.h>
#include <platform/on/units.h>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/mpl/int.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>
#include <boost/shared_ptr.hpp>

#include "component/Builder.h"
#include "component/io/DressedInfo.h"
#include "nominalSize/Circle.h"
#include "on/serialization/Circle.h"
#include "on/serialization/String.h"
#include "on/serialization/UnitSystem.h"

BOOST_SERIALIZATION_ASSUME_ABSTRACT(component::Builder)

namespace legacy {
template <unsigned V>
struct Record;
template <unsigned F, unsigned R>
struct Family;
template <unsigned C, unsigned F, unsigned R>
struct Catalog;
}  // namespace legacy

namespace boost {
namespace serialization {
template <unsigned V>
struct version<legacy::Record<V>> {
  typedef mpl::int_<V> type;
  typedef mpl::integral_c_tag tag;
  BOOST_STATIC_CONSTANT(int, value = V);
};
template <unsigned F, unsigned R>
struct version<legacy::Family<F, R>> {
  typedef mpl::int_<F> type;
  typedef mpl::integral_c_tag tag;
  BOOST_STATIC_CONSTANT(int, value = F);
};
template <unsigned C, unsigned F, unsigned R>
struct version<legacy::Catalog<C, F, R>> {
  typedef mpl::int_<C> type;
  typedef mpl::integral_c_tag tag;
  BOOST_STATIC_CONSTANT(int, value = C);
};
}  // namespace serialization
}  // namespace boost

namespace legacy {

// What one old record says.
struct RecordData {
  std::wstring id;    // versions 4 to 10
  std::wstring name;  // versions 0 to 8: the family's name
  std::vector<nominalSize::Circle> circles;
  std::list<ON_Circle> plainCircles;  // version 0
  bool repeatFirstCircle = false;     // versions 1 to 7: the first circle object listed twice
  bool form132 = false;               // versions 8 to 10
  ON_UnitSystem units = ON_UnitSystem(ON::millimeters);
  std::list<std::wstring> properties;                        // versions 5 to 10
  std::shared_ptr<tw::component::io::DressedInfo> dressing;  // versions 6 to 10
};

struct FamilyData {
  std::wstring name;  // family version 4; the catalog's map key of versions 0 to 2
  std::list<RecordData> records;
};

typedef std::list<FamilyData> Data;

template <unsigned V>
struct Record {
  explicit Record(RecordData const* p) : a_data(p) {}

  RecordData const* a_data;
  // The circles' shared copies, kept as long as the record (the archive tracks by address: a
  // copy freed before the archive ends lets the next one take its address).
  mutable std::list<boost_132::shared_ptr<nominalSize::Circle>> a_shared132;
  mutable std::list<boost::shared_ptr<nominalSize::Circle>> a_shared;

  template <class Archive>
  void serialize(Archive& p_archive, unsigned int) {
    using boost::serialization::make_nvp;
    RecordData const& d = *a_data;
    if (V >= 4) p_archive << make_nvp("a_id", d.id);
    if (V < 9) {
      ON_wString const l_name(d.name.c_str());
      p_archive << make_nvp("a_name", l_name);
    }
    if (V == 0) {
      p_archive << make_nvp("a_circles", d.plainCircles);
    } else if (V < 8) {
      std::list<nominalSize::Circle const*> l_pointers;
      for (nominalSize::Circle const& l_circle : d.circles) l_pointers.push_back(&l_circle);
      if (d.repeatFirstCircle) l_pointers.push_back(&d.circles.front());
      p_archive << make_nvp("a_circles", l_pointers);
    } else if (d.form132) {
      // The old shared pointers own copies (they delete what they hold).
      a_shared132.clear();
      for (nominalSize::Circle const& l_circle : d.circles)
        a_shared132.push_back(
            boost_132::shared_ptr<nominalSize::Circle>(new nominalSize::Circle(l_circle)));
      p_archive << make_nvp("a_circles", a_shared132);
    } else {
      a_shared.clear();
      for (nominalSize::Circle const& l_circle : d.circles)
        a_shared.push_back(
            boost::shared_ptr<nominalSize::Circle>(new nominalSize::Circle(l_circle)));
      p_archive << make_nvp("a_circles", a_shared);
    }
    if (V < 2) {
      double const l_radiusId = 12.5;
      p_archive << make_nvp("a_radiusId", l_radiusId);
    } else if (V < 9) {
      std::wstring const l_ndId = L"anything";
      p_archive << make_nvp("a_ndId", l_ndId);
    }
    if (V < 9) {
      ON_wString const l_idString(L"ND-old");
      p_archive << make_nvp("a_idString", l_idString);
    }
    p_archive << make_nvp("a_units", d.units);
    if (V >= 5) p_archive << make_nvp(V == 10 ? "stereotypes" : "properties", d.properties);
    if (V >= 6) {
      tw::component::io::DressedInfo const* const l_dressing = d.dressing.get();
      p_archive << make_nvp("dressedInfo", l_dressing);
    }
    if (V >= 7) {
      component::Builder const* const l_builder = nullptr;
      p_archive << make_nvp("builder", l_builder);
    }
  }
};

// The item key of families 1 and 2: the sizes of the circles.
inline std::list<nominalSize::Key> sizesOf(RecordData const& p) {
  std::list<nominalSize::Key> l_keys;
  for (nominalSize::Circle const& l_circle : p.circles) l_keys.push_back(l_circle.a_nd);
  return l_keys;
}

inline std::string narrowId(RecordData const& p, std::size_t p_index) {
  return "item" + std::to_string(p_index) + "-" + std::string(p.id.begin(), p.id.end());
}

template <unsigned F, unsigned R>
struct Family {
  FamilyData const* a_data = nullptr;
  std::list<Record<R>>* a_records = nullptr;  // kept by the catalog for the whole archive

  template <class Archive>
  void serialize(Archive& p_archive, unsigned int) {
    using boost::serialization::make_nvp;
    if (F >= 3) {
      std::list<Record<R> const*> l_items;
      for (Record<R> const& l_record : *a_records) l_items.push_back(&l_record);
      if (F == 4) p_archive << make_nvp("name", a_data->name);
      p_archive << make_nvp("components", l_items);
    } else if (F >= 1) {
      std::map<std::list<nominalSize::Key>, Record<R> const*> l_items;
      for (Record<R> const& l_record : *a_records) l_items[sizesOf(*l_record.a_data)] = &l_record;
      p_archive << make_nvp(F == 1 ? "a_impl" : "a_items", l_items);
    } else {
      std::map<std::string, Record<R> const*> l_items;
      std::size_t l_index = 0;
      for (Record<R> const& l_record : *a_records)
        l_items[narrowId(*l_record.a_data, l_index++)] = &l_record;
      p_archive << make_nvp("a_impl", l_items);
    }
  }
};

template <unsigned C, unsigned F, unsigned R>
struct Catalog {
  Data const* a_data = nullptr;

  template <class Archive>
  void serialize(Archive& p_archive, unsigned int) {
    using boost::serialization::make_nvp;
    // Every object written lives until the archive ends: tracking goes by address.
    std::list<std::list<Record<R>>> l_records;
    std::list<Family<F, R>> l_families;
    for (FamilyData const& l_data : *a_data) {
      l_records.emplace_back();
      for (RecordData const& l_record : l_data.records)
        l_records.back().push_back(Record<R>{&l_record});
      l_families.push_back(Family<F, R>{&l_data, &l_records.back()});
    }
    if (C == 3) {
      std::list<Family<F, R> const*> l_list;
      for (Family<F, R> const& l_family : l_families) l_list.push_back(&l_family);
      p_archive << make_nvp("families", l_list);
    } else if (C >= 1) {
      std::map<ON_wString, Family<F, R> const*> l_map;
      for (Family<F, R> const& l_family : l_families)
        l_map[ON_wString(l_family.a_data->name.c_str())] = &l_family;
      p_archive << make_nvp(C == 1 ? "a_items" : "a_families", l_map);
    } else {
      std::map<std::wstring, std::map<std::string, Record<R> const*>> l_map;
      auto l_records_it = l_records.begin();
      for (FamilyData const& l_data : *a_data) {
        std::size_t l_index = 0;
        auto& l_items = l_map[l_data.name];
        for (Record<R> const& l_record : *l_records_it++)
          l_items[narrowId(*l_record.a_data, l_index++)] = &l_record;
      }
      p_archive << make_nvp("a_items", l_map);
    }
  }
};

// The archive text with the library version made 10.
inline std::string withLibraryVersion10(std::string p_text) {
  std::string const l_header = "signature=\"serialization::archive\" version=\"";
  std::size_t const l_at = p_text.find(l_header);
  std::size_t const l_end = p_text.find('"', l_at + l_header.size());
  p_text.replace(l_at + l_header.size(), l_end - l_at - l_header.size(), "10");
  return p_text;
}

template <unsigned C, unsigned F, unsigned R>
std::string write(Data const& p) {
  std::ostringstream l_out;
  {
    boost::archive::xml_oarchive l_archive(l_out, 0);
    Catalog<C, F, R> const l_catalog{&p};
    l_archive << boost::serialization::make_nvp("Catalog", l_catalog);
  }
  return withLibraryVersion10(l_out.str());
}

// One record alone, as the root element "record".
template <unsigned R>
std::string writeRecord(RecordData const& p) {
  std::ostringstream l_out;
  {
    boost::archive::xml_oarchive l_archive(l_out, 0);
    Record<R> const l_record{&p};
    l_archive << boost::serialization::make_nvp("record", l_record);
  }
  return withLibraryVersion10(l_out.str());
}

}  // namespace legacy
