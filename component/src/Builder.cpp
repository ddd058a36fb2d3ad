/*
 * Stores a builder reference by name, so that reading finds the registered builder again instead
 * of making one.
 */
#include "component/Builder.h"

namespace component {

std::set<std::wstring> Builder::a_Missing;

}  // namespace component

namespace io {

template <>
void WriteBinaryArchive::write<component::Builder const*>(component::Builder const* const& p) {
  if (!a_archive.WriteBool(p != nullptr)) throw WriteError();
  // A null reference is the flag alone; the reader stops after a false flag to match.
  if (p && !a_archive.WriteString(ON_wString(p->id()))) throw WriteError();
}

template <>
void Access::Read<component::Builder const*>(ReadBinaryArchive& p_in,
                                             component::Builder const*& p) {
  p = nullptr;
  bool l_set = false;
  if (!p_in.archive().ReadBool(&l_set)) throw ReadError();
  if (!l_set) return;
  std::wstring l_name;
  p_in.read(l_name);
  p = component::Builder::Get_Instance(l_name);
}

}  // namespace io
