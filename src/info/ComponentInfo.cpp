/*
 * Reads and writes the record that ties a piping type to a component, including older layouts.
 * ComponentData holds the component pointer and ComponentInfo wraps it with a name and the common
 * part. Current records store a reference, while data of version 1.0 stores an id and a builder
 * text that are looked up among the registered components. A component that cannot be found does
 * not stop the reading of the data: the pointer stays null and a_MissingState is raised. Writing
 * refuses a null component.
 */
#include "info/ComponentInfo.h"

#include "common/core/TW_error.h"
#include "common/io/UsedCatalogData.h"
#include "component/Component.h"

namespace info {

namespace {
// The registered component of the id, or null.
component::Component* componentOf(std::wstring const& p_id) {
  auto const& l_components = component::Component::Get_Instances();
  auto const l_it = l_components.find(p_id);
  return l_it == l_components.end() ? nullptr : l_it->second;
}
}  // namespace

::io::Version const ComponentData::a_Version(1, 1);
::io::Version const ComponentInfo::a_Version(1, 3);
// Number of the last name drawn, shared by all infos of this kind. It is saved and restored
// through WriteCounter() and ReadCounter().
std::uint32_t ComponentInfo::a_Counter = 0;
// Becomes 1 as soon as one component is missing or an old record fails with a read error. Nothing
// here sets it back to 0, so it tells about all reads since its last reset.
int ComponentInfo::a_MissingState = 0;

void ComponentData::read(::io::ReadBinaryArchive& p_in, Keys const&) {
  ::io::ReadChunk const l_chunk(p_in);
  ::io::Version const& p_version = l_chunk.get_version();
  // clang-format off
  TW_ASSERT(p_version <= a_Version);
  // clang-format on
  if (p_version == a_Version) {
    ::io::Access::Read(p_in, a_component);
    if (!a_component) ComponentInfo::a_MissingState = 1;
    return;
  }
  ::io::Version const l_ref(1, 0);
  TW_ASSERT(p_version == l_ref);
  std::wstring l_id, l_builder;
  ::io::Access::Read(p_in, l_id);
  ::io::Access::Read(p_in, l_builder);
  a_component = componentOf(l_id);
  if (!a_component) {
    // Keeps both texts of the missing component, since the null pointer no longer says which one
    // was meant.
    a_old = std::make_pair(l_id, l_builder);
    ComponentInfo::a_MissingState = 1;
  }
}

void ComponentData::write(::io::WriteBinaryArchive& p_out) const {
  // Checked before a chunk is opened, so a missing component leaves no part of this record in the
  // archive.
  if (!a_component) throw ::io::UCDkeyError();
  ::io::WriteChunk const l_chunk(p_out, a_Version);
  ::io::WriteChunk const l_reference(p_out, ::io::Version(1, 4));
  p_out.write(a_component);
}

// The 3 is the type code under which PipingTypeInfo::Read() creates a ComponentInfo; the two have
// to agree.
ComponentInfo::ComponentInfo(ComponentData const& p_data)
    : TypedPipingTypeInfo<ComponentInfo, ComponentData>(3, NextName(), p_data) {}

ComponentInfo* ComponentInfo::create(ComponentData const& p_data) {
  return new ComponentInfo(p_data);
}

void ComponentInfo::ReadData(::io::ReadBinaryArchive& p_in, Keys const& p_nds) {
  ::io::ReadChunk const l_chunk(p_in);
  // clang-format off
  TW_ASSERT(l_chunk.get_version() <= a_Version);
  // clang-format on
  if (l_chunk.get_version() == a_Version) {
    TypedPipingTypeInfo<ComponentInfo, ComponentData>::ReadData(p_in, p_nds);
    return;
  }
  ::io::Version const& p_version = l_chunk.get_version();
  // Records older than 1.3 are handled here. Version 1.0 holds nothing but a base chunk and yields
  // an info without a component; 1.1 and 1.2 have their texts read and then end in TW_FAIL. A read
  // error on the way is noted in a_MissingState and still reaches the caller.
  try {
    // clang-format off
    TW_ASSERT(p_version.get_major() == 1);
    TW_ASSERT(p_version.get_minor() >= 0);
    TW_ASSERT(p_version.get_minor() < 3);
    // clang-format on
    std::string l_text;
    switch (p_version.get_minor()) {
      case 0: {
        ::io::ReadChunk const l_base(p_in, ::io::Version(1, 0));
        // A later write of this info raises UCDkeyError unless a component has been set by then.
        a_data.a_component = nullptr;
        return;
      }
      case 1: {
        {
          ::io::ReadChunk const l_base(p_in, ::io::Version(1, 0));
        }
        ::io::Access::Read(p_in, l_text);
        TW_FAIL();
      }
      default:
        ::io::Access::Read(p_in, l_text);
        ::io::Access::Read(p_in, l_text);
        TW_FAIL();
    }
  } catch (::io::ReadError const&) {
    a_MissingState = 1;
    throw;
  }
}

void ComponentInfo::WriteTyped(::io::WriteBinaryArchive& p_out, ComponentData const& p_data) {
  // The same test as in ComponentData::write(), made here before the outer chunk is opened.
  if (!p_data.a_component) throw ::io::UCDkeyError();
  ::io::WriteChunk const l_chunk(p_out, a_Version);
  WriteBaseAndData(p_out, p_data);
}

ON_wString ComponentInfo::NextName() { return nextName(L"Component", a_Counter); }

void ComponentInfo::ReadCounter(::io::ReadBinaryArchive& p_in) {
  ::io::ReadChunk const l_chunk(p_in);
  // clang-format off
  TW_ASSERT(l_chunk.get_version() <= a_Version);
  // clang-format on
  a_Counter = readCounterValue(p_in);
}

void ComponentInfo::WriteCounter(::io::WriteBinaryArchive& p_out) {
  writeCounter(p_out, a_Version, a_Counter);
}

}  // namespace info
