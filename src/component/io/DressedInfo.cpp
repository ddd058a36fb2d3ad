/*
 * Converts a component's dressing between the description, which points at components, and the
 * DressedInfo record, which names them by identifier. The record is stored through Boost XML
 * archives or as a plain binary record; the description has its own binary form, where component
 * references sit in versioned chunks. Connections and free circles are the same in both and share
 * their binary helpers. Binary fields carry no names, so each reader must follow its writer's
 * order exactly.
 */
#include "component/io/DressedInfo.h"

#include <cstddef>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>

#include "ArchiveCheck.h"
#include "common/core/TW_error.h"
#include "common/io/Chunk.h"
#include "component/Component.h"
#include "info/ComponentInfo.h"
#include "on/XformArchive.h"
#include "on/serialization/Xform.h"

namespace tw {
namespace component {
namespace io {

namespace {

typedef instance::common_indexed<::component::Component, std::wstring, 1, 0, 1> Components;

::component::Component* registered(std::wstring const& p_id) {
  return Components::Get_Instance(p_id);
}

// Null when no component has the identifier.
::component::Component* findRegistered(std::wstring const& p_id) {
  // Searches the map directly, unlike registered(), so that an unknown identifier gives a null
  // that readDescription13() can add to its list of missing components.
  auto const& l_map = Components::Get_Instances();
  auto const l_it = l_map.find(p_id);
  return l_it == l_map.end() ? nullptr : l_it->second;
}

// Reads a count, replaces the old contents with that many default elements, then lets p_read fill
// each one by reference. A count of 3 makes three elements and three calls; a count of 0 leaves
// the list empty.
template <class List, class ReadElement>
void readInPlace(::io::ReadBinaryArchive& p_in, List& p, ReadElement p_read) {
  std::size_t l_count = 0;
  ::io::Access::Read(p_in, l_count);
  p.assign(l_count, typename List::value_type());
  for (auto& l_element : p) p_read(l_element);
}

void writeConnections(::io::WriteBinaryArchive& p_out, DressedInfo::Connections const& p) {
  // The cast fixes the type written to std::size_t, the type readInPlace() reads back. Four values
  // follow for each connection, so two connections make one count and eight values.
  p_out.write(static_cast<std::size_t>(p.size()));
  for (auto const& l_connection : p) {
    p_out.write(l_connection.first.first);
    p_out.write(l_connection.first.second);
    p_out.write(l_connection.second.first);
    p_out.write(l_connection.second.second);
  }
}

void readConnections(::io::ReadBinaryArchive& p_in, DressedInfo::Connections& p) {
  readInPlace(p_in, p, [&p_in](std::pair<DressedInfo::CircleRef, DressedInfo::CircleRef>& l) {
    p_in.read(l.first.first);
    p_in.read(l.first.second);
    p_in.read(l.second.first);
    p_in.read(l.second.second);
  });
}

void writeFreeCircles(::io::WriteBinaryArchive& p_out, DressedInfo::CircleRefs const& p) {
  p_out.write(static_cast<std::size_t>(p.size()));
  for (auto const& l_ref : p) {
    p_out.write(l_ref.first);
    p_out.write(l_ref.second);
  }
}

void readFreeCircles(::io::ReadBinaryArchive& p_in, DressedInfo::CircleRefs& p) {
  readInPlace(p_in, p, [&p_in](DressedInfo::CircleRef& l) {
    p_in.read(l.first);
    p_in.read(l.second);
  });
}

// Reading a component reference opens a chunk of its own, and 1.4 there selects the current form
// of the dressing. The chunk's end matters too: during a model read, no bytes left after the key
// means that the reference came without its definition.
void writeReference(::io::WriteBinaryArchive& p_out, ::component::Component* p) {
  ::io::WriteChunk const l_chunk(p_out, ::io::Version(1, 4));
  p_out.write(p);
}

}  // namespace

template <class Archive>
void DressedInfo::DressingItem::serialize(Archive& p_archive, unsigned int) {
  // The names become XML tags and the fields are read in this order, so renaming or reordering
  // them breaks the reading of files already saved.
  p_archive& boost::serialization::make_nvp("a_componentId", a_componentId);
  p_archive& boost::serialization::make_nvp("a_transformation", a_transformation);
}

template <class Archive>
void DressedInfo::serialize(Archive& p_archive, unsigned int const p_version) {
  // On loading, p_version is the number stored in the archive, so checkVersion() sees it before
  // the assertion does. On saving, Boost passes the class's current version, which satisfies the
  // assertion.
  if (Archive::is_loading::value)
    checkVersion("dressing", p_version, boost::serialization::version<DressedInfo>::value);
  TW_ASSERT(p_version == boost::serialization::version<DressedInfo>::value);
  p_archive& boost::serialization::make_nvp("a_mainComponentId", a_mainComponentId);
  p_archive& boost::serialization::make_nvp("a_dressingItems", a_dressingItems);
  p_archive& boost::serialization::make_nvp("a_connections", a_connections);
  p_archive& boost::serialization::make_nvp("a_freeCCs", a_freeCCs);
}

// The template bodies are visible only in this source file, so other code can link only with the
// archive types instantiated here; a further archive type needs its own pair of lines.
template void DressedInfo::serialize(boost::archive::xml_iarchive&, unsigned int);
template void DressedInfo::serialize(boost::archive::xml_oarchive&, unsigned int);
template void DressedInfo::DressingItem::serialize(boost::archive::xml_iarchive&, unsigned int);
template void DressedInfo::DressingItem::serialize(boost::archive::xml_oarchive&, unsigned int);

DressedInfo::DressedInfo(::component::DressedInfo const& p)
    : a_mainComponentId(p.a_mainComponent ? p.a_mainComponent->get_id() : std::wstring()),
      a_connections(p.a_connections),
      a_freeCCs(p.a_freeCCs) {
  for (::component::DressedInfo::DressingItem const& l_item : p.a_dressingItems)
    a_dressingItems.emplace_back(l_item.a_component ? l_item.a_component->get_id() : std::wstring(),
                                 l_item.a_transformation);
}

// Looks up the components by identifier, so they have to be registered beforehand. The new
// description is built whole before it replaces p.
void DressedInfo::toDescription(::component::DressedInfo& p) const {
  ::component::Component* const l_main = registered(a_mainComponentId);
  ::component::DressedInfo::DressingItems l_items;
  for (DressingItem const& l_item : a_dressingItems)
    l_items.emplace_back(registered(l_item.a_componentId), l_item.a_transformation);
  p = ::component::DressedInfo(l_main, l_items, a_connections, a_freeCCs);
}

::component::DressedInfo DressedInfo::description() const {
  ::component::DressedInfo l_description;
  toDescription(l_description);
  return l_description;
}

bool DressedInfo::operator==(::component::DressedInfo const& p) const {
  return p.a_mainComponent && a_mainComponentId == p.a_mainComponent->get_id() &&
         a_dressingItems.size() == p.a_dressingItems.size() && a_connections == p.a_connections &&
         a_freeCCs == p.a_freeCCs;
}

void DressedInfo::WriteRecord(::io::WriteBinaryArchive& p_out,
                              boost::shared_ptr<DressedInfo> const& p) {
  if (!p) {
    p_out.write(std::wstring());
    return;
  }
  p_out.write(p->a_mainComponentId);
  writeConnections(p_out, p->a_connections);
  // This binary record has no layout for dressing items: a non-empty list fails the assertion. The
  // zero count still has to be written, because ReadRecord() expects it between the connections
  // and the free circles.
  if (!p->a_dressingItems.empty()) TW_ASSERT(0);
  p_out.write(static_cast<std::size_t>(0));
  writeFreeCircles(p_out, p->a_freeCCs);
}

boost::shared_ptr<DressedInfo> DressedInfo::ReadRecord(::io::ReadBinaryArchive& p_in) {
  std::wstring l_main;
  p_in.read(l_main);
  // For a null record WriteRecord() writes an empty identifier and nothing else, so reading must
  // stop here.
  if (l_main.empty()) return boost::shared_ptr<DressedInfo>();
  auto const l_record = boost::make_shared<DressedInfo>();
  l_record->a_mainComponentId = l_main;
  readConnections(p_in, l_record->a_connections);
  std::size_t l_count = 0;
  ::io::Access::Read(p_in, l_count);
  l_record->a_dressingItems.assign(l_count, DressingItem());
  if (l_count != 0) TW_ASSERT(0);
  readFreeCircles(p_in, l_record->a_freeCCs);
  return l_record;
}

// Can recurse: the first reference to a component in a model also writes its definition, whose
// dressing comes back through this function. The separate chunks keep each nested item and
// reference within its own bounds.
void writeDescription(::io::WriteBinaryArchive& p_out, ::component::DressedInfo const& p) {
  ::io::WriteChunk const l_chunk(p_out, ::io::Version(1, 0));
  writeReference(p_out, p.a_mainComponent);
  p_out.write(static_cast<std::size_t>(p.a_dressingItems.size()));
  for (::component::DressedInfo::DressingItem const& l_item : p.a_dressingItems) {
    ::io::WriteChunk const l_itemChunk(p_out, ::io::Version(1, 0));
    writeReference(p_out, l_item.a_component);
    p_out.write(l_item.a_transformation);
  }
  writeConnections(p_out, p.a_connections);
  writeFreeCircles(p_out, p.a_freeCCs);
}

void readDescription(::io::ReadBinaryArchive& p_in, ::component::DressedInfo& p) {
  ::io::ReadChunk const l_chunk(p_in, ::io::Version(1, 0));
  ::io::Access::Read(p_in, p.a_mainComponent);
  readInPlace(p_in, p.a_dressingItems, [&p_in](::component::DressedInfo::DressingItem& l) {
    ::io::ReadChunk const l_itemChunk(p_in, ::io::Version(1, 0));
    ::io::Access::Read(p_in, l.a_component);
    ::io::Access::Read(p_in, l.a_transformation);
  });
  p.a_connections.clear();
  readConnections(p_in, p.a_connections);
  p.a_freeCCs.clear();
  readFreeCircles(p_in, p.a_freeCCs);
}

// Reads the 1.3 form, which holds plain identifiers instead of component references. Reading goes
// on after a missing component, so the stream ends up past the whole dressing; the result then
// contains null pointers, and readDressing() discards it when p_missing is not empty.
boost::shared_ptr<::component::DressedInfo> readDescription13(::io::ReadBinaryArchive& p_in,
                                                              ::io::Version const& p_version,
                                                              std::list<std::wstring>& p_missing) {
  TW_ASSERT(p_version == ::io::Version(1, 3));
  bool l_present = false;
  ::io::Access::Read(p_in, l_present);
  if (!l_present) return boost::shared_ptr<::component::DressedInfo>();
  auto const l_result = boost::make_shared<::component::DressedInfo>();
  // An identifier that is missing in several places is listed once for each of them.
  auto const resolve = [&p_missing](std::wstring const& p_id) {
    ::component::Component* const l_component = findRegistered(p_id);
    if (!l_component) p_missing.push_back(p_id);
    return l_component;
  };
  std::wstring l_main;
  p_in.read(l_main);
  l_result->a_mainComponent = resolve(l_main);
  readInPlace(p_in, l_result->a_dressingItems,
              [&p_in, &resolve](::component::DressedInfo::DressingItem& l) {
                std::wstring l_id;
                p_in.read(l_id);
                l.a_component = resolve(l_id);
                ::io::Access::Read(p_in, l.a_transformation);
              });
  readConnections(p_in, l_result->a_connections);
  readFreeCircles(p_in, l_result->a_freeCCs);
  return l_result;
}

}  // namespace io
}  // namespace component
}  // namespace tw
