/*
 * Stores a link class as its integer id in a versioned chunk and turns the id read back into an
 * instance through Get_Instance.
 */
#include "assembling/ObjectLinkClassId.h"

#include "common/io/Chunk.h"

namespace assembling {

void ObjectLinkClassId::write(io::WriteBinaryArchive& p_out) const {
  io::WriteChunk l_chunk(p_out, io::Version(1, 0));
  p_out.write(id());
}

ObjectLinkClassId const* ObjectLinkClassId::read(io::ReadBinaryArchive& p_in) {
  io::ReadChunk l_chunk(p_in, io::Version(1, 0));
  int l_id = 0;
  p_in.read(l_id);
  return Get_Instance(l_id);
}

}  // namespace assembling
