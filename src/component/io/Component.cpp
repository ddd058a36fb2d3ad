/*
 * Holds a component as a plain record that can be stored, compared and turned into a catalog
 * component. A record is filled from a catalog component, from the catalog's XML or from a binary
 * model chunk, and makeComponent then finds or creates the component it describes. In both stored
 * forms the fields have no order of their own, so each writer and its reader must change together.
 * The XML form does not carry the family name, which has to be set before makeComponent. Moving a
 * component to another family also builds on the record, to work out the new shape file's path
 * before anything is changed.
 */
#include "component/io/Component.h"

// The legacy reader reads the 1.32 shared-pointer form: both see the same shared-pointer reader.
#include <boost/serialization/shared_ptr_132.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <locale>
#include <sstream>

#include <settingskit/actualOptions.h>
#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>

#include <platform/rhino.h>
#include <boost/filesystem/operations.hpp>

#include "ArchiveCheck.h"
#include "ComponentUD.h"
#include "PipingObjectIterator.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "common/io/copy.h"
#include "component/Builder.h"
#include "component/DressedInfo.h"
#include "component/Model.h"
#include "component/io/Transaction.h"
#include "hostkit/alert.h"
#include "nominalSize/Units.h"
#include "nominalSize/io/Binary.h"
#include "nominalSize/io/PipeDiameter.h"
#include "on/Circle.h"
#include "on/UnitSystem.h"
#include "on/serialization/ReadFault.h"
#include "on/serialization/UnitSystem.h"

namespace tw {
namespace component {
namespace io {

namespace {

// Both indexes are searched by wide string: builders by the id that save writes, components by the
// record's a_id.
typedef instance::common_indexed<::component::Builder, std::wstring, 0, 0, 1> Builders;
typedef instance::common_indexed<::component::Component, std::wstring, 1, 0, 1> Components;
typedef ::extend::Stereotype<::component::Component> Stereotype;

::component::Component::Circles shared(Component::Circles const& p) {
  return ::component::Component::Circles(p.begin(), p.end());
}

// Every port of the record lies at a finite distance from the component's origin, of at most
// the longest length a catalog gives.
void checkPorts(Component const& p) {
  // Origins are in the record's own units while the limit is in metres. With 1000 units per metre,
  // an origin 2500 units away counts as 2.5 m.
  double const l_perMetre = p.a_units.UnitsPerMetre();
  std::size_t l_port = 0;
  for (Component::CirclePtr const& l_circle : p.a_circles) {
    // Counted before the test so that the message numbers ports from 1.
    ++l_port;
    ON_3dPoint const& l_origin = l_circle->plane_().origin;
    double const l_metres = l_origin.DistanceTo(ON_3dPoint(0, 0, 0)) / l_perMetre;
    // The coordinates are tested one by one so that the outcome does not depend on what distance
    // is computed from a value that is not a number.
    if (std::isfinite(l_origin.x) && std::isfinite(l_origin.y) && std::isfinite(l_origin.z) &&
        l_metres <= nominalSize::io::g_longestLength)
      continue;
    std::ostringstream l_text;
    // The classic locale keeps the message's numbers free of local decimal signs and digit
    // grouping.
    l_text.imbue(std::locale::classic());
    l_text << "the component '" << narrow(p.a_id) << "': the field 'origin' of port " << l_port
           << " holds (" << l_origin.x << ", " << l_origin.y << ", " << l_origin.z
           << "): a port must lie at a finite distance of at most "
           << nominalSize::io::g_longestLength << " m from the component's origin";
    throw on::serialization::ReadFault{l_text.str()};
  }
}

}  // namespace

// On failure p_circles may be partly filled; the circles it holds stay its own, and the exception
// goes on to the caller.
void loadCircles(boost::archive::xml_iarchive& p_archive, Component::Circles& p_circles) {
  // Must come before the load. Otherwise a failure before the first new circle could find one made
  // for an earlier record, miss it in p_circles and delete it while it is still in use.
  nominalSize::forgetMadeCircle(p_archive);
  try {
    p_archive >> boost::serialization::make_nvp("a_circles", p_circles);
  } catch (...) {
    nominalSize::Circle* const l_made = nominalSize::lastMadeCircle(p_archive);
    // Compared by address: deleting a circle that the list holds would free it a second time when
    // the list is destroyed.
    if (l_made &&
        std::none_of(p_circles.begin(), p_circles.end(),
                     [l_made](Component::CirclePtr const& p) { return p.get() == l_made; }))
      delete l_made;
    throw;
  }
}

void loadDressedInfo(boost::archive::xml_iarchive& p_archive,
                     boost::shared_ptr<DressedInfo>& p_dressedInfo) {
  // Starts as null so that the deletes below do nothing when the load fails before an object is
  // made.
  DressedInfo* l_dressedInfo = nullptr;
  try {
    p_archive >> boost::serialization::make_nvp("dressedInfo", l_dressedInfo);
  } catch (boost::archive::archive_exception const& l_error) {
    // The pointer is set as soon as the object is made; an unregistered class is an object of
    // another class the library could not cast, which is not this pointer's to free.
    if (l_error.code != boost::archive::archive_exception::unregistered_class) delete l_dressedInfo;
    throw;
  } catch (...) {
    delete l_dressedInfo;
    throw;
  }
  // The caller's pointer takes ownership only after a complete load. A stored null leaves
  // p_dressedInfo as it was.
  if (l_dressedInfo) p_dressedInfo.reset(l_dressedInfo);
}

::io::Version const Component::a_Version(1, 4);

Component::Component() : a_builder(nullptr) {}

// Takes the origin circles, the same ones operator== compares with, so that a record and its
// source are matched on the same geometry.
Component::Component(::component::Component const& p)
    : ::extend::io::StereotypeOwner<::component::Component>(p),
      attribute::sdk::io::WithAttributeValues(),
      a_id(p.get_id()),
      a_familyName(p.get_name()),
      a_circles(p.get_originCircles().begin(), p.get_originCircles().end()),
      a_units(p.get_units()),
      a_builder(p.get_automaticBuilder()) {
  a_values = p.get_attributeValues();
  for (auto const* l_stereotype : p.get_stereotypes()) {
    // Made at the first stereotype, so a component without any leaves a_readInfo null.
    if (!a_readInfo) a_readInfo = boost::make_shared<ReadInfo>();
    a_readInfo->a_stereotypes.push_back(l_stereotype->get_name());
  }
  // The record gets a DressedInfo of its own, built from the component's; null stays null.
  if (p.get_dressedInfo()) a_dressedInfo = boost::make_shared<DressedInfo>(*p.get_dressedInfo());
}

Component::~Component() = default;

// Catalog XML form ----------------------------------------------------------------------------

template <class Archive>
void Component::save(Archive& p_archive, unsigned int const p_version) const {
  // Only the current version can be written; older ones exist for reading alone.
  TW_ASSERT(p_version == boost::serialization::version<Component>::value);
  p_archive << boost::serialization::make_nvp("a_id", a_id);
  p_archive << boost::serialization::make_nvp("a_circles", a_circles);
  p_archive << boost::serialization::make_nvp("a_units", a_units);
  // Written as a raw pointer because loadDressedInfo reads a raw pointer. A null one is written
  // too, so the element is there for records without dressing.
  DressedInfo const* const l_dressedInfo = a_dressedInfo.get();
  p_archive << boost::serialization::make_nvp("dressedInfo", l_dressedInfo);
  // A builder is stored by its id, since its address means nothing in another session. An empty id
  // stands for no builder, and load reads it that way.
  std::wstring const l_builder = a_builder ? a_builder->id() : std::wstring();
  p_archive << boost::serialization::make_nvp("builder", l_builder);
}

template <class Archive>
void Component::load(Archive& p_archive, unsigned int const p_version) {
  // Throws for a version newer than this program's, so past this line the version is the current
  // one or older.
  checkVersion("component", p_version, boost::serialization::version<Component>::value);
  // An older layout is read entirely by SerializeOldVersion; the reads below fit the current
  // layout only, hence the return.
  if (p_version < boost::serialization::version<Component>::value) {
    ::io::Access::SerializeOldVersion(p_archive, *this, p_version);
    return;
  }
  p_archive >> boost::serialization::make_nvp("a_id", a_id);
  loadCircles(p_archive, a_circles);
  p_archive >> boost::serialization::make_nvp("a_units", a_units);
  // Has to follow the units, which the distances are converted with, and comes before the rest of
  // the record is read so that a bad port stops the load early.
  checkPorts(*this);
  if (!a_readInfo) a_readInfo = boost::make_shared<ReadInfo>();
  loadDressedInfo(p_archive, a_dressedInfo);
  std::wstring l_builder;
  p_archive >> boost::serialization::make_nvp("builder", l_builder);
  // Cleared first, so the record ends without a builder when the id is empty or unknown. An
  // unknown id only gives a message: the component still loads.
  a_builder = nullptr;
  if (l_builder.empty()) return;
  auto const& l_builders = Builders::Get_Instances();
  auto const l_it = l_builders.find(l_builder);
  if (l_it == l_builders.end())
    hostkit::alert((L"Automatic component builder '" + l_builder + L"' not found.").c_str());
  else
    a_builder = l_it->second;
}

template <class Archive>
void Component::serialize(Archive& p_archive, unsigned int const p_version) {
  boost::serialization::split_member(p_archive, *this, p_version);
}

// The template bodies are in this source file, so the two archive types used elsewhere have to be
// instantiated here. Another archive type needs its own line.
template void Component::serialize(boost::archive::xml_iarchive&, unsigned int);
template void Component::serialize(boost::archive::xml_oarchive&, unsigned int);

// Model chunk form ----------------------------------------------------------------------------

void Component::write(::io::WriteBinaryArchive& p_out) const {
  ::io::WriteChunk const l_chunk(p_out, a_Version);
  p_out.write(a_builder);
  DressedInfo::WriteRecord(p_out, a_dressedInfo);
  p_out.write(a_familyName);
  p_out.write(a_id);
  // Each count precedes its items because read has no other way to know where a list ends.
  p_out.write(static_cast<std::size_t>(a_circles.size()));
  for (CirclePtr const& l_circle : a_circles) p_out.write(*l_circle);
  p_out.write(a_units);
  p_out.write(static_cast<std::size_t>(a_stereotypeNames.size()));
  for (std::wstring const& l_name : a_stereotypeNames) p_out.write(l_name);
  attribute::sdk::io::WithAttributeValues::write(p_out);
}

void Component::read(::io::ReadBinaryArchive& p_in) {
  ::io::ReadChunk const l_chunk(p_in);
  ::io::Version const& l_version = l_chunk.get_version();
  // The versions accepted are 1.1, 1.2 and 1.4. A change to the layout needs a new a_Version and
  // its number here, or chunks just written would fail this test.
  if (l_version != ::io::Version(1, 4) && l_version != ::io::Version(1, 2) &&
      l_version != ::io::Version(1, 1))
    TW_ASSERT(0);
  ::io::Access::Read(p_in, a_builder);
  a_dressedInfo = DressedInfo::ReadRecord(p_in);
  p_in.read(a_familyName);
  p_in.read(a_id);
  std::size_t l_count = 0;
  ::io::Access::Read(p_in, l_count);
  for (std::size_t l_i = 0; l_i != l_count; ++l_i) {
    // A new circle for each entry, as the list keeps the pointer; reusing one object would make
    // all ports equal to the last one read.
    auto const l_circle = boost::make_shared<nominalSize::Circle>();
    ::io::Access::Read(p_in, *l_circle);
    a_circles.push_back(l_circle);
  }
  ::io::Access::Read(p_in, a_units);
  a_stereotypeNames.clear();
  ::io::Access::Read(p_in, l_count);
  for (std::size_t l_i = 0; l_i != l_count; ++l_i) {
    std::wstring l_name;
    p_in.read(l_name);
    a_stereotypeNames.insert(l_name);
  }
  attribute::sdk::io::WithAttributeValues::read(p_in);
}

// Comparison and queries ----------------------------------------------------------------------

bool Component::operator==(::component::Component const* p) const {
  // A null component is never equal. The tests on plain fields come first, and the circles,
  // compared one by one, come last.
  if (!p || a_id != p->get_id() || a_familyName != p->get_name() || !(a_units == p->get_units()))
    return false;
  if (!sameStereotypes(*p)) return false;
  if (a_values != p->get_attributeValues()) return false;
  // Both or neither must be dressed; the next line relies on this when it dereferences the two
  // pointers.
  if (bool(a_dressedInfo) != bool(p->get_dressedInfo())) return false;
  if (a_dressedInfo && *a_dressedInfo != *p->get_dressedInfo()) return false;
  if (a_builder != p->get_automaticBuilder()) return false;
  ::component::Component::OriginCircles const& l_circles = p->get_originCircles();
  // Equal sizes are what keep l_it inside the other list in the loop below.
  if (l_circles.size() != a_circles.size()) return false;
  auto l_it = l_circles.begin();
  // Circles are compared by position, so the same circles in another order make the components
  // different.
  for (CirclePtr const& l_circle : a_circles)
    if (l_circle->compare(**l_it++) != on::Circle::Same) return false;
  return true;
}

// Derived from the circles at each call, from their nominal sizes and their aster, and stored
// nowhere: changing a_circles changes the id string.
std::wstring Component::idString() const {
  ::component::Component::Circles const l_circles = shared(a_circles);
  ::component::Component::AsterData const l_data =
      ::component::Component::Compute_asterData(l_circles);
  return ::component::Component::IdString(
      ::component::Component::NdId(::component::Component::Compute_nds(l_circles)),
      l_data.aster->toString());
}

::component::Component::AsterData Component::asterData() const {
  ::component::Component::OriginCircles const l_origin(a_circles.begin(), a_circles.end());
  // The circles are converted from the record's units to the length unit of the current options
  // before the aster is computed.
  return ::component::Component::Compute_asterData(::component::Component::Init_circles(
      &l_origin, nominalSize::Units::ON_UnitSystem2Length(a_units),
      actualOptions::Units::Get_LengthUnit()));
}

// A port counts as unknown when its circle has no a_nd; one such port is enough.
bool Component::usesUnknownSize() const {
  for (CirclePtr const& l_circle : a_circles)
    if (!l_circle->a_nd) return true;
  return false;
}

std::wstring Component::description() const { return a_familyName + L":" + idString(); }

// Making the catalog component ----------------------------------------------------------------

namespace {

// Every circle reference of the dressing names one of its components and a circle of it.
void checkCircleReferences(::component::DressedInfo const& p) {
  // In a reference the first number picks the component and the second a circle of it. With 3
  // dressing items, 0 to 2 are the items, 3 is the main component and 4 is refused.
  std::size_t const l_items = p.a_dressingItems.size();
  auto const check = [&p, l_items](::component::DressedInfo::CircleRef const& p_ref) {
    // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
    if (p_ref.first < 0 || static_cast<std::size_t>(p_ref.first) > l_items)
      throw Component::BadDressing{L"its circle reference (" + std::to_wstring(p_ref.first) +
                                   L", " + std::to_wstring(p_ref.second) + L") names item " +
                                   std::to_wstring(p_ref.first) + L" of items 0 to " +
                                   std::to_wstring(l_items)};
    std::size_t const l_item = static_cast<std::size_t>(p_ref.first);
    ::component::Component const* const l_component =
        l_item == l_items
            ? p.a_mainComponent
            : std::next(p.a_dressingItems.begin(), static_cast<std::ptrdiff_t>(l_item))
                  ->a_component;
    std::size_t const l_circles = l_component->get_circles().size();
    // Circles count from 0, so the bound itself is refused: with 2 circles, 0 and 1 are valid and
    // 2 is not.
    if (p_ref.second < 0 || static_cast<std::size_t>(p_ref.second) >= l_circles)
      throw Component::BadDressing{L"its circle reference (" + std::to_wstring(p_ref.first) +
                                   L", " + std::to_wstring(p_ref.second) + L") names circle " +
                                   std::to_wstring(p_ref.second) + L" of '" +
                                   l_component->get_id() + L"', which has " +
                                   std::to_wstring(l_circles) + L" circles"};
  };
  // Covers the free circles and both ends of each connection.
  for (::component::DressedInfo::CircleRef const& l_ref : p.a_freeCCs) check(l_ref);
  for (auto const& l_connection : p.a_connections) {
    check(l_connection.first);
    check(l_connection.second);
  }
}

}  // namespace

::component::Component* Component::makeComponent() const {
  // The XML form leaves the family name out, so whoever loads a record from it must set the name
  // first.
  TW_ASSERT(!a_familyName.empty());
  ::component::Family* const l_family = ::component::Family::Get_Instance(a_familyName);
  ::component::Component* l_component = nullptr;
  if (a_dressedInfo) {
    ::component::DressedInfo const l_description = a_dressedInfo->description();
    // Must precede circles() and the constructor below, which work from the description: a
    // reference out of range has to be refused before it can be followed.
    checkCircleReferences(l_description);
    // A dressed component takes its circles from the description and not from a_circles.
    l_component =
        new ::component::Component(l_family, l_description.circles(), l_description, a_units, a_id);
    l_component->set_automaticBuilder(a_builder);
  } else {
    std::list<nominalSize::Circle> l_circles;
    // Copies the circles themselves, so the new component does not share them with the record.
    for (CirclePtr const& l_circle : a_circles) l_circles.push_back(*l_circle);
    auto const& l_components = Components::Get_Instances();
    auto const l_it = l_components.find(a_id);
    if (l_it != l_components.end()) {
      // A component already known under this id is returned in place of a new one, so the result
      // need not be newly made.
      l_component = l_it->second;
      if (*this != l_component && l_component->get_family() != l_family)
        throw KeyChanged{std::make_pair(boost::make_shared<Component>(*l_component),
                                        boost::make_shared<Component>(*this))};
    } else {
      l_component = new ::component::Component(l_family, l_circles, a_units, a_id);
      l_component->set_automaticBuilder(a_builder);
      l_component->set_attributeValues(a_values);
    }
  }
  // Done for a component found by id as well: it gains the record's stereotypes and loses none.
  for (std::wstring const& l_name : a_stereotypeNames)
    l_component->add_stereotype(Stereotype::Get_Instance(l_name));
  return l_component;
}

namespace {

// Whether a placed component of the active document shows p.
bool placed(::component::Component const* p) {
  // With no document open there is nothing placed, and the iterator below is not started.
  if (!RhinoApp().ActiveDoc()) return false;
  for (PipingObjectIt<ComponentUD> l_it(0); l_it.get_object(); l_it.next())
    if (l_it.get_ud()->get_component() == p) return true;
  return false;
}

}  // namespace

namespace fs = boost::filesystem;

// Returns true only after the move is done. False means nothing was changed: the component is
// there already, is placed in the document or is used by another one. The other failures are
// thrown.
bool changeFamily(std::wstring const& p_name, ::component::Component* p) {
  if (p->get_name() == p_name) return false;
  if (placed(p)) {
    hostkit::alert(
        "At least one chosen component is used in the current document. Command canceled.");
    return false;
  }
  if (p->has_client()) {
    std::wstring l_text = L"The component '" + p->get_name() + L"/" + p->idString() +
                          L"' won't be moved as it is used by the following components:";
    // Clients can be of other kinds; only those that are components have a name to list.
    for (::component::Dependency<::component::Component>* l_client : p->get_clients())
      if (auto const* l_user = dynamic_cast<::component::Component const*>(l_client))
        l_text += L"\n\t- " + l_user->get_name() + L"/" + l_user->idString();
    hostkit::alert((l_text + L".").c_str());
    return false;
  }
  // Has to be read before Get_Instance, which creates the family when it is missing. It decides
  // later whether an empty target family may be deleted again.
  bool const l_madeFamily = !::component::Family::Has_Instance(p_name);
  // A component of the same key there would lose its shape file to the copy, and the moved
  // one could not be filed after its removal.
  if (!l_madeFamily && ::component::Family::Get_Instance(p_name)->has_item(
                           p->get_nds(), ::component::Family::AsterKey(p->get_aster())))
    throw ::component::ComponentAlreadyExisting();
  ::component::Family* const l_family = ::component::Family::Get_Instance(p_name);
  // A copy with the new family name gives the target path while the component itself is still
  // untouched.
  Component l_record(*p);
  // Taken before the move, because the path depends on the family.
  fs::path const l_oldPath = Model::FilePath(*p);
  l_record.a_familyName = l_family->get_name();
  fs::path const l_newPath = Model::FilePath(l_record.idString(), l_record.a_familyName);
  // A folder in the new file's place: the copy could not be put there.
  boost::system::error_code l_error;
  // With the error code argument a failed query gives false in place of an exception.
  if (fs::is_directory(l_newPath, l_error)) {
    if (l_madeFamily && l_family->empty()) ::component::Family::Delete(l_family);
    throw ::io::copy_error(l_newPath, 1);
  }
  // The name is copied because the cleanup may run after the family has been deleted, when a
  // reference or pointer to it would dangle.
  std::wstring const l_familyName = l_family->get_name();
  // May run more than once: it does nothing when the family was there before, is already gone or
  // holds an item.
  auto const dropMadeFamily = [l_madeFamily, l_familyName] {
    if (!l_madeFamily || !::component::Family::Has_Instance(l_familyName)) return;
    ::component::Family* const l_made = ::component::Family::Get_Instance(l_familyName);
    if (l_made->empty()) ::component::Family::Delete(l_made);
  };
  Transaction l_transaction;
  try {
    // The shape file is copied before the component moves, so a failed copy leaves the component
    // in its old family.
    Transaction::Stage(l_newPath,
                       [&l_oldPath](fs::path const& p_staged) { ::io::copy(l_oldPath, p_staged); });
    Transaction::Change(dropMadeFamily, nullptr);
    try {
      Model::Move(p, l_family);
    } catch (...) {
      // The staged file belongs to the move, so it is withdrawn when the move fails. The outer
      // handler then drops the new family if it is still empty.
      Transaction::Unstage(l_newPath);
      throw;
    }
  } catch (...) {
    dropMadeFamily();
    throw;
  }
  // Reached only when both the file copy and the move have succeeded; an exception leaves the
  // scope without a commit.
  l_transaction.commit();
  return true;
}

// Tests for the space character alone: a tab passes, and so does an empty name.
bool nameWithoutSpace(std::wstring const& p) { return p.find(L' ') == std::wstring::npos; }

}  // namespace io
}  // namespace component
}  // namespace tw
