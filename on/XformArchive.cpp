/*
 * Specializes the archive templates for transforms, turning a false result from the host's call
 * into an exception.
 */
#include "on/XformArchive.h"

#include <platform/on/archive.h>

namespace io {

template <>
void WriteBinaryArchive::write<ON_Xform>(ON_Xform const& p) {
  if (!archive().WriteXform(p)) throw WriteError();
}

template <>
void Access::Read<ON_Xform>(ReadBinaryArchive& p_in, ON_Xform& p) {
  if (!p_in.archive().ReadXform(p)) throw ReadError();
}

}  // namespace io
