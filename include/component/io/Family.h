#pragma once
// tw::component::io::Family: the stored form of one component family in "components.xml": its
// name (its path in the family tree) and one component record per component, which it owns.
//
// Catalog XML form, class version 4: "name", "components" (a list of record pointers). Older
// versions (read only) store no name: 0 "a_impl" (map from a narrow text), 1 "a_impl" and 2
// "a_items" (map from a key list), 3 "components"; the name is then the read information's name
// of the first record.
//
// PostLoad turns the records read from a catalog into registered families and components.

#include <list>
#include <ostream>
#include <string>

#include <boost/noncopyable.hpp>
#include <boost/serialization/access.hpp>
#include <boost/serialization/version.hpp>

#include "component/Family.h"

namespace tw {
namespace component {
namespace io {

class Component;

class Family : private boost::noncopyable {
 public:
  typedef std::list<Component*> Items;

  Family() = default;
  // One new record per component of the family, in item order.
  explicit Family(::component::Family const& p);
  // Deletes the records.
  virtual ~Family();

  // Drops the records whose circles use a key that is not valid (the others keep their
  // order); true when it dropped one.
  bool removeUnknownSizes();

  // Names the records' families, gets or makes the registered families, alerts names with a
  // blank (posting TW_Util_FixComponentsNames), then makes the components: a record whose
  // dressing names a component not made yet goes back to the end of the queue. A pass over the
  // queue that makes nothing ends the step: the records left are reported in one alert. A
  // record whose shape cannot be made from its circles throws Unmade.
  static void PostLoad(std::list<Family*> const& p);

  // The component of that id cannot be made from its record's circles.
  struct Unmade {
    std::wstring a_id;
  };

  std::wstring a_name;
  Items a_items;

 private:
  friend class boost::serialization::access;
  template <class Archive>
  void save(Archive& p_archive, unsigned int p_version) const;
  template <class Archive>
  void load(Archive& p_archive, unsigned int p_version);
  template <class Archive>
  void serialize(Archive& p_archive, unsigned int p_version);
  template <class Archive>
  void loadLegacy(Archive& p_archive, unsigned int p_version);
};

// The key's sizes joined with "-", then "-" and the aster's text when the key has an aster.
std::wostream& writeItemKey(std::wostream& p_out, ::component::Family::ItemKey const& p);

}  // namespace io
}  // namespace component
}  // namespace tw

BOOST_CLASS_VERSION(tw::component::io::Family, 4)
