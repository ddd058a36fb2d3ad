#pragma once
// tw::component::io::DressedInfo: the stored form of a dressed component's description
// (component::DressedInfo), the components named by their identifiers so that it can be read
// before they exist.
//
// Circle references are (item, circle): items 0..n-1 are the dressing items, item n the main
// component; the same numbers as in component::DressedInfo.
//
// XML form (catalog archive, class version 0): "a_mainComponentId", "a_dressingItems" (each
// "a_componentId", "a_transformation"), "a_connections", "a_freeCCs".
// Binary forms in model files:
//   current:  chunk 1.0 { main reference (chunk 1.4); count, per item chunk 1.0 { reference
//             (chunk 1.4), transform }; connections (count, 4 ints each); free circles
//             (count, 2 ints each) }
//   1.3:      bool; when true the main id, count and per item (id, transform), connections and
//             free circles, no chunks (read only)
//   record:   main id (empty: no dressing, nothing follows), connections, item count (always
//             0: a record's items cannot be written), free circles

#include <list>
#include <string>
#include <utility>

#include <boost/serialization/access.hpp>
#include <boost/serialization/version.hpp>
#include <boost/shared_ptr.hpp>

#include <platform/on/xform.h>

#include "common/io/BinaryArchive.h"
#include "component/DressedInfo.h"

namespace tw {
namespace component {
namespace io {

class DressedInfo {
 public:
  class DressingItem {
   public:
    DressingItem() = default;
    DressingItem(std::wstring p_componentId, ON_Xform const& p_transformation)
        : a_componentId(std::move(p_componentId)), a_transformation(p_transformation) {}

    std::wstring a_componentId;
    ON_Xform a_transformation;

   private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& p_archive, unsigned int p_version);
  };

  typedef std::pair<int, int> CircleRef;
  typedef std::list<DressingItem> DressingItems;
  typedef std::list<std::pair<CircleRef, CircleRef>> Connections;
  typedef std::list<CircleRef> CircleRefs;

  DressedInfo() = default;
  // The identifiers of the description's components, connections and free circles copied.
  explicit DressedInfo(::component::DressedInfo const& p);

  // The description: components looked up by identifier in the component registry (an
  // unknown one throws the registry's instance::detail::indexed_lookup_failure).
  void toDescription(::component::DressedInfo& p) const;
  ::component::DressedInfo description() const;

  // Same main identifier, as many items, equal connections and free circles; the items'
  // components and transformations are not compared.
  bool operator==(::component::DressedInfo const& p) const;
  bool operator!=(::component::DressedInfo const& p) const { return !(*this == p); }

  // The record form inside a component record's chunk: an empty main id when p is null.
  static void WriteRecord(::io::WriteBinaryArchive& p_out, boost::shared_ptr<DressedInfo> const& p);
  // Null for an empty main id.
  static boost::shared_ptr<DressedInfo> ReadRecord(::io::ReadBinaryArchive& p_in);

  std::wstring a_mainComponentId;
  DressingItems a_dressingItems;
  Connections a_connections;
  CircleRefs a_freeCCs;

 private:
  friend class boost::serialization::access;
  template <class Archive>
  void serialize(Archive& p_archive, unsigned int p_version);
};

// The current binary form of a description.
void writeDescription(::io::WriteBinaryArchive& p_out, ::component::DressedInfo const& p);
void readDescription(::io::ReadBinaryArchive& p_in, ::component::DressedInfo& p);
// The 1.3 form (p_version must be 1.3: assertion "p_version == ::io::Version(1, 3)"). Null when
// the flag is false; components not registered stay null, their identifiers appended to
// p_missing in the order met.
boost::shared_ptr<::component::DressedInfo> readDescription13(::io::ReadBinaryArchive& p_in,
                                                              ::io::Version const& p_version,
                                                              std::list<std::wstring>& p_missing);

}  // namespace io
}  // namespace component
}  // namespace tw

BOOST_CLASS_VERSION(tw::component::io::DressedInfo, 0)
BOOST_CLASS_VERSION(tw::component::io::DressedInfo::DressingItem, 0)
