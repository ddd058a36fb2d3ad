#pragma once
// Nominal size keys: the registered pairs of a DN and an NPS that the nominal-sizes catalog
// declares, and the Key handle through which the rest of the system names one of them.
//
// The registry is process-wide: one map by DN and one by NPS, both holding the same Impls, and
// a preferred list (most recently chosen first). An Impl lives from its registration until it
// is deleted (Remove_Instance, Clear_Instances, the catalog code) or retired (Retire: it leaves
// the registry but stays valid for the Keys that still designate it, until the process ends).
// The order by DN and the order by NPS must agree; that is checked where keys are compared and
// by CheckOrder, not at registration.

#include <exception>
#include <list>
#include <string>

#include <boost/function.hpp>
#include <boost/operators.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/version.hpp>

#include "common/instance/indexedWithDefault.h"
#include "common/instance/indexedWithNonConstId.h"
#include "nominalSize/NominalDiameter.h"
#include "nominalSize/io/DN.h"
#include "nominalSize/io/NPS.h"

namespace boost {
namespace archive {
class xml_iarchive;
class xml_oarchive;
}  // namespace archive
namespace serialization {
class access;
}
}  // namespace boost

namespace nominalSize {

// A handle of one registered size: a pointer, null for the empty key. Copying a key copies the
// pointer; the key never owns what it designates.
class Key : boost::less_than_comparable<Key>, boost::equality_comparable<Key> {
 public:
  struct Impl;
  struct OrderError;

  // A size that is not registered; a_text names it: "DN 65", "NPS 2 1/2".
  class UnknownKey : public std::exception {
   public:
    UnknownKey() = default;
    char const* what() const noexcept override;
    std::wstring a_text;
  };

  // Construction.
  Key() : a_impl(nullptr) {}
  // Registers a new pair; a registration that fails lets its exception pass and leaves
  // nothing registered.
  Key(DN const& p_dn, NPS const& p_nps);

  // Queries. The accessors, the sizes and operator< require a non-empty key.
  explicit operator bool() const { return a_impl != nullptr; }
  bool empty() const { return a_impl == nullptr; }
  Impl const* get_impl() const { return a_impl; }
  DN const& get_DN() const;
  NPS const& get_NPS() const;
  // DN x 0.001 m, and half of it.
  Length diameter() const;
  Length radius() const;

  // The same registered size (two empty keys are equal).
  bool operator==(Key const& p) const { return a_impl == p.a_impl; }
  // Ascending size; OrderError when the DN order and the NPS order disagree.
  bool operator<(Key const& p) const;

  // "ND" and the DN (DN 40 gives ND40).
  std::string toString() const;
  std::wstring toWString() const;
  // Sets the key from its text form: the assertion when the text lacks "ND",
  // boost::bad_lexical_cast when the rest is no number, the DN lookup failure when the DN is
  // not registered (the key is then unchanged).
  void fromString(std::string const& p);
  void fromString(std::wstring const& p);

  // The registry.
  static Key Get_Instance(DN const& p_dn);    // UnknownKey when not registered
  static Key Get_Instance(NPS const& p_nps);  // UnknownKey when not registered
  static std::list<Key> Keys();               // ascending DN
  static std::list<DN> DNs();                 // ascending
  static std::list<Key> Prefered();           // most recent first
  // The pending default DN when registered, else the most preferred key, else the smallest
  // DN (which becomes preferred), else the empty key.
  static Key Default();
  static void Set_Default(Key const& p_key);
  static void Set_Default(DN const& p_dn);  // pending; nothing is looked up
  static DN DefaultDN();                    // the pending default DN, 0 when none
  // The key whose radius is closest to the radius by ratio (|R - r| / (R + r)), ties to the
  // smaller DN. The registry must not be empty.
  static Key FindClosest(Length const& p_radius);
  static void Remove_Instance(DN const& p_dn);
  static void Clear_Instances();
  static void CheckOrder();
  // Takes the Impl of the key out of the registry without deleting it: keys that designate it
  // stay usable, lookups no longer find it.
  static void Retire(Key const& p_key);

 private:
  friend struct Impl;
  friend class boost::serialization::access;
  explicit Key(Impl const* p_impl) : a_impl(p_impl) {}

  // XML form: one element "DN" holding the DN number.
  void save(boost::archive::xml_oarchive& p_archive, unsigned int p_version) const;
  void load(boost::archive::xml_iarchive& p_archive, unsigned int p_version);
  BOOST_SERIALIZATION_SPLIT_MEMBER()

  Impl const* a_impl;
};

// One registered pair, filed by DN and by NPS.
struct Key::Impl : instance::indexedWithDefault<Key::Impl, DN>,
                   instance::indexedWithNonConstId<Key::Impl, NPS> {
  typedef instance::indexedWithDefault<Key::Impl, DN> ByDN;
  typedef instance::indexedWithNonConstId<Key::Impl, NPS> ByNPS;
  typedef std::map<DN, Impl*> DNMap;
  typedef std::map<NPS, Impl*> NPSMap;

  // Registers under the DN, then under the NPS (duplicate-key errors; nothing stays
  // registered after a failure).
  Impl(DN const& p_dn, NPS const& p_nps);
  ~Impl() override;

  DN const& get_DN() const { return ByDN::id(); }
  NPS const& get_NPS() const { return ByNPS::id(); }
  Length diameter() const { return get_DN().diameter(); }
  bool operator<(Impl const& p) const;

  static Impl* Get_Instance(DN const& p_dn) { return ByDN::Get_Instance(p_dn); }
  static Impl* Get_Instance(NPS const& p_nps) { return ByNPS::Get_Instance(p_nps); }
  static DNMap const& Get_Instances(DN const* = nullptr) { return ByDN::Get_Instances(); }
  static NPSMap const& Get_Instances(NPS const*) { return ByNPS::Get_Instances(); }
  static Impl* MinElement(boost::function<bool(DN const&, DN const&)> const& p_less);
  static void CheckOrder();

  using ByNPS::change_id;

 private:
  friend class Key;
  // Leaves both maps and the preferred list; the object stays alive.
  void unregister();
  bool a_registered = true;
};

// Two keys whose DN order and NPS order disagree.
struct Key::OrderError {
  Key a_first;
  Key a_second;
};

}  // namespace nominalSize

BOOST_CLASS_VERSION(nominalSize::Key, 1)
