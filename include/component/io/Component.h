#pragma once
// tw::component::io::Component: the stored record of one catalog component (its name, family,
// port circles, unit system, dressing, builder, stereotype names and attribute values) and the
// operations that make it a catalog component.
//
// Forms:
//   catalog XML (class version 11): "a_id", "a_circles", "a_units", "dressedInfo" (a pointer,
//     null without dressing), "builder" (the builder's name, empty without). The family record
//     around it gives the family; stereotypes and values are in the side files.
//   model chunk (read/write, version 1.4; 1.1 and 1.2 read alike): builder reference, dressing
//     (record form of DressedInfo), family name, id, circles, units, stereotype names, values.
//
// Records of class versions 0 to 10 are read by io::Access::SerializeOldVersion.

#include <list>
#include <set>
#include <string>
#include <utility>

#include <boost/filesystem/path.hpp>
#include <boost/optional.hpp>
#include <boost/serialization/access.hpp>
#include <boost/serialization/version.hpp>
#include <boost/shared_ptr.hpp>

#include <platform/on/units.h>

#include "attribute/sdk/io/WithAttributeValues.h"
#include "common/io/BinaryArchive.h"
#include "common/io/Chunk.h"
#include "common/io/UsedCatalogData.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/io/DressedInfo.h"
#include "extend/io/StereotypeOwner.h"
#include "nominalSize/Circle.h"

namespace boost {
namespace archive {
class xml_iarchive;
}
}  // namespace boost

namespace component {
class Builder;
}

namespace tw {
namespace component {
namespace io {
class Component;
}
}  // namespace component
}  // namespace tw

namespace io {
// The component kind's types: key (family name, item key), the model's record, and the pair
// (record of the catalog's component, record of the model).
template <>
struct UsedCatalogDataTraits<::component::Component*> {
  typedef std::pair<std::wstring, ::component::Family::ItemKey> key_type;
  typedef boost::shared_ptr<tw::component::io::Component> definition_type;
  typedef std::pair<definition_type, definition_type> different_type;
};
}  // namespace io

namespace tw {
namespace component {
namespace io {

class Component : public ::extend::io::StereotypeOwner<::component::Component>,
                  public attribute::sdk::io::WithAttributeValues {
 public:
  typedef boost::shared_ptr<nominalSize::Circle> CirclePtr;
  typedef std::list<CirclePtr> Circles;
  typedef ::io::UsedCatalogData<::component::Component*>::KeyChanged KeyChanged;

  // What old archive versions stored besides the fields: the name of records before class
  // version 9 (their family's name), the stereotype texts of versions 9 and 10 (kept only).
  // Copies of a record share it.
  struct ReadInfo {
    std::wstring a_name;
    std::list<std::wstring> a_stereotypes;
  };

  static ::io::Version const a_Version;  // 1.4

  Component();
  // The component's fields; the circles are shared.
  explicit Component(::component::Component const& p);
  Component(Component const&) = default;
  Component& operator=(Component const&) = default;
  ~Component() override;

  // The model chunk form. A chunk of a version other than 1.1, 1.2 or 1.4 is the assertion "0".
  void read(::io::ReadBinaryArchive& p_in) override;
  void write(::io::WriteBinaryArchive& p_out) const override;

  // Same id, family name, units, stereotype names, values, dressing, builder object, and
  // circles compared one by one as the same.
  bool operator==(::component::Component const* p) const;
  bool operator!=(::component::Component const* p) const { return !(*this == p); }

  // The sizes and aster text of the circles, as component::Component::idString.
  std::wstring idString() const;
  // The aster data of the circles brought to the current length unit.
  ::component::Component::AsterData asterData() const;
  // A circle's key is not a valid key.
  bool usesUnknownSize() const;
  // Family name, ":", idString.
  std::wstring description() const;

  // A dressing that cannot be made, in words.
  struct BadDressing {
    std::wstring a_text;
  };

  // The catalog component of the record: made (and registered) when none has its id; an
  // existing one of another family with other data throws KeyChanged. Then the record's
  // stereotypes are added. A dressing that names a component no one has registered throws the
  // registry's lookup failure, one whose circle reference names no item or no circle of it
  // BadDressing. An empty family name is the assertion "!a_familyName.empty()".
  ::component::Component* makeComponent() const;

  // The update failure of a shape file whose export script failed.
  struct ExportScriptFailure : ::io::UCDupdateFailure {};

  // Writes the geometry of the active document's block of the record's component to its shape
  // file (the block exploded one level); io::UCDupdateFailure with the description when the
  // document has no such block (a stale registry entry is dropped) or the export fails (its
  // error shown first), ExportScriptFailure when that was the export script.
  static void updateShapeFile(Component const& p);
  // updateShapeFile; when the export script failed, a copy of the record is appended to the
  // list of TW_CC_ExportMissingShapes, which is posted, and the failure goes on.
  static void exportShape(Component const& p);

  std::wstring a_id;
  std::wstring a_familyName;
  Circles a_circles;
  ON_UnitSystem a_units;
  boost::shared_ptr<DressedInfo> a_dressedInfo;
  ::component::Builder const* a_builder;
  boost::shared_ptr<ReadInfo> a_readInfo;

 private:
  friend class boost::serialization::access;
  template <class Archive>
  void save(Archive& p_archive, unsigned int p_version) const;
  template <class Archive>
  void load(Archive& p_archive, unsigned int p_version);
  template <class Archive>
  void serialize(Archive& p_archive, unsigned int p_version);
};

// The definition of a catalog component that a model's first reference to it carries: id,
// builder reference, dressing flag and the dressing's current form, circles (count, each), units,
// stereotype names (count, each), attribute values.
void writeComponentRecord(::io::WriteBinaryArchive& p_out, ::component::Component const& p);
// Reads a definition into the record, its family name given: an unregistered builder is
// recorded missing (Builder::Add_Missing) and left null; below 1.4 the dressing is the 1.3 form,
// reported and dropped when it names unregistered components; an unknown stereotype throws the
// registry's lookup failure. Without a version, the assertion "p_version".
void readComponentRecord(Component& p, ::io::ReadBinaryArchive& p_in,
                         std::wstring const& p_familyName,
                         boost::optional<::io::Version> const& p_version);
// While a whole model is read: whether a reference read in it resolved to the component through
// the read record, which then files it already.
bool resolvedInRead(::component::Component const* p);

// Moves the component to the family of that name (made when missing): its shape file copied
// under the new family and its old file removed, both staged in the catalog transaction
// (component/io/Transaction.h; one of its own when none is open), the component itself moved
// (Model::Move).
// False when it is in that family already, and, with an alert, when it is placed in the
// active document or other components are made of it. A family that already files a component
// of the same key throws ComponentAlreadyExisting before any change. A failed copy stages
// nothing, drops a family it made, and throws.
bool changeFamily(std::wstring const& p_name, ::component::Component* p);
// True when the name holds no blank.
bool nameWithoutSpace(std::wstring const& p);

}  // namespace io
}  // namespace component
}  // namespace tw

BOOST_CLASS_VERSION(tw::component::io::Component, 11)

namespace io {
// The catalog record of class versions 0 to 10 (the assertion "p_version < 11" for another).
// Before version 4 the identifier is a new UUID text at each load; before version 9 the name
// goes to a new read information; a version-0 record with circles is the assertion "0"; an
// unknown stereotype of versions 5 to 8 throws the registry's lookup failure.
template <>
void Access::SerializeOldVersion<boost::archive::xml_iarchive, tw::component::io::Component>(
    boost::archive::xml_iarchive& p_archive, tw::component::io::Component& p,
    unsigned int p_version);
}  // namespace io
