// XML forms (Boost.Serialization XML archives) of keys, circles and the old nominal-diameter
// record.

#include <string>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "common/core/TW_error.h"
#include "nominalSize/Circle.h"
#include "nominalSize/old/NominalDiameter.h"
#include "on/serialization/Circle.h"
#include "on/serialization/Plane.h"
#include "on/serialization/ReadFault.h"

namespace nominalSize {

namespace {
// A length quantity as Boost.Units stores it: one element "value", the number of metres.
struct QuantityForm {
  // Mirrors the nesting of the stored element, so that an old diameter can be read past without
  // the serialization code of Boost.Units.
  double a_value = 0.0;
  template <class Archive>
  void serialize(Archive& p_archive, unsigned int) {
    p_archive& boost::serialization::make_nvp("value", a_value);
  }
};
}  // namespace

// Key -----------------------------------------------------------------------------------------

void Key::save(boost::archive::xml_oarchive& p_archive, unsigned int p_version) const {
  // clang-format off
  TW_ASSERT(p_version == (unsigned int) boost::serialization::version<Key>::value);
  // clang-format on
  TW_ASSERT(a_impl);
  // The DN alone identifies the size. The NPS is not stored, so after loading it is whatever the
  // registry then holds for that DN.
  unsigned int const l_dn = a_impl->get_DN().get_val();
  p_archive << boost::serialization::make_nvp("DN", l_dn);
}

void Key::load(boost::archive::xml_iarchive& p_archive, unsigned int p_version) {
  on::serialization::checkVersion("size", p_version, 1, 1);
  unsigned int l_dn = 0;
  p_archive >> boost::serialization::make_nvp("DN", l_dn);
  auto const& l_map = Impl::Get_Instances();
  auto l_it = l_map.find(DN(l_dn));
  // A DN that is not registered leaves the key empty instead of throwing, so the caller has to
  // test the key before using its size.
  a_impl = l_it == l_map.end() ? nullptr : l_it->second;
}

// Old nominal-diameter record ------------------------------------------------------------------

namespace old {
void NominalDiameter::serialize(boost::archive::xml_iarchive& p_archive, unsigned int p_version) {
  on::serialization::checkVersion("old size", p_version, 0, 1);
  if (p_version != 1) {
    ::io::Access::SerializeOldVersion(p_archive, *this, p_version);
    return;
  }
  std::wstring l_key;
  QuantityForm l_diameter;
  p_archive >> boost::serialization::make_nvp("key", l_key);
  // The diameter is read although nothing uses it: the archive is sequential, and skipping the
  // element would put later reads out of step.
  p_archive >> boost::serialization::make_nvp("diameter", l_diameter);
  a_key.fromString(l_key);
}
}  // namespace old

// Circle --------------------------------------------------------------------------------------

void Circle::save(boost::archive::xml_oarchive& p_archive, unsigned int p_version) const {
  // clang-format off
  TW_ASSERT(p_version == (unsigned int) boost::serialization::version<Circle>::value);
  // clang-format on
  p_archive << boost::serialization::make_nvp("plane", a_plane);
  p_archive << boost::serialization::make_nvp("a_nd", a_nd);
}

// Reads three layouts: version 2 holds a plane and a key, version 1 a plane and the old
// nominal-diameter record, version 0 a whole ON_Circle and the old record. Each ends with the
// plane and the key set.
void Circle::load(boost::archive::xml_iarchive& p_archive, unsigned int p_version) {
  on::serialization::checkVersion("circle", p_version, 0, 2);
  if (p_version == 2) {
    p_archive >> boost::serialization::make_nvp("plane", a_plane);
    p_archive >> boost::serialization::make_nvp("a_nd", a_nd);
    return;
  }
  old::NominalDiameter l_old;
  if (p_version == 1) {
    p_archive >> boost::serialization::make_nvp("plane", a_plane);
  } else {
    ON_Circle l_circle;
    p_archive >> boost::serialization::make_nvp("ON_Circle", l_circle);
    // The stored radius is dropped, since the radius follows from the nominal size.
    a_plane = l_circle.plane;
  }
  // The element name is the same in each version, but before version 2 it holds the old record
  // instead of a key.
  p_archive >> boost::serialization::make_nvp("a_nd", l_old);
  a_nd = l_old.a_key;
}

namespace {
// Remembers, for one archive, the circle last constructed while loading through a pointer. Being a
// helper of the archive, it is not shared between archives read at the same time.
struct MadeCircle {
  Circle* a_last = nullptr;
};
// Its address serves as the identity; the value is never read.
char g_madeCircle;  // the helper's key in the archive
MadeCircle& madeCircle(boost::archive::xml_iarchive& p_archive) {
  // The archive creates the helper on the first request and returns the same object afterwards.
  return p_archive.get_helper<MadeCircle>(&g_madeCircle);
}
}  // namespace

// Boost calls this with raw storage before it reads the content of a circle loaded through a
// pointer. Noting the address here makes the circle reachable through lastMadeCircle even if
// reading its content then throws.
void load_construct_data(boost::archive::xml_iarchive& p_archive, Circle* p, unsigned int) {
  ::new (p) Circle();
  madeCircle(p_archive).a_last = p;
}

// Null when this archive has made no circle or after forgetMadeCircle. The helper does not own the
// circle, so the pointer is good only while the circle lives.
Circle* lastMadeCircle(boost::archive::xml_iarchive& p_archive) {
  return madeCircle(p_archive).a_last;
}

void forgetMadeCircle(boost::archive::xml_iarchive& p_archive) {
  madeCircle(p_archive).a_last = nullptr;
}

}  // namespace nominalSize

namespace io {
// Differs from version 1 in both elements: the key is narrow text and the diameter a bare number
// without the inner "value". The diameter is again read only to move on.
template <>
void Access::SerializeOldVersion<boost::archive::xml_iarchive, nominalSize::old::NominalDiameter>(
    boost::archive::xml_iarchive& p_archive, nominalSize::old::NominalDiameter& p,
    unsigned int p_version) {
  if (p_version != 0) TW_FAIL();
  std::string l_key;
  double l_diameter = 0.0;
  p_archive >> boost::serialization::make_nvp("key", l_key);
  p_archive >> boost::serialization::make_nvp("diameter", l_diameter);
  p.a_key.fromString(l_key);
}
}  // namespace io
