#pragma once
// The binary form of a transform in the model archive: the host archive's transform writer and
// reader, with failures raised as io::WriteError and io::ReadError.

#include <platform/on/xform.h>

#include "common/io/BinaryArchive.h"

namespace io {

template <>
void WriteBinaryArchive::write<ON_Xform>(ON_Xform const& p);

template <>
void Access::Read<ON_Xform>(ReadBinaryArchive& p_in, ON_Xform& p);

}  // namespace io
