#pragma once
// The type information of a placed catalogue component.
//   typed part: chunk 1.3 { chunk 1.0 {} ; data }
//   data:       chunk 1.1 { chunk 1.4 { component reference } }
// Older records: an info of version 1.0 (no component); data of version 1.0 (component id and
// builder name), kept when the catalogue lacks the component so that the command that rebuilds
// components can make it.

#include <cstdint>
#include <string>
#include <utility>

#include <boost/optional.hpp>

#include "info/PipingTypeInfo.h"

namespace component {
class Component;
}

namespace info {

struct ComponentData {
  static ::io::Version const a_Version;  // 1.1

  void read(::io::ReadBinaryArchive& p_in, Keys const& p_nds);
  void write(::io::WriteBinaryArchive& p_out) const;

  component::Component* a_component = nullptr;
  boost::optional<std::pair<std::wstring, std::wstring>> a_old;  // component id, builder name
};

class ComponentInfo : public TypedPipingTypeInfo<ComponentInfo, ComponentData> {
 public:
  static ::io::Version const a_Version;  // 1.3
  static std::uint32_t a_Counter;
  // 0 none, 1 a component of the model being read is missing, 2 that was reported.
  static int a_MissingState;

  explicit ComponentInfo(ComponentData const& p_data = ComponentData());
  // A new info of the data (the caller owns it).
  static ComponentInfo* create(ComponentData const& p_data);

  void ReadData(::io::ReadBinaryArchive& p_in, Keys const& p_nds) override;
  // The typed part of an info of the data.
  static void WriteTyped(::io::WriteBinaryArchive& p_out, ComponentData const& p_data);

  // "Component" + the incremented counter.
  static ON_wString NextName();
  // chunk (not above 1.3) { int counter }.
  static void ReadCounter(::io::ReadBinaryArchive& p_in);
  static void WriteCounter(::io::WriteBinaryArchive& p_out);
};

}  // namespace info

namespace io {
// A reference to a catalogue component (inside the chunk 1.4 its caller opens): family name,
// nominal keys (count, then each), aster key; while a whole model is saved, the first reference
// of each component is followed by its definition (tw::component::io::writeComponentRecord). A
// null component throws io::UCDkeyError before anything is written.
template <>
void WriteBinaryArchive::write<component::Component*>(component::Component* const& p);
// Opens the reference's chunk (1.2, 1.3 or 1.4). Outside a whole-model read, and for a first
// reference without a definition, the catalogue's component of the key (null when it lacks
// it). During one, the component read before under the key, else the one of the definition: the
// catalogue's when equal to it; else made from it and recorded missing (no catalogue version)
// or different (the catalogue's version deleted in its place).
template <>
void Access::Read<component::Component*>(ReadBinaryArchive& p_in, component::Component*& p);
}  // namespace io
