#pragma once
// component::Family: the components that are variants of one catalog part, one per item key:
// the nominal keys of its ports (in port order) and an aster key. A family is registered under
// its name for its whole life (Get_Instance of an unknown name makes an empty one) and owns
// its components: destroying it deletes them.
//
// Aster keys compare within the model tolerances (read at every comparison), so two components
// whose port patterns differ by less than the tolerances take the same place. That order is
// not a strict weak order for asters within the tolerances of several others.

#include <exception>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "aster/Aster.h"
#include "common/instance/common_indexed.h"
#include "common/io/BinaryArchive.h"
#include "extend/Stereotype.h"
#include "nominalSize/Key.h"

namespace component {

class Component;

// A family place (key list and aster key) already holds a component.
class ComponentAlreadyExisting : public std::exception {};

class Family : public instance::common_indexed<Family, std::wstring, 1, 1, 1> {
  typedef instance::common_indexed<Family, std::wstring, 1, 1, 1> Registry;

 public:
  // An aster held for comparison. Copies share the aster. A default key holds none: it may be
  // assigned to, not compared, written or used in a family.
  class AsterKey {
   public:
    AsterKey() = default;
    explicit AsterKey(boost::shared_ptr<aster::Aster> const& p) : a_aster(p) {}

    boost::shared_ptr<aster::Aster> const& get_aster() const { return a_aster; }

    // Dimension first, then the branch count, then branch by branch the origins (in the
    // model unit, within the absolute tolerance) and the directions (within the sine of the
    // angle tolerance), each coordinate rounded to single precision. All asters of dimension 0
    // are equivalent.
    bool operator<(AsterKey const& p) const;
    // The same key, or neither orders before the other.
    bool operator==(AsterKey const& p) const;
    bool operator!=(AsterKey const& p) const { return !(*this == p); }

   private:
    boost::shared_ptr<aster::Aster> a_aster;
  };

  typedef std::list<nominalSize::Key> Nds;
  typedef std::pair<Nds, AsterKey> ItemKey;
  typedef std::map<AsterKey, Component*> AsterItems;
  typedef std::map<Nds, AsterItems> Items;
  typedef boost::function<bool(Component const*)> Predicate;
  typedef std::set<extend::Stereotype<Component> const*> StereotypeSet;
  typedef std::map<Nds, std::map<std::wstring, StereotypeSet>> Stereotypes;

  // No component of the family has that item key.
  struct ComponentLookupFailure {
    Family const* a_family;
    ItemKey a_key;
  };
  // Delete refused: components of other families are made of components of this one. Its text
  // names the family and, one per line, those families.
  struct FamilyInUse {
    Family const* a_family;
    std::list<Family*> a_clients;
  };

  // The families the component-adding command used last (kept for its settings).
  static std::list<std::wstring> a_LastAdded;

  // Deletes every component, then leaves the registry. Components whose clients are left
  // detach them (the deleting operations test has_client before: Delete).
  ~Family() override;

  // Deletes the family with its components, each after the components of the family made of it,
  // unless a component of another family is made of one of them: then FamilyInUse, and nothing
  // changes. Every operation that deletes a family goes through it.
  static void Delete(Family* p);

  // Files the component under its item key; an equivalent key already filed throws
  // ComponentAlreadyExisting and changes nothing.
  void add_item_(Component* p);
  // Removes the component's item (the component is not deleted), found by identity even where a
  // unit change has made its key equal to another's; a component that is not an item is the
  // assertion "0".
  void erase_item(Component const* p);
  // The component of that key; ComponentLookupFailure when there is none.
  Component* get_item(ItemKey const& p) const;
  bool has_item(Nds const& p_nds, AsterKey const& p_aster) const;
  // Whether a component satisfies the predicate (components in item order).
  bool has_item_that(Predicate const& p) const;
  // The components in item order: key lists in order, then aster keys.
  std::list<Component*> itemList() const;
  Items const& get_items() const { return a_items; }
  bool empty() const { return a_items.empty(); }
  // The item key of every component under the file name of its identifier text (two equal
  // file names are the assertion "l_status").
  std::map<std::wstring, ItemKey> get_ids() const;
  // The stereotypes of the components that have some, by key list and aster text.
  Stereotypes stereotypes() const;
  // The families whose components are made of components of this one, by name.
  std::list<Family*> get_clients() const;
  bool has_client() const;
  std::wstring const& get_name() const { return id(); }

  static std::set<std::wstring> Get_names();
  // The names of the families that have a component satisfying the predicate.
  static std::set<std::wstring> Get_names_if(Predicate const& p);
  static bool Has_Instance(std::wstring const& p_name);
  static std::list<Family*> InstanceList();
  // Deletes every family with its components, each component after its clients.
  static void Clear_Instances();

 private:
  friend Registry;
  explicit Family(std::wstring const& p_name) : Registry(p_name) {}

  static ItemKey itemKey(Component const* p);

  Items a_items;
};

}  // namespace component

namespace io {
// The aster key as the aster's identifier text (one wide string); reading rebuilds the aster.
template <>
void WriteBinaryArchive::write<component::Family::AsterKey>(component::Family::AsterKey const& p);
template <>
void Access::Read<component::Family::AsterKey>(ReadBinaryArchive& p_in,
                                               component::Family::AsterKey& p);
}  // namespace io
